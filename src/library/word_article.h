#pragma once

#include "data/json.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <optional>

namespace veltram {

/// A material's formatted document, paragraphs, runs and tables, laid out as one text document
/// on a white page; its plain text when the document is not usable. Each paragraph object of the
/// document is one text block (one per cell paragraph of a table), in reading order.
class WordArticle : public QWidget {
public:
    /// The page's inner margins.
    static constexpr int sideMargin = 14;
    static constexpr int topMargin = 18;

    WordArticle(std::shared_ptr<const Json> document, QString body, QWidget* parent = nullptr);

    /// "version" 1 (1.0 counts) and a list of "blocks".
    static bool usable(const Json* document);
    bool usesDocument() const { return m_usesDocument; }

    const QTextDocument& textDocument() const {
        ensureBuilt();
        return m_text;
    }
    /// The block that shows a paragraph object of the document.
    std::optional<QTextBlock> blockOf(const Json* paragraph) const;
    /// How many characters the paragraph's block shows before the paragraph's own text: an
    /// inline list marker and its space, or the no-break space of an empty paragraph.
    int shiftOf(const Json* paragraph) const;
    /// The paragraph failed to render: a member has the wrong type.
    bool failed(const Json* paragraph) const { return m_failed.contains(paragraph); }
    /// The paragraph object that a block shows, or null.
    const Json* paragraphOf(const QTextBlock& block) const;

    /// Paints the characters from `start` to `end` (positions of the text document) as a match.
    void setHighlight(std::optional<std::pair<int, int>> range);
    std::optional<std::pair<int, int>> highlight() const { return m_highlight; }

    /// Where a position of the text document stands, in this widget's coordinates.
    QRectF rectOf(int position) const;
    /// The block under a point of this widget, or the nearest one, and its rectangle.
    QTextBlock blockNear(QPointF point) const;
    QRectF blockRect(const QTextBlock& block) const;
    /// The position at the start of the line of the block at the height of `point`.
    int lineStartAt(const QTextBlock& block, QPointF point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build(qreal width);
    /// Built at the present width when nothing asked for a height yet.
    void ensureBuilt() const;
    void addParagraph(QTextCursor& cursor, bool& fresh, const Json& paragraph, qreal width);
    void addTable(QTextCursor& cursor, bool& fresh, const Json& rows, qreal width);

    std::shared_ptr<const Json> m_document;
    QString m_body;
    bool m_usesDocument = false;
    QTextDocument m_text;
    qreal m_builtWidth = -1;
    QHash<const Json*, int> m_blocks;
    QHash<int, const Json*> m_paragraphs;
    QHash<const Json*, int> m_shifts;
    QSet<const Json*> m_failed;
    std::optional<std::pair<int, int>> m_highlight;
};

} // namespace veltram
