#include "host/window_geometry.h"

#include "engine/embedding/view_controller.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace veltram::host {

QRect ScaleForDpi(QPoint origin, QSize size, int dpi) {
    const auto scale = [dpi](int length) { return length * dpi / 96; };
    return {scale(origin.x()), scale(origin.y()), scale(size.width()), scale(size.height())};
}

qsizetype NearestMonitor(const QList<QRect>& monitors, QPoint point) {
    const auto distance = [point](const QRect& area) {
        return std::hypot(std::max({area.left() - point.x(), 0, point.x() - area.right()}),
                          std::max({area.top() - point.y(), 0, point.y() - area.bottom()}));
    };
    return std::ranges::min_element(monitors, {}, distance) - monitors.begin();
}

QRect InitialGeometry(QPoint origin, QSize size) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {origin, size};
    QList<QRect> areas;
    for (const QScreen* screen : screens)
        areas.append(screen->geometry());
    const QScreen& monitor = *screens[NearestMonitor(areas, origin)];

    const QRect physical = ScaleForDpi(origin, size, engine::monitorDpi(monitor));
    // Qt multiplies every coordinate by the ratio itself; the scale must not apply twice.
    const qreal ratio = monitor.devicePixelRatio();
    return {physical.topLeft() / ratio, physical.size() / ratio};
}

} // namespace veltram::host
