#pragma once

#include "data/json.h"
#include "engine/runtime/task.h"

#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>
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
        return *m_layout->text;
    }
    /// Lays the document out for a width of the widget on a worker, so that showing it costs the
    /// UI thread no layout. Without it the first height asked for lays it out at once.
    Task<> prepare(int width);
    /// The block that shows a paragraph object of the document.
    std::optional<QTextBlock> blockOf(const Json* paragraph) const;
    /// How many characters the paragraph's block shows before the paragraph's own text: an
    /// inline list marker and its space, or the no-break space of an empty paragraph.
    int shiftOf(const Json* paragraph) const;
    /// The paragraph failed to render: a member has the wrong type.
    bool failed(const Json* paragraph) const {
        ensureBuilt();
        return m_layout->failed.contains(paragraph);
    }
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

    /// How many times the text was laid out, here or on a worker, since the widget was made.
    int layouts() const { return m_layouts; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The text document laid out for one width, with where each paragraph went.
    struct Layout {
        /// The thread that laid the text out when a worker did, kept idle for as long as the text:
        /// the fonts that shaped it are that thread's, FreeType faces and all, and end with it.
        std::shared_ptr<QThreadPool> fontThread;
        std::unique_ptr<QTextDocument> text;
        qreal width = 0;
        qreal scale = 1;
        QHash<const Json*, int> blocks;
        QHash<int, const Json*> paragraphs;
        QHash<const Json*, int> shifts;
        QSet<const Json*> failed;

        void addParagraph(QTextCursor& cursor, bool& fresh, const Json& paragraph, qreal width);
        void addTable(QTextCursor& cursor, bool& fresh, const Json& rows, qreal width);
    };

    /// Touches nothing but its arguments, so a worker may run it.
    static std::shared_ptr<Layout> lay(const std::shared_ptr<const Json>& document,
                                       const QString& body, qreal width, qreal scale);
    void build(qreal width);
    /// Built at the present width when nothing asked for a height yet.
    void ensureBuilt() const;
    /// The height of the widget whose text is laid out like this.
    static int heightOf(const Layout& layout);
    /// The height measured before at a text width, at the present text scale.
    std::optional<int> measured(qreal width) const;
    void remember(qreal width, qreal scale, int height) const;

    std::shared_ptr<const Json> m_document;
    QString m_body;
    bool m_usesDocument = false;
    std::shared_ptr<Layout> m_layout;
    /// The heights the text had at each width it was laid out at, and the scale they hold for:
    /// a layout asks for the height at the width of the size hint whenever anything beside the
    /// article changes, and a long article takes frames to lay out again for it.
    mutable QHash<qreal, int> m_heights;
    mutable qreal m_heightsScale = 0;
    mutable int m_layouts = 0;
    std::optional<std::pair<int, int>> m_highlight;
};

} // namespace veltram
