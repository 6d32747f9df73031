#pragma once

// The canvas every illustration draws on. The application paints through `PainterCanvas`; tests
// record through `RecordingCanvas`, which keeps each shape in the canvas's own coordinates and
// the drawing kit's calls in the order they were made, so coordinates and paint order can be
// checked without looking at pixels.

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

class QPainter;

namespace veltram::art {

class ArtCanvas {
public:
    virtual ~ArtCanvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(QPointF by) = 0;
    /// Turns the local axes clockwise (y grows downward) by the angle.
    virtual void rotate(qreal radians) = 0;
    virtual void scale(qreal x, qreal y) = 0;
    virtual void clip(const QPainterPath& path) = 0;
    virtual void fill(const QPainterPath& path, const QBrush& brush) = 0;
    virtual void stroke(const QPainterPath& path, const QPen& pen) = 0;
    virtual void image(const QRectF& target, const QImage& image) = 0;
    /// What the drawing kit is about to draw, with the points it was given in local units.
    virtual void note(const QString& what, const QList<QPointF>& points) {
        Q_UNUSED(what);
        Q_UNUSED(points);
    }
};

class PainterCanvas : public ArtCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : m_painter(painter) {}

    void save() override;
    void restore() override;
    void translate(QPointF by) override;
    void rotate(qreal radians) override;
    void scale(qreal x, qreal y) override;
    void clip(const QPainterPath& path) override;
    void fill(const QPainterPath& path, const QBrush& brush) override;
    void stroke(const QPainterPath& path, const QPen& pen) override;
    void image(const QRectF& target, const QImage& image) override;

private:
    QPainter& m_painter;
};

/// One recorded operation. Paths and points are mapped to the canvas's own coordinates; a kit
/// call keeps the points it was given, in the units of the frame it was made in.
struct ArtOp {
    enum class Kind { fill, stroke, clip, image, call };
    Kind kind;
    QPainterPath path;
    QColor color;
    /// The pen's width after the transform (its horizontal scale).
    qreal width = 0;
    bool gradient = false;
    /// The kit's call for `call`.
    QString what;
    QList<QPointF> points;
    QRectF target;
};

class RecordingCanvas : public ArtCanvas {
public:
    void save() override;
    void restore() override;
    void translate(QPointF by) override;
    void rotate(qreal radians) override;
    void scale(qreal x, qreal y) override;
    void clip(const QPainterPath& path) override;
    void fill(const QPainterPath& path, const QBrush& brush) override;
    void stroke(const QPainterPath& path, const QPen& pen) override;
    void image(const QRectF& target, const QImage& image) override;
    void note(const QString& what, const QList<QPointF>& points) override;

    const QList<ArtOp>& ops() const { return m_ops; }
    /// The kit's calls of that name, in order.
    QList<ArtOp> calls(const QString& what) const;
    /// The depth of saves still open; 0 after a balanced drawing.
    int depth() const { return int(m_stack.size()); }
    const QTransform& transform() const { return m_transform; }

private:
    QTransform m_transform;
    QList<QTransform> m_stack;
    QList<ArtOp> m_ops;
};

} // namespace veltram::art
