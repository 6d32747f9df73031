#include "engine/ui/painting.h"

#include <QPaintEngine>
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

namespace {

void drawSurface(QPainter& painter, const QRectF& rect, const Surface& surface) {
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

// A surface drawn anew strokes and fills its curves along the whole edge, which is most of what
// a page of cards costs. When its edges, and the border's inner edge, fall on device pixels,
// the straight sides and the middle are whole pixels of one colour, the same as a rectangle of
// it; only the corners have partly covered pixels. So the sides are filled as rectangles and each
// corner is drawn as the corner of a surface shortened to little more than its corners, clipped
// to that corner: the same curves at the same place within the pixels, the same pixels.
bool whole(qreal value) {
    return std::abs(value - std::round(value)) < 1e-9;
}

// The smallest count of logical pixels whose device length is whole, if there is a small one.
qreal wholeDeviceStep(qreal scale) {
    for (const qreal step : {1.0, 2.0, 4.0}) {
        if (whole(scale * step))
            return step;
    }
    return 0;
}

bool paintByParts(QPainter& painter, const QRectF& rect, const Surface& surface) {
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster
        || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = painter.deviceTransform();
    const qreal scale = device.m11();
    if (device.type() > QTransform::TxScale || scale <= 0 || device.m22() != scale)
        return false;
    const qreal step = wholeDeviceStep(scale);
    const bool filled = surface.color.isValid();
    const bool bordered = surface.border.color.isValid();
    const qreal borderWidth = bordered ? surface.border.width : 0;
    if (step == 0 || surface.radius < 0 || borderWidth < 0 || !whole(borderWidth * scale))
        return false;
    const QPointF topLeft = device.map(rect.topLeft());
    const QPointF bottomRight = device.map(rect.bottomRight());
    if (!whole(topLeft.x()) || !whole(topLeft.y()) || !whole(bottomRight.x())
        || !whole(bottomRight.y()))
        return false;
    const int corner = int(std::ceil((surface.radius + borderWidth) * scale)) + 2;
    // How much shorter the corners' surface is, in logical pixels of a whole device length.
    const auto shortening = [&](qreal length) {
        return std::floor((length * scale - 2 * corner - 4) / (step * scale)) * step;
    };
    const qreal shortX = shortening(rect.width());
    const qreal shortY = shortening(rect.height());
    if (shortX <= 0 || shortY <= 0)
        return false;

    const int left = int(std::round(topLeft.x()));
    const int top = int(std::round(topLeft.y()));
    const int right = int(std::round(bottomRight.x()));
    const int bottom = int(std::round(bottomRight.y()));
    const int line = int(std::round(borderWidth * scale));
    const int innerWidth = right - left - 2 * corner;
    const int innerHeight = bottom - top - 2 * corner;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QTransform logical = painter.worldTransform();
    painter.setWorldTransform(device.inverted() * logical); // device pixels from here on
    if (filled) {
        painter.fillRect(QRect(left + corner, top, innerWidth, corner), surface.color);
        painter.fillRect(QRect(left, top + corner, right - left, innerHeight), surface.color);
        painter.fillRect(QRect(left + corner, bottom - corner, innerWidth, corner), surface.color);
    }
    if (bordered) {
        const QColor& color = surface.border.color;
        painter.fillRect(QRect(left + corner, top, innerWidth, line), color);
        painter.fillRect(QRect(left + corner, bottom - line, innerWidth, line), color);
        painter.fillRect(QRect(left, top + corner, line, innerHeight), color);
        painter.fillRect(QRect(right - line, top + corner, line, innerHeight), color);
    }
    struct Corner {
        QRect clip;
        QRectF shortened;
    };
    const std::array corners = {
        Corner{{left, top, corner, corner}, rect.adjusted(0, 0, -shortX, -shortY)},
        Corner{{right - corner, top, corner, corner}, rect.adjusted(shortX, 0, 0, -shortY)},
        Corner{{left, bottom - corner, corner, corner}, rect.adjusted(0, shortY, -shortX, 0)},
        Corner{{right - corner, bottom - corner, corner, corner},
               rect.adjusted(shortX, shortY, 0, 0)},
    };
    for (const Corner& part : corners) {
        painter.save();
        painter.setClipRect(part.clip, Qt::IntersectClip);
        painter.setWorldTransform(logical);
        drawSurface(painter, part.shortened, surface);
        painter.restore();
    }
    painter.restore();
    return true;
}

} // namespace

void paintSurface(QPainter& painter, const QRectF& rect, const Surface& surface) {
    // Nothing to lay over the pixels below: a month's grid has dozens of such surfaces on every
    // frame it shows, each of which would save, clip and restore the painter for its corners.
    const auto shows = [](const QColor& color) { return color.isValid() && color.alpha() > 0; };
    if (!shows(surface.color) && !shows(surface.border.color)
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver)
        return;
    if (!paintByParts(painter, rect, surface))
        drawSurface(painter, rect, surface);
}

void paintSurfaceDirectly(QPainter& painter, const QRectF& rect, const Surface& surface) {
    drawSurface(painter, rect, surface);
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
