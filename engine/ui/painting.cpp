#include "engine/ui/painting.h"

#include <QPainter>

namespace veltram::engine {

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
    radius = std::min({radius, rect.width() / 2, rect.height() / 2});
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void paintSurface(QPainter& painter, const QRectF& rect, const Surface& surface) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (surface.color.isValid())
        painter.fillPath(roundedRect(rect, surface.radius), surface.color);
    if (const BorderSide& border = surface.border; border.color.isValid()) {
        const qreal half = border.width / 2;
        painter.strokePath(
            roundedRect(rect.adjusted(half, half, -half, -half), surface.radius - half),
            QPen(border.color, border.width));
    }
    painter.restore();
}

QColor mixed(const QColor& color, const QColor& toward, qreal amount) {
    const auto channel = [amount](qreal from, qreal to) { return from + (to - from) * amount; };
    return QColor::fromRgbF(float(channel(color.redF(), toward.redF())),
                            float(channel(color.greenF(), toward.greenF())),
                            float(channel(color.blueF(), toward.blueF())),
                            float(channel(color.alphaF(), toward.alphaF())));
}

} // namespace veltram::engine
