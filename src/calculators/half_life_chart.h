#pragma once

// The elimination plot as a line chart that scrolls sideways: a filled curve per row over the
// days of the period, the value axis fixed on the left, a legend, and a cursor that follows the
// mouse or a tap with the values of every row under it.

#include "calculators/half_life_model.h"
#include "engine/ui/flex.h"
#include "engine/ui/text_style.h"
#include "platform/timers.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QScrollArea;

namespace veltram {

namespace engine {
class Text;
}

/// The colour of a row: the theme's primary colour, then five fixed ones, repeating after six.
QColor halfLifeRowColor(size_t row);

namespace halflife {

/// The top of the value axis: a tenth above the largest value, 1 when all are 0.
double halfLifeUpperLimit(const HalfLifePlot& plot, bool rates);
double halfLifeUpperLimit(double largest);
/// "0", "<0,001", "12,5", "2,5e+5": three decimals at most, an exponent from 100000.
QString halfLifeValueText(double value);
/// Inside a painter of that size: 14 from the top and the right, 38 from the bottom.
QRectF halfLifePlotRect(QSizeF size);
/// The first of 0.5, 1, 2, 3.5, 7, 14, 28 and 56 days that puts ticks 64 pixels apart.
double halfLifeTickStep(double pixelsPerDay);
/// The width of the scrolling chart: the room beside the axis, but 24 pixels a day at least.
int halfLifeChartWidth(int available, const HalfLifePlot& plot);

/// What the curves are painted with; a layer painted with other values is painted again.
struct HalfLifeCurveStyle {
    bool rates = false;
    double upper = 1;
    QColor label;
    QColor grid;
    QColor primary;
    engine::TextStyle text;

    bool operator==(const HalfLifeCurveStyle&) const = default;
};

/// Paints the grid, the day ticks and the curves that fall within `exposed` of a chart of that
/// size. Within a pixel column only the first, lowest, highest and last points of a row are
/// joined, which draws the same line as all of them.
void paintHalfLifeCurves(QPainter& painter, QSizeF size, const QRectF& exposed,
                         const HalfLifePlot& plot, size_t rows, const HalfLifeCurveStyle& style);
/// The cursor's line and a dot per value.
void paintHalfLifeCursor(QPainter& painter, QSizeF size, double lastDay, double day,
                         const std::vector<double>& values, double upper, const QColor& color);

class HalfLifeCanvas;

} // namespace halflife

/// Shows either the amounts (mg) or the elimination rates (mg per day) of a calculated plot, one
/// label per row. An empty plot or no labels leave only a line that asks for a plot.
class HalfLifeChart : public engine::Column {
    Q_OBJECT

public:
    HalfLifeChart(HalfLifePlot plot, QStringList labels, bool rates);
    ~HalfLifeChart() override;

    /// A new calculation puts the cursor on day 0 and scrolls back to the start; a change of the
    /// labels or of what is shown keeps both.
    void setInputs(HalfLifePlot plot, QStringList labels, bool rates);

    const std::optional<HalfLifePoint>& selection() const { return m_selection; }
    double upper() const { return m_upper; }

    /// Puts the cursor on the day under a position of the scrolling chart.
    void select(double x, int chartWidth);
    /// Scrolls by most of a view back (-1) or forward (+1), easing over `panDuration`.
    void pan(int direction);

    static constexpr std::chrono::milliseconds panDuration{220};
    static constexpr std::chrono::milliseconds panFrame{16};

    /// How often the curves were painted; moving the cursor paints only the cursor.
    int curvePaints() const;

private:
    void build();
    void panStep();
    QWidget* buildValues();
    void showSelection();
    QString title() const;

    HalfLifePlot m_plot;
    QStringList m_labels;
    bool m_rates;
    double m_upper = 1;
    std::optional<HalfLifePoint> m_selection;

    QPointer<QWidget> m_area;
    QPointer<halflife::HalfLifeCanvas> m_canvas;
    QPointer<QScrollArea> m_viewport;
    QPointer<engine::Text> m_day;
    std::vector<QPointer<engine::Text>> m_values;
    /// The pan under way: where it started and goes, how much of it the frames so far showed,
    /// and the time to the next frame.
    int m_panFrom = 0;
    int m_panTo = 0;
    std::chrono::milliseconds m_panShown{};
    std::chrono::milliseconds m_panNext{};
    platform::SingleShotTimer m_panning{[this] { panStep(); }};
};

} // namespace veltram
