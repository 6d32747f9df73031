#pragma once

#include <QColor>
#include <QWidget>

namespace veltram::engine {

/// A filled circle of one colour, as a legend's key or a list's bullet.
class Dot : public QWidget {
    Q_OBJECT

public:
    /// A circle that fills a square of `side`.
    Dot(QColor color, int side);
    /// The circle within `circle` of a widget of `size`, as a bullet on the middle of a line.
    Dot(QColor color, QSize size, QRectF circle);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QRectF m_circle;
};

} // namespace veltram::engine
