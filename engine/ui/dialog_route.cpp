/*
 * Opens a panel in the middle of the window, sized by its own hint within the insets. The builder
 * is wrapped first so that a panel without a role becomes a dialog, and placePanel computes the
 * rectangle from the route's present size.
 */
#include "engine/ui/dialog_route.h"

#include "engine/ui/accessibility.h"

#include <QStyle>

namespace veltram::engine {

namespace {

/// Whatever the builder gives is a dialog to assistive technology, named by its first heading
/// unless it has a name or a role of its own.
WidgetBuilder asDialog(WidgetBuilder builder) {
    return [builder = std::move(builder)](QWidget* parent) {
        QWidget* panel = builder(parent);
        if (panel && accessibleRoleOf(panel) == QAccessible::NoRole)
            setAccessibleRole(panel, QAccessible::Dialog);
        return panel;
    };
}

} // namespace

DialogRoute::DialogRoute(WidgetBuilder builder, const DialogOptions& options)
    : PopupRoute(asDialog(std::move(builder)), modalBarrier(), options.dismissible),
      m_insets(options.insets) {}

QMargins dialogInsets(int windowWidth) {
    const int side = windowWidth < 600 ? 12 : 40;
    return {side, 24, side, 24};
}

QRect DialogRoute::placePanel() const {
    constexpr int usualMinimumWidth = 280;
    // The usual insets serve as a marker: insets equal to them are replaced by those for the
    // present width, even if passed explicitly.
    const QRect room = rect() - (m_insets == usualDialogInsets ? dialogInsets(width()) : m_insets);
    // The 280 only raises the hint; the panel's maximum and the room still cut it. In a width of
    // 500 the usual sides take 12 each, so a hint of 200 gives 280 and one of 900 gives 476.
    const int dialogWidth = std::min({std::max(panel().sizeHint().width(), usualMinimumWidth),
                                      panel().maximumWidth(), room.width()});
    const QSize size(dialogWidth, std::min(panelHeight(dialogWidth), room.height()));
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room);
}

Route& showDialog(const QWidget* context, WidgetBuilder builder, const DialogOptions& options) {
    return Navigator::rootOf(context)->push(
        std::make_unique<DialogRoute>(std::move(builder), options));
}

} // namespace veltram::engine
