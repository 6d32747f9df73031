#pragma once

#include "engine/ui/navigator.h"
#include "engine/ui/popup_route.h"

namespace veltram::engine {

struct DialogOptions {
    /// Esc and a click outside close the dialog without a result.
    bool dismissible = true;
    /// The least distance from the edges of the window.
    QMargins insets{40, 24, 40, 24};
};

/// A panel in the middle of the dimmed window, as wide as it asks for within its own limits.
class DialogRoute : public PopupRoute {
public:
    explicit DialogRoute(WidgetBuilder builder, const DialogOptions& options = {});

protected:
    QRect placePanel() const override;

private:
    QMargins m_insets;
};

/// Opens a dialog on the root navigator of `context`.
Route& showDialog(const QWidget* context, WidgetBuilder builder, const DialogOptions& options = {});

/// Opens a dialog that closes with a `T`: `showDialog<bool>(this, builder).result()`.
template <typename T>
TypedRoute<T> showDialog(const QWidget* context, ResultBuilder<T> builder,
                         const DialogOptions& options = {}) {
    return Navigator::rootOf(context)->push<T>(std::move(builder), [&](WidgetBuilder content) {
        return std::make_unique<DialogRoute>(std::move(content), options);
    });
}

} // namespace veltram::engine
