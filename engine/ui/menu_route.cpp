#include "engine/ui/menu_route.h"

namespace veltram::engine {

MenuRoute::MenuRoute(const QWidget* anchor, WidgetBuilder builder)
    : PopupRoute(std::move(builder), Qt::transparent, true), m_anchor(anchor) {
    connect(
        anchor, &QObject::destroyed, this, [this] { close(); }, Qt::QueuedConnection);
}

QRect MenuRoute::placePanel() const {
    if (!m_anchor)
        return panel().geometry();
    constexpr int gap = 4;
    constexpr int margin = 8;
    const QRect anchor(m_anchor->mapTo(parentWidget(), QPoint()), m_anchor->size());
    const int menuWidth = std::min(std::max(anchor.width(), panel().minimumWidth()), width());
    const int left = std::clamp(anchor.left(), 0, width() - menuWidth);
    const int wanted = panelHeight(menuWidth);

    const int top = anchor.top() + anchor.height() + gap;
    const int roomBelow = height() - margin - top;
    const int roomAbove = anchor.top() - gap - margin;
    if (wanted <= roomBelow || roomBelow >= roomAbove)
        return {left, top, menuWidth, std::min(wanted, roomBelow)};
    const int menuHeight = std::min(wanted, roomAbove);
    return {left, anchor.top() - gap - menuHeight, menuWidth, menuHeight};
}

Route& showMenu(const QWidget* anchor, WidgetBuilder builder) {
    return Navigator::rootOf(anchor)->push(std::make_unique<MenuRoute>(anchor, std::move(builder)));
}

} // namespace veltram::engine
