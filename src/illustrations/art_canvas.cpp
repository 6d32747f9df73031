/*
 * Implements two canvases with the same interface: one forwards to QPainter, the other tracks the
 * transform itself and stores what was drawn as a list of operations.
 */
#include "illustrations/art_canvas.h"

#include <QPainter>

#include <cmath>

namespace veltram::art {

void PainterCanvas::save() {
    m_painter.save();
}

void PainterCanvas::restore() {
    m_painter.restore();
}

void PainterCanvas::translate(QPointF by) {
    m_painter.translate(by);
}

void PainterCanvas::rotate(qreal radians) {
    m_painter.rotate(qRadiansToDegrees(radians));
}

void PainterCanvas::scale(qreal x, qreal y) {
    m_painter.scale(x, y);
}

void PainterCanvas::clip(const QPainterPath& path) {
    // Intersects, so a nested clip can narrow the outer one but not widen it.
    m_painter.setClipPath(path, Qt::IntersectClip);
}

void PainterCanvas::fill(const QPainterPath& path, const QBrush& brush) {
    m_painter.fillPath(path, brush);
}

void PainterCanvas::stroke(const QPainterPath& path, const QPen& pen) {
    m_painter.strokePath(path, pen);
}

void PainterCanvas::image(const QRectF& target, const QImage& image) {
    m_painter.drawImage(target, image);
}

void RecordingCanvas::save() {
    // Saves the transform alone; a recorded clip has no matching end in the list.
    m_stack.append(m_transform);
}

void RecordingCanvas::restore() {
    if (!m_stack.isEmpty())
        m_transform = m_stack.takeLast();
}

void RecordingCanvas::translate(QPointF by) {
    // The new step goes on the left because Qt applies the left matrix first. After translate(10,
    // 0) and scale(2, 2), the point (1, 1) lands on (12, 2).
    m_transform = QTransform::fromTranslate(by.x(), by.y()) * m_transform;
}

void RecordingCanvas::rotate(qreal radians) {
    QTransform turn;
    turn.rotateRadians(radians);
    m_transform = turn * m_transform;
}

void RecordingCanvas::scale(qreal x, qreal y) {
    m_transform = QTransform::fromScale(x, y) * m_transform;
}

void RecordingCanvas::clip(const QPainterPath& path) {
    m_ops.append({.kind = ArtOp::Kind::clip, .path = m_transform.map(path)});
}

void RecordingCanvas::fill(const QPainterPath& path, const QBrush& brush) {
    QColor color = brush.color();
    const bool gradient = brush.gradient() != nullptr;
    // A gradient is recorded by its second stop, which is where the figure's shading puts the
    // plain tone; with a single stop, that one is used.
    if (gradient && !brush.gradient()->stops().isEmpty()) {
        const QGradientStops stops = brush.gradient()->stops();
        color = stops.size() > 1 ? stops.at(1).second : stops.first().second;
    }
    m_ops.append({.kind = ArtOp::Kind::fill,
                  .path = m_transform.map(path),
                  .color = color,
                  .gradient = gradient});
}

void RecordingCanvas::stroke(const QPainterPath& path, const QPen& pen) {
    // The length of the mapped horizontal unit: rotation leaves it at 1, while scale(2, 3) turns a
    // pen of 1 into 2.
    const qreal scale = std::hypot(m_transform.m11(), m_transform.m12());
    m_ops.append({.kind = ArtOp::Kind::stroke,
                  .path = m_transform.map(path),
                  .color = pen.color(),
                  .width = pen.widthF() * scale});
}

void RecordingCanvas::image(const QRectF& target, const QImage&) {
    // For a rotated frame this is the bounding rectangle of the turned target.
    m_ops.append({.kind = ArtOp::Kind::image, .target = m_transform.mapRect(target)});
}

void RecordingCanvas::note(const QString& what, const QList<QPointF>& points) {
    m_ops.append({.kind = ArtOp::Kind::call, .what = what, .points = points});
}

QList<ArtOp> RecordingCanvas::calls(const QString& what) const {
    QList<ArtOp> found;
    for (const ArtOp& op : m_ops)
        if (op.kind == ArtOp::Kind::call && op.what == what)
            found.append(op);
    return found;
}

} // namespace veltram::art
