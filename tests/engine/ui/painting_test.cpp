#include "engine/ui/painting.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <optional>

namespace veltram::engine {
namespace {

using Draw = void (*)(QPainter&, const QRectF&, const Surface&);

// Surfaces over a background of every shade, so that any difference in coverage or blending
// shows.
QImage render(qreal ratio, QPointF shift, bool clipped,
              const QList<std::pair<QRectF, Surface>>& surfaces, Draw draw) {
    const QSize logical(420, 300);
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qPremultiply(qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, 128 + x % 128));
    }
    QPainter painter(&image);
    if (clipped) // as a window repaints a part of itself
        painter.setClipRegion(QRegion(0, 0, 150, 110) + QRegion(170, 60, 200, 40));
    painter.translate(shift);
    for (const auto& [rect, surface] : surfaces)
        draw(painter, rect, surface);
    return image;
}

// The first pixel that differs, or nothing.
std::optional<QPoint> difference(const QImage& one, const QImage& other) {
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

// Whole and fractional edges and borders, at ratios whose device pixels fall on logical ones or
// not: the sides drawn as rectangles and the corners alone must leave every pixel as the whole
// paths would.
TEST(PaintingTest, SurfaceHasTheSamePixelsAsItsPathsDrawnAnew) {
    const QColor translucent(20, 120, 200, 90);
    const QColor opaque(250, 248, 240);
    const QColor line(90, 30, 30, 46);
    struct Case {
        QRectF rect;
        Surface surface;
    };
    const QList<Case> cases = {
        {{10, 10, 300, 120}, {.color = opaque, .radius = 16}},
        {{10, 10, 300, 120}, {.color = opaque, .radius = 16, .border = {line}}},
        {{12.5, 7.25, 251.75, 93.5}, {.color = translucent, .radius = 12, .border = {line, 1.5}}},
        {{3, 4, 397, 281}, {.radius = 28, .border = {Qt::black, 2}}},
        {{20, 30, 200, 60}, {.color = translucent, .radius = 0, .border = {line, 1}}},
        {{0.3, 0.7, 180.4, 70.1}, {.color = opaque, .radius = 8.5, .border = {opaque, 3}}},
        {{40, 40, 90, 240}, {.color = translucent, .radius = 45}},
        {{5, 5, 30, 20}, {.color = opaque, .radius = 6, .border = {line}}},
    };
    for (const qreal ratio : {1.0, 2.0, 1.5}) {
        for (const auto& [shift, clipped] :
             {std::pair{QPointF(0, 0), false}, std::pair{QPointF(0, 0), true},
              std::pair{QPointF(0.5, 3), false}, std::pair{QPointF(7, 0.25), false}}) {
            for (const Case& item : cases) {
                // Drawn twice, the second one larger and over the first.
                const QList<std::pair<QRectF, Surface>> surfaces = {
                    {item.rect, item.surface},
                    {item.rect.translated(6, 2).adjusted(0, 0, 3, 11), item.surface}};
                const std::optional<QPoint> at =
                    difference(render(ratio, shift, clipped, surfaces, paintSurface),
                               render(ratio, shift, clipped, surfaces, paintSurfaceDirectly));
                EXPECT_FALSE(at) << "ratio " << ratio << ", shift " << shift.x() << ',' << shift.y()
                                 << (clipped ? ", clipped" : "") << ", rect " << item.rect.x()
                                 << ',' << item.rect.y() << ' ' << item.rect.width() << 'x'
                                 << item.rect.height() << ", radius " << item.surface.radius
                                 << ": first differs at " << (at ? at->x() : 0) << ','
                                 << (at ? at->y() : 0);
            }
        }
    }
}

} // namespace
} // namespace veltram::engine
