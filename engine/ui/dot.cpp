/*
 * Paints one antialiased ellipse without an outline in a widget of fixed size.
 */
#include "engine/ui/dot.h"

#include <QPainter>

namespace veltram::engine {

Dot::Dot(QColor color, int side) : Dot(std::move(color), {side, side}, QRectF(0, 0, side, side)) {}

// The circle is in the widget's coordinates and may be smaller than the widget, which leaves the
// rest unpainted.
Dot::Dot(QColor color, QSize size, QRectF circle) : m_color(std::move(color)), m_circle(circle) {
    setFixedSize(size);
}

void Dot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(m_circle);
}

} // namespace veltram::engine
