#pragma once

#include "engine/ui/navigator.h"
#include "engine/ui/popup_route.h"

#include <QMargins>

namespace veltram::engine {

/// The usual distance of a dialog from the window's edges, which follows the window's width
/// (`dialogInsets`).
inline constexpr QMargins usualDialogInsets{40, 24, 40, 24};

struct DialogOptions {
    /// Esc and a click outside close the dialog without a result.
    bool dismissible = true;
    /// The least distance from the edges of the window. The usual one is `dialogInsets` of the
    /// window's present width.
    QMargins insets = usualDialogInsets;
};

/// The usual insets in a window that wide: 40 at the sides, 12 in a window narrower than 600,
/// and 24 above and below.
QMargins dialogInsets(int windowWidth);

/// A panel in the middle of the dimmed window, as wide as it asks for within its own limits.
/// It is placed anew at every size of the window, and its content follows the width it is given
/// as a page's does, by a layout that arranges by its width or by `watchWidth`: what a builder
/// reads of the window holds only for the size the dialog opened at.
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
