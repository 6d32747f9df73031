/*
 * Paints a round portrait from vector shapes, with no image to load. `paintEvent` fills a gradient
 * disc over the full diameter, clips to a slightly smaller circle and has `paintVeltramPortrait`
 * cover it, so the uncovered rim is the ring. The portrait function fills its whole square and
 * leaves the round cut to its caller.
 */
#include "widgets/veltram_avatar.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

constexpr qreal ringWidth = 1.25;

// The portrait's own colours, independent of the theme.
const QColor skyTop(0xFF5B7FA6);
const QColor skyBottom(0xFF9CB9D6);
const QColor skin(0xFFE8B692);
const QColor skinShade(0xFFD29A76);
const QColor hair(0xFF3A2A20);
const QColor shirt(0xFF243447);
const QColor collar(0xFFF2F2F2);
const QColor eye(0xFF2B1D16);
const QColor mouth(0xFFA85A4A);

} // namespace

void paintVeltramPortrait(QPainter& painter, const QRectF& square) {
    painter.save();
    // Moving comes before scaling, so the offset stays in the caller's units. For an avatar of 40
    // the inner square starts at 1.25 and is 37.5 wide: grid point (50, 72) lands at (20, 28.25).
    painter.translate(square.topLeft());
    // Drawn on a grid of 100 × 100.
    painter.scale(square.width() / 100, square.height() / 100);
    painter.setPen(Qt::NoPen);

    QLinearGradient sky(0, 0, 0, 100);
    sky.setColorAt(0, skyTop);
    sky.setColorAt(1, skyBottom);
    painter.fillRect(QRectF(0, 0, 100, 100), sky);

    QPainterPath shoulders;
    shoulders.moveTo(8, 100);
    shoulders.cubicTo(10, 80, 26, 72, 50, 72);
    shoulders.cubicTo(74, 72, 90, 80, 92, 100);
    shoulders.closeSubpath();
    painter.setBrush(shirt);
    painter.drawPath(shoulders);

    // The shapes go from back to front: the neck covers the shirt, and the head drawn later covers
    // the top of the neck.
    painter.setBrush(skinShade);
    painter.drawRect(QRectF(42, 58, 16, 16));
    QPainterPath neckline;
    neckline.moveTo(40, 72);
    neckline.lineTo(50, 84);
    neckline.lineTo(60, 72);
    neckline.closeSubpath();
    painter.setBrush(collar);
    painter.drawPath(neckline);
    painter.setBrush(skin);
    // This smaller triangle leaves the collar's lower edges showing as a V.
    painter.drawPolygon(QPolygonF({{43, 72}, {50, 80}, {57, 72}}));

    painter.setBrush(skin);
    painter.drawEllipse(QRectF(30, 22, 40, 46));
    painter.drawEllipse(QRectF(27, 42, 6, 10));
    painter.drawEllipse(QRectF(67, 42, 6, 10));

    QPainterPath hairline;
    hairline.moveTo(29, 44);
    hairline.cubicTo(26, 22, 40, 14, 52, 15);
    hairline.cubicTo(66, 15, 75, 24, 71, 44);
    hairline.cubicTo(69, 34, 64, 29, 56, 30);
    hairline.cubicTo(48, 31, 40, 28, 36, 31);
    hairline.cubicTo(32, 34, 31, 38, 29, 44);
    painter.setBrush(hair);
    painter.drawPath(hairline);

    painter.setBrush(eye);
    painter.drawEllipse(QPointF(42, 45), 2.2, 2.6);
    painter.drawEllipse(QPointF(58, 45), 2.2, 2.6);
    painter.setPen(QPen(hair, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(37.5, 39.5), QPointF(45.5, 38.5));
    painter.drawLine(QPointF(54.5, 38.5), QPointF(62.5, 39.5));

    painter.setPen(QPen(skinShade, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(50, 47), QPointF(48.5, 54));
    painter.drawLine(QPointF(48.5, 54), QPointF(51, 54.5));

    QPainterPath smile;
    smile.moveTo(43.5, 59);
    smile.quadTo(50, 63.5, 56.5, 59);
    painter.setPen(QPen(mouth, 1.8, Qt::SolidLine, Qt::RoundCap));
    // Without this, `drawPath` would fill the open curve with the eye colour, the brush still set.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(smile);
    painter.restore();
}

VeltramAvatar::VeltramAvatar(qreal size) : m_size(size) {
    // The widget needs a whole size while the drawing keeps the exact one: 40.5 gives a widget of
    // 41, so the disc is not cut off at its edge.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName("Велтрам");
}

void VeltramAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(0, 0, m_size, m_size);
    const ColorScheme& scheme = colorScheme();
    QLinearGradient ring(outer.topLeft(), outer.bottomRight());
    ring.setColorAt(0, scheme.primary);
    // A scheme without an outline variant ends in the colour of text on the page.
    ring.setColorAt(1, scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onSurface);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ring);
    painter.drawEllipse(outer);

    const QRectF inner = outer.adjusted(ringWidth, ringWidth, -ringWidth, -ringWidth);
    QPainterPath circle;
    circle.addEllipse(inner);
    // Set after the ring is drawn, since the clip would cut the ring away.
    painter.setClipPath(circle);
    paintVeltramPortrait(painter, inner);
}

} // namespace veltram
