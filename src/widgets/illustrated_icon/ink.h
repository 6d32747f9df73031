#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <functional>
#include <optional>

class QPainter;

namespace veltram::art {

/// Glyphs are designed on a square grid of this many units, x to the right and y downward.
inline constexpr qreal gridSide = 32;

constexpr QColor argb(QRgb value) {
    return {qRed(value), qGreen(value), qBlue(value), qAlpha(value)};
}

inline constexpr QColor outline = argb(0xFFBCCBDC);
inline constexpr QColor ink = argb(0xFF12171E);
inline constexpr QColor white = argb(0xFFFFFFFF);

/// The colour `amount` of the way from one colour to another, not rounded to 8 bits.
QColor blend(const QColor& from, const QColor& to, float amount);
QColor withAlpha(QColor tone, float alpha);

struct Shading {
    /// A thin `ink` line along the border.
    bool edge = true;
    /// Light to dark from left to right instead of from top to bottom.
    bool horizontal = false;
};

/// The drawing context of one paint call: the operations and tones that give all glyphs one style.
/// Lengths are in grid units, angles in radians, clockwise.
class Ink {
public:
    /// `canvas` is anti-aliased and already maps the grid; `color` is opaque.
    Ink(QPainter& canvas, const QColor& color) : m_canvas(canvas), m_color(color) {}

    const QColor& color() const { return m_color; }
    QColor light();
    QColor dark();

    void stroke(const QPainterPath& path, const QColor& tone, qreal width);
    void line(qreal x1, qreal y1, qreal x2, qreal y2, const QColor& tone, qreal width = 2);

    /// Solid shapes without an edge.
    void flat(const QPainterPath& path, const QColor& tone);
    void dot(qreal cx, qreal cy, qreal radius, const QColor& tone);

    /// Shapes shaded from a light to a dark version of the tone.
    void fill(const QPainterPath& path, const QColor& tone, Shading shading = {});
    void box(qreal x, qreal y, qreal width, qreal height, qreal radius, const QColor& tone,
             Shading shading = {});
    void ball(qreal cx, qreal cy, qreal radius, const QColor& tone);

    /// Runs `draw` with the grid turned about its centre.
    void tilt(qreal angle, const std::function<void()>& draw);
    /// Runs `draw` in local coordinates; strokes and shading are transformed with the shapes.
    void within(const QTransform& local, const std::function<void()>& draw);

private:
    static QPen pen(const QColor& tone, qreal width);

    QPainter& m_canvas;
    QColor m_color;
    std::optional<QColor> m_light;
    std::optional<QColor> m_dark;
};

} // namespace veltram::art
