#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace veltram {

/// Two vials, a small one behind a larger one, tilted inside two faint rings, in one colour.
class VialsPainter {
public:
    explicit VialsPainter(const QColor& color) : m_color(color) {}

    void paint(QPainter& painter, const QRectF& rect) const;
    /// A drawing of another colour is painted again; the same colour is left as it is.
    bool shouldRepaint(const VialsPainter& old) const { return old.m_color != m_color; }

private:
    QColor m_color;
};

} // namespace veltram
