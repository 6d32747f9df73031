#include "calculators/vials_painter.h"

#include "engine/ui/painting.h"

#include <QPainter>
#include <QPainterPath>

namespace veltram {
namespace {

using engine::mixed;

constexpr qreal designSide = 112;

QPainterPath bottle() {
    QPainterPath path({-13, -38});
    path.lineTo(-13, -28);
    path.cubicTo(-13, -21, -22, -24, -22, -13);
    path.lineTo(-22, 32);
    path.quadTo(-22, 39, -15, 39);
    path.lineTo(15, 39);
    path.quadTo(22, 39, 22, 32);
    path.lineTo(22, -13);
    path.cubicTo(22, -24, 13, -21, 13, -28);
    path.lineTo(13, -38);
    path.closeSubpath();
    return path;
}

void paintVial(QPainter& painter, QPointF offset, qreal scale, const QColor& color,
               qreal strokeWidth) {
    const QColor ink = QColor::fromRgba(0xFF101316);
    const QColor dark = mixed(color, ink, 0.22);
    const QColor light = mixed(color, Qt::white, 0.40);
    const QColor deep = mixed(color, ink, 0.82);

    painter.save();
    painter.translate(offset);
    painter.scale(scale, scale);

    const QPainterPath path = bottle();
    const QRectF bounds = path.boundingRect();
    QLinearGradient glass(bounds.left(), 0, bounds.right(), 0);
    glass.setStops({{0, deep},
                    {1.0 / 3, mixed(deep, light, 0.24)},
                    {2.0 / 3, deep},
                    {1, QColor::fromRgba(0xFF17191C)}});
    painter.fillPath(path, glass);
    painter.strokePath(path, QPen(color, strokeWidth));

    const QRectF cap(QPointF(-17, -45), QPointF(17, -32));
    QLinearGradient metal(cap.left(), 0, cap.right(), 0);
    metal.setStops({{0, color}, {0.5, light}, {1, dark}});
    QPainterPath capPath;
    capPath.addRoundedRect(cap, 3, 3);
    painter.fillPath(capPath, metal);

    painter.fillRect(QRectF(QPointF(-22, -8), QPointF(22, 22)), color);

    painter.setPen(QPen(deep, 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-14, 0), QPointF(9, 0));
    painter.setPen(QPen(deep, 1.5, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(-14, 6), QPointF(0, 6));
    painter.drawLine(QPointF(-14, 12), QPointF(0, 12));
    painter.restore();
}

} // namespace

void VialsPainter::paint(QPainter& painter, const QRectF& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center());
    const qreal scale = std::min(rect.width(), rect.height()) / designSide;
    painter.scale(scale, scale);
    painter.rotate(qRadiansToDegrees(0.18));

    QColor ring = m_color;
    ring.setAlphaF(0.24F);
    QPen hairline(ring, 0);
    hairline.setCosmetic(true);
    painter.setPen(hairline);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(), 47, 47);
    painter.drawEllipse(QPointF(), 55, 55);

    paintVial(painter, {20, 7}, 0.85, mixed(m_color, QColor::fromRgba(0xFF24282D), 0.45), 1.4);
    paintVial(painter, {-16, 0}, 1, m_color, 1.5);
    painter.restore();
}

} // namespace veltram
