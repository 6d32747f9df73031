/*
 * Numbers the paragraphs of a JSON article and finds the words of a query in them. The constructor
 * gathers block texts, and indexWords() then cuts them into words and fills tables tied together
 * by position: a word id indexes m_words and m_wordOccurrences, an occurrence id indexes
 * m_occurrences. find() marks word ids by equality, stem and prefix, then turns them into sorted
 * occurrences. Article and query pass through the same pattern, clean() and stem(), so a change to
 * one of these affects both sides alike.
 */
#include "library/article_index.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace veltram {
namespace {

// A word starts with a letter or digit and may go on with soft hyphens and stress marks, which
// would otherwise cut it in two; clean() drops them later. An ordinary hyphen does separate words.
const QRegularExpression& wordPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("[\\p{L}\\p{N}][\\p{L}\\p{N}\\x{00AD}\\x{0301}]*"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QSet<QString>& stopWords() {
    static const QSet<QString> words = [] {
        QSet<QString> words;
        for (const char16_t* word :
             {u"в",  u"во", u"и",   u"или", u"на", u"по", u"с", u"со",  u"к", u"ко",  u"из", u"за",
              u"от", u"до", u"для", u"при", u"о",  u"об", u"а", u"как", u"у", u"про", u"что"})
            words.insert(QString::fromUtf16(word));
        return words;
    }();
    return words;
}

// Longer endings stand before shorter ones because stem() takes the first that fits: "книгами"
// must lose "ами", not just "и", to meet "книга" at "книг".
constexpr const char16_t* tails[] = {
    u"иями", u"ого", u"его", u"ому", u"ему", u"ыми", u"ими", u"иях", u"иям", u"ами",
    u"ями",  u"ией", u"ием", u"ия",  u"ие",  u"ий",  u"ии",  u"ию",  u"ой",  u"ей",
    u"ый",   u"ая",  u"яя",  u"ое",  u"ее",  u"ые",  u"ую",  u"юю",  u"ых",  u"их",
    u"ым",   u"им",  u"ом",  u"ем",  u"ов",  u"ев",  u"ам",  u"ям",  u"ах",  u"ях",
    u"ью",   u"а",   u"я",   u"ы",   u"и",   u"о",   u"е",   u"у",   u"ю",   u"ь",
};

// The range leaves out "ё", which clean() has already replaced.
bool onlyRussianLetters(QStringView word) {
    return std::ranges::all_of(word, [](QChar c) { return c >= u'а' && c <= u'я'; });
}

/// The cleaned words of a query, each once, in their order.
QStringList queryWords(const QString& query) {
    QStringList words;
    for (const QRegularExpressionMatch& match : wordPattern().globalMatch(query)) {
        QString word = ArticleIndex::clean(match.captured());
        if (!words.contains(word))
            words.append(std::move(word));
    }
    return words;
}

} // namespace

ArticleIndex::ArticleIndex(QString fallback, std::shared_ptr<const Json> document)
    : m_document(std::move(document)) {
    // Every reference below points into the kept document: its paragraphs are the block keys.
    static const Json none;
    const Json& root = m_document ? *m_document : none;
    const Json& blocks = jsonMember(root, "blocks");
    const Json& version = jsonMember(root, "version");
    if (version.is_number() && version.get<double>() == 1 && blocks.is_array()) {
        for (const Json& block : blocks) {
            if (!block.is_object())
                continue;
            const Json& rows = jsonMember(block, "rows");
            // Without a list of rows the block is itself a paragraph; an empty list adds none.
            if (!rows.is_array()) {
                addParagraph(block);
                continue;
            }
            for (const Json& row : rows) {
                if (!row.is_array())
                    continue;
                for (const Json& cell : row) {
                    if (!cell.is_array())
                        continue;
                    for (const Json& paragraph : cell) {
                        if (paragraph.is_object())
                            addParagraph(paragraph);
                    }
                }
            }
        }
    }
    // A paragraph without text still makes a block, so the fallback serves only when no paragraph
    // object was found. m_blockOf and m_paragraphs then stay empty.
    if (m_blockTexts.isEmpty())
        m_blockTexts.append(std::move(fallback));
    m_text = m_blockTexts.join(u'\n');
    indexWords();
}

void ArticleIndex::addParagraph(const Json& paragraph) {
    // Runs that are no list, and texts that are no string, count as absent, as in the view.
    QString text;
    const Json& runs = jsonMember(paragraph, "runs");
    if (runs.is_array()) {
        for (const Json& run : runs) {
            if (run.is_object())
                text += jsonText(jsonMember(run, "text")).value_or(QString());
        }
    }
    // The size is read before the append, so the block number is the index in both m_paragraphs
    // and m_blockTexts.
    m_blockOf.insert(&paragraph, m_blockTexts.size());
    m_paragraphs.append(&paragraph);
    m_blockTexts.append(std::move(text));
}

void ArticleIndex::indexWords() {
    for (qsizetype block = 0; block < m_blockTexts.size(); ++block) {
        for (const QRegularExpressionMatch& match :
             wordPattern().globalMatch(m_blockTexts[block])) {
            QString word = clean(match.captured());
            auto id = m_wordIds.constFind(word);
            if (id == m_wordIds.cend()) {
                id = m_wordIds.insert(word, m_words.size());
                // The new id is the size of m_words before the append. The stem must be taken
                // first, as the append moves the word away.
                m_stemWords[stem(word)].push_back(m_words.size());
                m_words.append(std::move(word));
                m_wordOccurrences.emplace_back();
            }
            m_wordOccurrences[*id].push_back(qsizetype(m_occurrences.size()));
            // Positions refer to the raw block text, not to the cleaned word, which may be
            // shorter.
            m_occurrences.push_back({block, match.capturedStart(), match.capturedEnd()});
        }
    }
    m_sortedWords.resize(m_words.size());
    for (qsizetype id = 0; id < m_words.size(); ++id)
        m_sortedWords[id] = id;
    // find() searches this order with the same comparison; the two must stay alike or its binary
    // search fails.
    std::ranges::sort(m_sortedWords, [this](qsizetype left, qsizetype right) {
        return QStringView(m_words[left]).compare(m_words[right]) < 0;
    });
}

std::optional<qsizetype> ArticleIndex::blockOf(const Json* paragraph) const {
    const auto block = m_blockOf.constFind(paragraph);
    return block == m_blockOf.cend() ? std::nullopt : std::optional(*block);
}

QString ArticleIndex::clean(QString word) {
    // Lower case comes first, so that "Ё" is also caught by the next replacement.
    word = std::move(word).toLower();
    word.replace(u'ё', u'е');
    word.remove(QChar(0x0301));
    word.remove(QChar(0x00AD));
    return word;
}

QString ArticleIndex::stem(const QString& word) {
    // Without these exceptions "объем" would be cut to "объ" and "прием" to "при".
    if (word.size() < 4 || !onlyRussianLetters(word) || word.endsWith(u"ъем")
        || word.endsWith(u"прием"))
        return word;
    // "уровня" gives "уровн", while the plain rule would leave "уровен" here.
    if (word == u"уровень")
        return QStringLiteral("уровн");
    // Drops the vowel before the last letter: "повязок" becomes "повязк", the stem of "повязка".
    if (word.endsWith(u"зок") || word.endsWith(u"вок") || word == u"белок" || word == u"желудок")
        return word.first(word.size() - 2) + word.back();
    for (const char16_t* tail : tails) {
        const QStringView ending(tail);
        // At least three letters must remain. "вода" gives "вод"; "моего" cannot lose "его" and
        // falls through to "о", giving "моег".
        if (word.endsWith(ending) && word.size() - ending.size() >= 3)
            return word.chopped(ending.size());
    }
    return word;
}

QList<ArticleMatch> ArticleIndex::find(const QString& query) const {
    const QStringList words = queryWords(query);
    if (words.isEmpty())
        return {};
    QStringList kept;
    for (const QString& word : words) {
        if (!stopWords().contains(word))
            kept.append(word);
    }
    // A query such as "как и" consists of stop words alone and is searched with them.
    if (kept.isEmpty())
        kept = words;

    // One flag per word id: a word reached by equality, stem and prefix together still gives its
    // occurrences once.
    std::vector<char> chosen(m_words.size(), 0);
    for (const QString& word : kept) {
        if (const auto id = m_wordIds.constFind(word); id != m_wordIds.cend())
            chosen[*id] = 1;
        if (const auto same = m_stemWords.constFind(stem(word)); same != m_stemWords.cend()) {
            for (qsizetype id : *same)
                chosen[id] = 1;
        }
    }
    // The last word after stop words are dropped: in "боль в" the prefix is "боль".
    const QString& last = kept.back();
    if (last.size() >= 4) {
        const auto from = std::lower_bound(m_sortedWords.begin(), m_sortedWords.end(), last,
                                           [this](qsizetype id, const QString& prefix) {
                                               return QStringView(m_words[id]).compare(prefix) < 0;
                                           });
        // Words sharing a prefix stand side by side in sorted order, so the first one without it
        // ends the loop.
        for (auto id = from; id != m_sortedWords.end() && m_words[*id].startsWith(last); ++id)
            chosen[*id] = 1;
    }

    std::vector<qsizetype> found;
    for (qsizetype id = 0; id < m_words.size(); ++id) {
        if (chosen[id])
            found.insert(found.end(), m_wordOccurrences[id].begin(), m_wordOccurrences[id].end());
    }
    // Occurrence ids were given out in document order, so sorting them merges the lists of the
    // different words into that order.
    std::ranges::sort(found);
    QList<ArticleMatch> matches;
    matches.reserve(qsizetype(found.size()));
    for (qsizetype occurrence : found) {
        const Occurrence& place = m_occurrences[occurrence];
        matches.append({place.block, place.start, place.end});
    }
    return matches;
}

} // namespace veltram
