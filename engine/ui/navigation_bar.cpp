/*
 * Lays out one tab control per destination and paints a pill behind the selected icon. A tap only
 * reports its index to the callback; the selection changes when setSelectedIndex runs, which
 * presents every destination again with its label style and the theme's current icon colours. The
 * pill follows an animated value that runs between 0 and 1.
 */
#include "engine/ui/navigation_bar.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/painting.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"

#include <QPainter>

namespace veltram::engine {

class NavigationBar::Destination : public Tappable {
public:
    Destination(const NavigationDestination& destination, const NavigationBarOptions& options)
        : m_options(options), m_iconArea(centered(destination.icon.widget)),
          m_label(
              new Text(destination.label, {}, {.alignment = Qt::AlignHCenter, .scaleDown = true})) {
        setObjectName(destination.key);
        setToolTip(destination.tooltip);
        setAccessibleName(destination.label);
        setAccessibleRole(this, QAccessible::PageTab);
        setSurface({.radius = options.indicator.radius});
        m_iconArea->setFixedHeight(options.indicatorSize.height());
        setContent(new Column({m_iconArea, gap(4), m_label}, {.justify = Align::center}));
    }

    void present(bool selected, const TextStyle& labelStyle) {
        const NavigationBarTheme& theme = Theme::current().navigationBar;
        setSelected(selected);
        Ink ink = Ink::of(colorScheme().onSurface);
        if (selected && m_options.indicator.color.alpha() > 0)
            ink.focusRing.color = colorScheme().onSurface; // The usual ring would not show on it.
        setInk(ink);
        m_label->setTextStyle(labelStyle);
        IconTheme{.size = theme.iconSize, .color = selected ? theme.selectedIcon : theme.icon}
            .applyTo(m_iconArea);
        m_selection.animateTo(selected ? 1 : 0, m_options.animationDuration);
    }

protected:
    // Centred on the icon area and narrowed where that is tighter: a pill 64 wide starts at 18 in
    // an area of 100, and in one of 50 it is 50 wide and starts at 0.
    QRectF surfaceRect() const override {
        const QSize size = m_options.indicatorSize.boundedTo(m_iconArea->size());
        return {m_iconArea->mapTo(this, QPoint((m_iconArea->width() - size.width()) / 2, 0)), size};
    }

    /// The pill grows from its middle as it fades in.
    void paintBackground(QPainter& painter) override {
        const QRectF pill = surfaceRect();
        // Half way, a pill 64 wide is inset by 0.5 * 0.3 * 64 = 9.6 on each side, so 44.8 of it
        // shows at half opacity.
        const qreal inset = (1 - m_selection.value()) * 0.3 * pill.width();
        painter.setOpacity(m_selection.value());
        paintSurface(painter, pill.adjusted(inset, 0, -inset, 0), m_options.indicator);
        painter.setOpacity(1);
    }

private:
    const NavigationBarOptions& m_options;
    QWidget* m_iconArea;
    Text* m_label;
    AnimatedValue m_selection{this};
};

NavigationBar::NavigationBar(NavigationBarOptions options)
    : Row({}, {.align = Align::stretch}), m_options(std::move(options)) {
    setFixedHeight(Theme::current().navigationBar.height);
    setAccessibleRole(this, QAccessible::PageTabList);
    for (const NavigationDestination& description : m_options.destinations) {
        // Destinations keep a reference to the options, so they get the member: the argument has
        // been moved from.
        auto* destination = new Destination(description, m_options);
        if (const auto& onSelected = m_options.onDestinationSelected) {
            // The count is taken before the destination is added below, so the first one reports
            // 0.
            connect(destination, &Tappable::clicked, this,
                    [onSelected, index = int(m_destinations.size())] { onSelected(index); });
        }
        m_destinations.push_back(destination);
        add(expanded(destination));
    }
    setSelectedIndex(m_options.selectedIndex);
}

// Does not call onDestinationSelected, so a handler can call this without a loop. An index that
// matches no position, such as -1, leaves nothing selected.
void NavigationBar::setSelectedIndex(int index) {
    m_options.selectedIndex = index;
    for (int position = 0; Destination * destination : m_destinations) {
        const bool selected = position++ == index;
        destination->present(selected, selected ? m_selectedLabel : m_label);
    }
}

void NavigationBar::setLabelStyles(const TextStyle& unselected, const TextStyle& selected) {
    m_label = unselected;
    m_selectedLabel = selected;
    // Presenting the same index again hands the new styles to the labels.
    setSelectedIndex(selectedIndex());
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::current().navigationBar.background);
    // Painted over the background within the bar's fixed height; an invalid colour means no
    // border.
    if (const BorderSide& border = m_options.topBorder; border.color.isValid())
        painter.fillRect(QRectF(0, 0, width(), border.width), border.color);
}

} // namespace veltram::engine
