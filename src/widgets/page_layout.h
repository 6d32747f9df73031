#pragma once

// The frame that every page shares.

#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace veltram {

/// The scrolling body of a page: its content is at most `maxWidth` wide and stands in a centred
/// band, so that pages of different widths share their left edge.
class PageLayout : public engine::ScrollView {
    Q_OBJECT

public:
    /// `scrollController` becomes the page's scroll bar, and the page's to delete.
    explicit PageLayout(QWidget* content, int maxWidth = 1000,
                        Qt::Alignment alignment = Qt::AlignLeft,
                        QScrollBar* scrollController = nullptr);
};

/// The width that a PageLayout `pageWidth` wide gives content of at most `maxWidth`.
int pageContentWidth(int pageWidth, int maxWidth);

/// Content outside the scrolling body, such as a bar under it, in the band where a centred
/// PageLayout of the same width shows its content: both share their edges at every width.
QWidget* pageBand(QWidget* content, int maxWidth);

/// The styles of a page's title and subtitle in a heading `width` pixels wide.
const engine::TextStyle& pageTitleStyle(int width);
engine::TextStyle pageSubtitleStyle(int width);

/// The title of a page, with an optional subtitle and a control beside it.
class PageHeading : public engine::Box {
    Q_OBJECT

public:
    explicit PageHeading(const QString& title, const QString& subtitle = {},
                         QWidget* trailing = nullptr);

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;

private:
    /// Gives the title and the subtitle that width and returns the size of their lines.
    QSize arrangeBlock(const engine::LayoutPass& pass, int width, int top) const;

    engine::Text* m_title;
    engine::Text* m_subtitle;
    QPointer<QWidget> m_trailing;
};

/// The standard bordered card. Without an inset of its own, it follows the window's width.
class SurfaceCard : public engine::Card {
    Q_OBJECT

public:
    explicit SurfaceCard(QWidget* content, std::optional<QMargins> inset = {});
};

/// A small coloured label with an icon, only as wide as it needs to be.
class StatusBadge : public engine::Card {
    Q_OBJECT

public:
    StatusBadge(const QString& label, engine::Icons icon,
                const QColor& color = engine::colorScheme().primary);
};

/// Form fields in one to three columns, as many as the width allows.
class FieldGrid : public engine::Flex {
    Q_OBJECT

public:
    explicit FieldGrid(const std::vector<QWidget*>& fields);

protected:
    int naturalWidth() const override { return lineWidth(); }
    int arrange(const engine::LayoutPass& pass) const override;
};

} // namespace veltram
