#pragma once

#include "engine/ui/component_themes.h"

#include <QPainterPath>

class QPainter;

namespace veltram::engine {

/// A radius too large for the rectangle gives it round ends.
QPainterPath roundedRect(const QRectF& rect, qreal radius);

/// Fills the rectangle and draws the border just inside its edge.
void paintSurface(QPainter& painter, const QRectF& rect, const Surface& surface);

/// `color` moved `amount` of the way toward `toward`, every channel alpha included.
QColor mixed(const QColor& color, const QColor& toward, qreal amount);

} // namespace veltram::engine
