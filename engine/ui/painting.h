#pragma once

#include "engine/ui/component_themes.h"

#include <QPainterPath>

class QPainter;

namespace veltram::engine {

/// A radius too large for the rectangle gives it round ends.
QPainterPath roundedRect(const QRectF& rect, qreal radius);

/// Fills the rectangle and draws the border just inside its edge. On an image (a window's
/// backing store) whose device pixels its edges meet, the sides are filled as rectangles and only
/// the corners drawn as curves, the same pixels as `paintSurfaceDirectly` in less time.
void paintSurface(QPainter& painter, const QRectF& rect, const Surface& surface);

/// Fills and strokes the surface's paths anew, as `paintSurface` does where it cannot copy.
void paintSurfaceDirectly(QPainter& painter, const QRectF& rect, const Surface& surface);

/// The soft shadow that a surface raised by `elevation` logical pixels casts below itself, drawn
/// before the surface. The shadow reaches about `elevation` × 1.5 beyond the edge, more below.
void paintElevation(QPainter& painter, const QRectF& rect, qreal radius, qreal elevation,
                    const QColor& shadow);

/// `color` moved `amount` of the way toward `toward`, every channel alpha included.
QColor mixed(const QColor& color, const QColor& toward, qreal amount);

} // namespace veltram::engine
