/*
 * Lays out one button per label and keeps the selection in two forms: the index, which changes at
 * once, and an animated position that slides towards it. Taps and outside callers both go through
 * `setSelectedIndex`, which recolours the labels; `paintEvent` reads the position to draw the
 * indicator between two tabs.
 */
#include "engine/ui/tab_bar.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/painting.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"

#include <QPainter>
#include <QtMath>

namespace veltram::engine {
namespace {

using namespace std::chrono_literals;

constexpr auto slideDuration = 300ms;
constexpr qreal indicatorHeight = 3;

} // namespace

TabBar::TabBar(const QStringList& labels, std::function<void(int)> onChanged)
    : Row({}, {.align = Align::stretch}) {
    setAccessibleRole(this, QAccessible::PageTabList);
    for (const QString& title : labels) {
        // The count before this tab is added is its own index.
        const auto select = [this, onChanged, index = int(m_tabs.size())] {
            if (index == m_selected)
                return;
            // Selected before the callback runs, so `onChanged` already sees the new
            // `selectedIndex`. A direct call to `setSelectedIndex` does not reach the callback.
            setSelectedIndex(index);
            if (onChanged)
                onChanged(index);
        };
        auto* label = new Text(title, {}, {.maxLines = 1});
        auto* button = new Tappable(select, padded(centered(label), insets(16, 14)));
        button->setAccessibleName(title);
        setAccessibleRole(button, QAccessible::PageTab);
        m_tabs.push_back({button, label});
        add(expanded(button));
    }
    // Gives the first tab its selected look without telling `onChanged`; with no labels it does
    // nothing.
    setSelectedIndex(0);
}

void TabBar::setSelectedIndex(int index) {
    if (index < 0 || index >= std::ssize(m_tabs))
        return;
    const TabBarTheme& theme = Theme::current().tabBar;
    m_selected = index;
    for (const Tab& tab : m_tabs) {
        const bool selected = &tab == &m_tabs[index];
        tab.button->setSelected(selected);
        tab.label->setTextStyle(
            textTheme().titleSmall.withColor(selected ? theme.selectedLabel : theme.label));
    }
    m_position.animateTo(index, slideDuration);
}

void TabBar::paintEvent(QPaintEvent*) {
    const TabBarTheme& theme = Theme::current().tabBar;
    QPainter painter(this);
    painter.fillRect(0, height() - 1, width(), 1, theme.divider);
    if (m_tabs.empty())
        return;
    const qreal position = m_position.value();
    // At position 1.25 the indicator lies a quarter of the way from tab 1 to tab 2, in both left
    // edge and width: label edges at 100 and 300 put it at 150. On a whole position both tabs are
    // the same.
    const QRectF from = indicatorUnder(m_tabs[qFloor(position)]);
    const QRectF to = indicatorUnder(m_tabs[qCeil(position)]);
    const qreal share = position - qFloor(position);
    const QRectF indicator(std::lerp(from.left(), to.left(), share), from.top(),
                           std::lerp(from.width(), to.width(), share), from.height());
    paintSurface(painter, indicator, {.color = theme.indicator, .radius = indicatorHeight});
}

/// Twice as tall as what shows: the bar's edge cuts off the lower corners.
QRectF TabBar::indicatorUnder(const Tab& tab) const {
    return {qreal(tab.label->mapTo(this, QPoint()).x()), height() - indicatorHeight,
            qreal(tab.label->width()), 2 * indicatorHeight};
}

} // namespace veltram::engine
