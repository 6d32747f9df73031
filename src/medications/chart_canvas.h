#pragma once

// The drawing area that the journal's charts share: it paints a layer of curves kept until what
// it shows changes and the selection over it, reports taps and horizontal drags, and tells
// assistive technology what it shows, with increase and decrease actions for the selection
// (also on the arrow keys). Beside it, what the charts label and colour alike.

#include "calculators/journal_calendar.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace veltram {

/// The periods, in days, that the charts offer.
inline constexpr int chartWindowLengths[] = {3, 10, 30, 90};

/// The grid's colour: the theme's outline variant, or its text colour where it has none.
QColor chartGridColor();
/// A day as the charts' edges name it: "5 мар".
QString chartShortDay(ClockTime at);
/// A day as the period button names it: "05.03.2026".
QString chartCompactDay(ClockTime at);

/// What assistive technology reads and does on a chart.
struct ChartAccess {
    QString name;
    QString value;
    /// The value the increase and decrease actions lead to; none where the action does not exist.
    std::optional<QString> increased;
    std::optional<QString> decreased;
    std::function<void()> increase;
    std::function<void()> decrease;
};

class ChartCanvas : public QWidget {
    Q_OBJECT

public:
    /// `paintLayer` draws the curves into an image of the canvas's size; `paintSelection` paints
    /// over it at every frame.
    ChartCanvas(int height, std::function<void(QPainter&, QSizeF)> paintLayer,
                std::function<void(QPainter&, QSizeF)> paintSelection);
    ~ChartCanvas() override;

    /// The layer is painted again at the next frame.
    void invalidateLayer();
    /// How often the layer was painted.
    int layerPaints() const { return m_layerPaints; }

    void setAccess(ChartAccess access);
    const ChartAccess& access() const { return m_access; }

    /// A release without a drag, at the horizontal position.
    std::function<void(double x)> onTap;
    /// Each horizontal movement with the button held: the position and the distance since the
    /// last one.
    std::function<void(double x, double delta)> onDrag;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(QPainter&, QSizeF)> m_paintLayer;
    std::function<void(QPainter&, QSizeF)> m_paintSelection;
    QImage m_layer;
    bool m_layerValid = false;
    int m_layerPaints = 0;
    ChartAccess m_access;
    std::optional<double> m_pressX;
    double m_lastX = 0;
    bool m_dragging = false;
};

} // namespace veltram
