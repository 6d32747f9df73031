#pragma once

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

/// Opens a menu on the root navigator of `anchor`.
Route& showMenu(const QWidget* anchor, WidgetBuilder builder);

} // namespace veltram::engine
