#include "engine/ui/painting.h"

#include <QPainter>

#include <array>
#include <cmath>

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

void paintElevation(QPainter& painter, const QRectF& rect, qreal radius, qreal elevation,
                    const QColor& shadow) {
    if (elevation <= 0 || !shadow.isValid())
        return;
    // Two shadows as in the usual material model: a light one all round and a darker one that
    // falls below. Each is a stack of faint, ever smaller copies of the shape, which fades out
    // evenly from the edge like a blur.
    struct Layer {
        qreal down;
        qreal blur;
        qreal alpha;
    };
    const std::array layers = {Layer{elevation * 0.2, elevation * 1.5, 0.14},
                               Layer{elevation * 0.5, elevation * 1.2, 0.26}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Layer& layer : layers) {
        const int steps = std::max(1, int(std::ceil(layer.blur)));
        QColor color = shadow;
        color.setAlphaF(float(shadow.alphaF() * layer.alpha / steps));
        for (int step = 0; step < steps; ++step) {
            const qreal grow = layer.blur * (steps - step) / steps;
            const QRectF ring = rect.adjusted(-grow, -grow, grow, grow).translated(0, layer.down);
            painter.fillPath(roundedRect(ring, radius + grow), color);
        }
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
