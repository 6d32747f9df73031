/*
 * Turns plain shapes into shaded, outlined ones on a QPainter. Shapes are built as paths and
 * handed down: a line becomes a stroke, a stroke becomes a filled outline, and a box becomes a
 * gradient fill with an optional edge. Highlights and shadows are mixed from the shape's own tone,
 * so a caller picks one colour per shape. Transforms apply only while the given function draws.
 */
#include "widgets/illustrated_icon/ink.h"

#include <QPainter>

#include <cmath>

namespace veltram::art {

namespace {

constexpr QColor black = argb(0xFF000000);

// Half of an edge lies outside its shape, so edges and rims look equally thick.
constexpr qreal edgeWidth = 1.15;
// Half of the 1.15 edge is 0.575, close to the 0.55 by which the dark disc of a ball sticks out.
constexpr qreal rimWidth = 0.55;

QPainterPath circle(qreal cx, qreal cy, qreal radius) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), radius, radius);
    return path;
}

QLinearGradient shadingAxis(const QRectF& bounds, bool horizontal) {
    const QPointF center = bounds.center();
    if (horizontal)
        return {bounds.left(), center.y(), bounds.right(), center.y()};
    // The axis leans so that the upper left is lightest: a shape 20 wide has a slant of 3.5, and
    // the axis starts 3.5 left of the centre at the top and ends 3.5 right of it at the bottom.
    const qreal slant = 0.35 * bounds.width() / 2;
    return {center.x() - slant, bounds.top(), center.x() + slant, bounds.bottom()};
}

} // namespace

QColor blend(const QColor& from, const QColor& to, float amount) {
    // std::lerp runs past its ends when the amount is outside 0 to 1, so the clamp keeps the
    // channel in range.
    const auto mix = [amount](float a, float b) {
        return std::clamp(std::lerp(a, b, amount), 0.0f, 1.0f);
    };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor withAlpha(QColor tone, float alpha) {
    tone.setAlphaF(alpha);
    return tone;
}

// Mixed on first use and then kept, as in `dark`. That holds because nothing in the class changes
// `m_color` after construction.
QColor Ink::light() {
    if (!m_light)
        m_light = blend(m_color, white, 0.58f);
    return *m_light;
}

QColor Ink::dark() {
    if (!m_dark)
        m_dark = blend(m_color, black, 0.55f);
    return *m_dark;
}

QPen Ink::pen(const QColor& tone, qreal width) {
    return {tone, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

void Ink::stroke(const QPainterPath& path, const QColor& tone, qreal width) {
    // QPainter draws a pen thinner than a pixel, as every edge of a small icon is, as a faded
    // hairline of uneven weight. Filling the stroke's outline keeps its true shape.
    flat(QPainterPathStroker(pen(tone, width)).createStroke(path), tone);
}

void Ink::line(qreal x1, qreal y1, qreal x2, qreal y2, const QColor& tone, qreal width) {
    QPainterPath path({x1, y1});
    path.lineTo(x2, y2);
    stroke(path, tone, width);
}

void Ink::flat(const QPainterPath& path, const QColor& tone) {
    m_canvas.fillPath(path, tone);
}

void Ink::dot(qreal cx, qreal cy, qreal radius, const QColor& tone) {
    flat(circle(cx, cy, radius), tone);
}

void Ink::fill(const QPainterPath& path, const QColor& tone, Shading shading) {
    // The axis spans the shape's own bounds, so small and large shapes alike run through the whole
    // range of tones.
    QLinearGradient gradient = shadingAxis(path.boundingRect(), shading.horizontal);
    gradient.setStops({{0, blend(tone, white, 0.64f)},
                       {0.28, blend(tone, white, 0.21f)},
                       {0.58, tone},
                       {1, blend(tone, black, 0.46f)}});
    m_canvas.fillPath(path, gradient);
    // Drawn after the fill, which would otherwise cover the inner half of the edge.
    if (shading.edge)
        stroke(path, ink, edgeWidth);
}

void Ink::box(qreal x, qreal y, qreal width, qreal height, qreal radius, const QColor& tone,
              Shading shading) {
    QPainterPath path;
    path.addRoundedRect(x, y, width, height, radius, radius);
    fill(path, tone, shading);
}

void Ink::ball(qreal cx, qreal cy, qreal radius, const QColor& tone) {
    // The rim is a larger disc underneath, not a stroke: at radius 5 the disc has radius 5.55 and
    // a ring of 0.55 stays visible.
    dot(cx, cy, radius + rimWidth, ink);
    // The highlight sits up and to the left. At radius 10 it is 3.8 left of and 4.6 above the
    // centre, and the gradient ends 15 away, just short of the far rim at about 15.97, which takes
    // the last stop.
    QRadialGradient gradient(cx - 0.38 * radius, cy - 0.46 * radius, 1.5 * radius);
    gradient.setStops({{0, white},
                       {0.24, blend(tone, white, 0.4f)},
                       {0.59, tone},
                       {1, blend(tone, black, 0.64f)}});
    m_canvas.fillPath(circle(cx, cy, radius), gradient);
}

void Ink::tilt(qreal angle, const std::function<void()>& draw) {
    constexpr qreal center = gridSide / 2;
    // QTransform applies the last call first: the point (16, 16) moves to the origin, the grid
    // turns, and the point moves back, so the centre stays where it was.
    within(QTransform().translate(center, center).rotateRadians(angle).translate(-center, -center),
           draw);
}

void Ink::within(const QTransform& local, const std::function<void()>& draw) {
    m_canvas.save();
    // Combining with the current transform, instead of replacing it, keeps the mapping of the grid
    // and lets calls nest.
    m_canvas.setTransform(local, true);
    draw();
    m_canvas.restore();
}

} // namespace veltram::art
