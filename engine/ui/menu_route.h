#pragma once

#include "engine/ui/navigator.h"
#include "engine/ui/popup_route.h"

namespace veltram::engine {

/// A panel as wide as its anchor that drops down from it, or opens upwards where there is more
/// room. The panel paints its own surface and scrolls when it gets less height than it asks for.
class MenuRoute : public PopupRoute {
public:
    MenuRoute(const QWidget* anchor, WidgetBuilder builder);

protected:
    QRect placePanel() const override;

private:
    QPointer<const QWidget> m_anchor;
};

/// Tells assistive technology that `anchor` opens a menu: a menu button, which says that it
/// has a pop-up. A menu's anchor says so from its first opening on.
void opensMenu(QWidget* anchor);

/// Opens a menu on the root navigator of `anchor`.
Route& showMenu(const QWidget* anchor, WidgetBuilder builder);

/// Opens a menu that closes with a `T`, usually the entry chosen.
template <typename T>
TypedRoute<T> showMenu(const QWidget* anchor, ResultBuilder<T> builder) {
    return Navigator::rootOf(anchor)->push<T>(std::move(builder), [anchor](WidgetBuilder content) {
        return std::make_unique<MenuRoute>(anchor, std::move(content));
    });
}

} // namespace veltram::engine
