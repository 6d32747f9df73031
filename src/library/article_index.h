#pragma once

#include "data/json.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace veltram {

/// A found word: its block and where it stands in that block's text, end excluded.
struct ArticleMatch {
    qsizetype block = 0;
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const ArticleMatch&) const = default;
};

/// The numbered text blocks of one article and the search inside them. A block is a paragraph of
/// the document; a table gives the paragraphs of its cells row by row. The words of the article
/// are cleaned and stemmed once, when the index is built, so a search only looks them up.
class ArticleIndex {
public:
    /// `document` is used when it is an object with "version" 1 (or 1.0) and a list of "blocks";
    /// without a paragraph in it the whole fallback text is block 0. The index keeps the document,
    /// whose paragraphs stay its block keys.
    ArticleIndex(QString fallback, std::shared_ptr<const Json> document);

    const QStringList& blockTexts() const { return m_blockTexts; }
    /// The block of a paragraph object of the document, found by its address.
    std::optional<qsizetype> blockOf(const Json* paragraph) const;
    /// The paragraph object of each block, when the blocks came from the document.
    const QList<const Json*>& paragraphs() const { return m_paragraphs; }
    /// The blocks came from the document.
    bool usesDocument() const { return !m_blockOf.isEmpty(); }
    const std::shared_ptr<const Json>& document() const { return m_document; }

    /// The blocks joined with line breaks.
    const QString& text() const { return m_text; }

    /// Every occurrence, in document order, of a word of the query: the same word, a word of the
    /// same stem, or a word that begins with the last one when it has at least four letters. Stop
    /// words count only in a query of nothing else.
    QList<ArticleMatch> find(const QString& query) const;

    /// How a word is compared: lower case, "ё" as "е", without stress marks and soft hyphens.
    static QString clean(QString word);
    /// The word without the ending that a light Russian stemmer removes.
    static QString stem(const QString& cleaned);

private:
    struct Occurrence {
        qsizetype block;
        qsizetype start;
        qsizetype end;
    };

    void addParagraph(const Json& paragraph);
    void indexWords();

    std::shared_ptr<const Json> m_document;
    QStringList m_blockTexts;
    QHash<const Json*, qsizetype> m_blockOf;
    QList<const Json*> m_paragraphs;
    QString m_text;

    std::vector<Occurrence> m_occurrences;
    /// The distinct cleaned words, each with the occurrences it stands for in document order.
    QStringList m_words;
    std::vector<std::vector<qsizetype>> m_wordOccurrences;
    QHash<QString, qsizetype> m_wordIds;
    QHash<QString, std::vector<qsizetype>> m_stemWords;
    /// The word ids in the code-unit order of their words, for prefixes.
    std::vector<qsizetype> m_sortedWords;
};

} // namespace veltram
