#include "engine/ui/dialog_route.h"

#include <QStyle>

namespace veltram::engine {

DialogRoute::DialogRoute(WidgetBuilder builder, const DialogOptions& options)
    : PopupRoute(std::move(builder), modalBarrier(), options.dismissible),
      m_insets(options.insets) {}

QRect DialogRoute::placePanel() const {
    constexpr int usualMinimumWidth = 280;
    const QRect room = rect() - m_insets;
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
