#include "engine/ui/menu_route.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/card.h"

#include <QAbstractButton>

namespace veltram::engine {
namespace {

constexpr int anchorGap = 4;
/// Kept clear at the window's edges.
constexpr int margin = 8;
/// A menu of short entries still reads as one.
constexpr int minMenuWidth = 200;

/// Every menu stands on the same surface, whatever its builder gives.
WidgetBuilder onSurface(WidgetBuilder builder) {
    return [builder = std::move(builder)](QWidget* parent) -> QWidget* {
        const ColorScheme& colors = colorScheme();
        auto* surface = new Card(
            builder(parent), {},
            {.color = colors.surfaceContainer, .radius = 8, .border = {colors.outlineVariant}});
        surface->setObjectName("menu");
        setAccessibleRole(surface, QAccessible::PopupMenu);
        return surface;
    };
}

} // namespace

MenuRoute::MenuRoute(const QWidget* anchor, WidgetBuilder builder)
    : PopupRoute(onSurface(std::move(builder)), Qt::transparent, true), m_anchor(anchor) {
    // Also where its screen did not say so beforehand; but a field's frame, or another box the
    // menu only stands under, is no button, and a drop-down keeps its own role.
    const QAccessible::Role role = anchor ? accessibleRoleOf(anchor) : QAccessible::NoRole;
    if (qobject_cast<const QAbstractButton*>(anchor)
        && (role == QAccessible::NoRole || role == QAccessible::Button))
        opensMenu(const_cast<QWidget*>(anchor));
    connect(
        anchor, &QObject::destroyed, this, [this] { close(); }, Qt::QueuedConnection);
}

void opensMenu(QWidget* anchor) {
    if (anchor && accessibleRoleOf(anchor) != QAccessible::ButtonMenu)
        setAccessibleRole(anchor, QAccessible::ButtonMenu);
}

QRect MenuRoute::placePanel() const {
    if (!m_anchor)
        return panel().geometry();
    const QRect anchor(m_anchor->mapTo(parentWidget(), QPoint()), m_anchor->size());
    // As wide as its widest entry on one line, and never narrower than its anchor: a menu given
    // only what a small button leaves would break its entries letter by letter.
    const int wanted =
        std::max({anchor.width(), naturalWidthOf(&panel()), panel().minimumWidth(), minMenuWidth});
    const int menuWidth = std::min(wanted, std::max(0, width() - 2 * margin));
    const int left = std::clamp(anchor.left(), 0, std::max(0, width() - margin - menuWidth));
    const int wantedHeight = panelHeight(menuWidth);

    const int top = anchor.top() + anchor.height() + anchorGap;
    const int roomBelow = height() - margin - top;
    const int roomAbove = anchor.top() - anchorGap - margin;
    if (wantedHeight <= roomBelow || roomBelow >= roomAbove)
        return {left, top, menuWidth, std::min(wantedHeight, roomBelow)};
    const int menuHeight = std::min(wantedHeight, roomAbove);
    return {left, anchor.top() - anchorGap - menuHeight, menuWidth, menuHeight};
}

Route& showMenu(const QWidget* anchor, WidgetBuilder builder) {
    return Navigator::rootOf(anchor)->push(std::make_unique<MenuRoute>(anchor, std::move(builder)));
}

} // namespace veltram::engine
