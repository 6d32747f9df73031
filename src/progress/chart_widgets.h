#pragma once

// The line chart of one exercise's values over time: one point per workout, a page of points at a
// time sized to the width, the selected value and its change, and the way to the selected
// workout. The plot is painted; everything it paints is worked out when the selection, the
// points or the width change, never while painting.

#include "engine/ui/flex.h"
#include "progress/chart_rules.h"

#include <QPointer>

#include <functional>

namespace veltram {

namespace engine {
class IconButton;
class Text;
} // namespace engine

/// A part under the chart that follows the selected point and keeps its own state meanwhile.
class WorkoutChartFooter : public engine::Column {
    Q_OBJECT

public:
    using engine::Column::Column;

    virtual void showPoint(const WorkoutPoint& point) = 0;
};

struct WorkoutChartOptions {
    /// Oldest first.
    QList<WorkoutPoint> points;
    /// "кг" or "повт".
    QString unit;
    /// "Посмотреть подходы" of the selected point.
    std::function<void(const WorkoutPoint& point)> onOpen;
    /// The values are estimates of the maximum: another number format, threshold and empty text.
    bool estimate = false;
    /// Made once; it is told of every selection.
    std::function<WorkoutChartFooter*()> footer;
};

/// The plot area: grid, area, line, dots and the selected point of one page. It takes a tap, a
/// horizontal swipe and the left and right arrows, and tells assistive technology the selected
/// point ("workout-progress-plot", "График по датам").
class WorkoutPlot : public QWidget {
    Q_OBJECT

public:
    struct Handlers {
        /// A tap selected the point at that index of the page.
        std::function<void(int pageIndex)> onTap;
        /// A swipe ended after that horizontal distance.
        std::function<void(double distance)> onSwipe;
        /// One point later (+1) or earlier (−1).
        std::function<void(int step)> onStep;
    };

    explicit WorkoutPlot(Handlers handlers);

    /// What is drawn: the page's fractions, the index of the selected point within the page,
    /// whether swiping is offered, and what assistive technology reads.
    void show(workout_chart::Fractions fractions, int selected, bool swipes, QString spoken,
              bool earlier, bool later, int index, int count);

    const workout_chart::Fractions& fractions() const { return m_fractions; }
    int selectedInPage() const { return m_selected; }
    const QString& spokenValue() const { return m_spoken; }
    bool hasEarlier() const { return m_earlier; }
    bool hasLater() const { return m_later; }
    int index() const { return m_index; }
    int count() const { return m_count; }
    void step(int by);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Handlers m_handlers;
    workout_chart::Fractions m_fractions;
    int m_selected = 0;
    bool m_swipes = false;
    QString m_spoken;
    bool m_earlier = false;
    bool m_later = false;
    int m_index = 0;
    int m_count = 0;
    std::optional<QPointF> m_press;
    /// The horizontal movement of the swipe under way.
    double m_drag = 0;
    bool m_dragging = false;
};

/// `WorkoutChart` of the charts page: a new one for every change of what it shows.
class WorkoutChart : public engine::Column {
    Q_OBJECT

public:
    explicit WorkoutChart(WorkoutChartOptions options);

    /// The same chart over edited points: the selection stays, within the new number of points.
    void setPoints(QList<WorkoutPoint> points);
    /// Makes that point, of all points, the selected one.
    void select(int index);

    const QList<WorkoutPoint>& points() const { return m_options.points; }
    /// The selected point's index in all points.
    int selected() const;
    workout_chart::Page page() const;
    WorkoutPlot* plot() const { return m_plot; }
    WorkoutChartFooter* footer() const { return m_footer; }

private:
    void build();
    void refresh();

    WorkoutChartOptions m_options;
    /// None means the newest point.
    std::optional<int> m_selected;
    int m_width = 0;

    QPointer<WorkoutPlot> m_plot;
    QPointer<WorkoutChartFooter> m_footer;
    QPointer<engine::Text> m_value;
    QPointer<engine::Text> m_change;
    QPointer<QWidget> m_axis;
    QPointer<engine::Text> m_firstDate;
    QPointer<engine::Text> m_lastDate;
    QPointer<engine::Text> m_moment;
    QPointer<engine::IconButton> m_previous;
    QPointer<engine::IconButton> m_next;
};

} // namespace veltram
