#pragma once

#include "library/article_index.h"
#include "library/reading_places.h"
#include "library/word_article.h"

#include <QPointer>

class QScrollArea;

namespace veltram {

/// The body of an opened article: its index, and the view that shows it, tied together by block
/// numbers. It finds a block on screen to reveal it, and says which block is at the top of the
/// reader.
class ReadingText {
public:
    /// Where `reveal` puts its target and `atViewport` looks: this far down the viewport.
    static constexpr qreal viewportLine = 0.14;

    ReadingText(QString text, std::shared_ptr<const Json> document);

    /// Indexes the article and lays its view out for a width on workers, leaving the UI thread
    /// only the view's making: what the reader uses to open a long article.
    static Task<std::shared_ptr<ReadingText>>
    prepare(QString text, std::shared_ptr<const Json> document, int width);

    const ArticleIndex& index() const { return m_index; }

    /// The article's view, made at the first call; later calls repaint the match on it. The
    /// caller places and owns the view.
    WordArticle* render(std::optional<ArticleMatch> highlight = std::nullopt);
    WordArticle* view() const { return m_view; }

    /// Scrolls the reader around the view so that the offset of the block stands at the viewport
    /// line; false when it cannot.
    bool reveal(qsizetype block, qsizetype offset);

    /// The place at the viewport line of the reader: its block and offset when a paragraph lies
    /// within 32 pixels of the line, else its relative position only.
    ReadingMark atViewport(const QScrollArea& reader, const QString& id) const;

private:
    explicit ReadingText(ArticleIndex index) : m_index(std::move(index)) {}

    /// The position in the view's text document of a block's offset.
    std::optional<int> positionOf(qsizetype block, qsizetype offset) const;
    /// The index block of a block of the view's text document.
    std::optional<qsizetype> indexBlockOf(const QTextBlock& shown) const;
    int shiftOf(qsizetype block) const;

    ArticleIndex m_index;
    QPointer<WordArticle> m_view;
};

} // namespace veltram
