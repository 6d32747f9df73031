#pragma once

// The trend chart of one body series: pages of points placed by their dates, the newest page
// first, with a selected point that a tap, a drag or the keyboard moves.

#include "body/body_changes.h"
#include "engine/ui/flex.h"

#include <QPainterPath>

#include <optional>

namespace veltram {

namespace engine {
class IconButton;
class Text;
} // namespace engine

/// `first`, the separator and `second`, or `first` and `second` on two lines in a window
/// narrower than 240 logical pixels times the text factor.
QString measurementCaption(const QWidget* context, const QString& first, const QString& second,
                           const QString& separator = " ");
/// The same rule for a window of that width.
QString measurementCaption(int windowWidth, const QString& first, const QString& second,
                           const QString& separator = " ");

/// Which points of a series a chart of a width shows.
struct TrendPage {
    /// floor(width / 32) within 4 and 24.
    int perPage = 4;
    int pages = 0;
    /// The stored page within the pages there are; 0 holds the newest points.
    int page = 0;
    /// The page's points: from `start` up to `end`, exclusive.
    int start = 0;
    int end = 0;
    /// The selected point of the series, on the page.
    int selected = 0;

    static TrendPage of(int pointCount, int width, int page, std::optional<int> selected);
};

/// The point of the page nearest to a tap at `x` of a plot `width` wide, a later one winning a
/// tie: its index within the page.
int trendPointAt(const QList<double>& fractions, double x, double width);

/// The plot of one page: grid, area, line, dots and the selected ring. Its shapes are made when
/// its values, selection or size change; painting only draws them.
class MeasurementTrendPlot : public QWidget {
    Q_OBJECT

public:
    static constexpr int plotHeight = 134;

    MeasurementTrendPlot();

    void setPage(QList<double> values, QList<double> fractions, int selected);
    /// Where point `index` of the page is drawn.
    QPointF pointAt(int index) const;

    /// A tap at a local x; the owner selects.
    std::function<void(double x)> onTap;
    /// A finished horizontal drag of that distance.
    std::function<void(double distance)> onDrag;
    /// The keyboard's "increase" (+1) and "decrease" (−1).
    std::function<void(int step)> onStep;
    /// Whether drags move pages.
    bool dragsPage = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutShapes();

    QList<double> m_values;
    QList<double> m_fractions;
    int m_selected = 0;
    QList<QPointF> m_points;
    QPainterPath m_line;
    QPainterPath m_area;
    std::optional<double> m_pressX;
    double m_drag = 0;
};

/// The chart of a series, paged by its width.
class MeasurementTrendChart : public engine::Column {
    Q_OBJECT

public:
    explicit MeasurementTrendChart(BodySeries series);

    const BodySeries& series() const { return m_series; }
    /// As last laid out.
    const TrendPage& trendPage() const { return m_page; }
    MeasurementTrendPlot* plot() const { return m_plot; }

    /// Shows another page and forgets the selection.
    void go(int page);
    /// Selects a point of the series.
    void select(int index);

    /// Lays the chart out for a width, as its own width changes.
    void setChartWidth(int width);

private:
    void refresh();
    QString datum(int index) const;
    QString valueText(double value) const;

    BodySeries m_series;
    int m_storedPage = 0;
    std::optional<int> m_selection;
    int m_width = 0;
    TrendPage m_page;

    engine::Text* m_header;
    engine::IconButton* m_older;
    engine::IconButton* m_newer;
    engine::Text* m_max;
    engine::Text* m_min;
    /// Above a single value label, to centre it.
    QWidget* m_centring;
    MeasurementTrendPlot* m_plot;
    engine::Text* m_from;
    engine::Text* m_to;
};

} // namespace veltram
