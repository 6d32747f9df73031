#pragma once

// The rules of the exercise charts, apart from their widgets: which exercise, measure, kind,
// repetitions and weight a chart shows and how they follow a change of exercise; the page of
// points that fits a width, the position of each point on the plot, what a tap or a swipe
// selects; the texts of values, changes, dates and the share text. Pure, except that the state
// keeps the histories it made, once per list of workouts.

#include "workouts/workout_statistics.h"

#include <QDate>
#include <QPointF>

#include <vector>

namespace veltram {

/// An estimate to one decimal place, exact halves away from zero (2,25 gives 2,3), in the
/// `workoutNumber` form: 99,96 gives 100, 0,04 gives 0.
QString strengthNumber(double value);

/// "Общий вес", "Вес одной гантели" or "Дополнительный вес".
QString chartLoadKindLabel(LoadKind kind);

/// "Вес", "Повторы", "Тоннаж" or "≈ 1ПМ": the measure in a narrow window.
QString shortLabel(WorkoutMetric metric);

namespace workout_chart {

/// The plot's height, and how far the points stay from its edges.
constexpr double plotHeight = 148;
constexpr double plotInsetX = 7;
constexpr double plotInsetY = 8;
/// The room one point asks for: a chart W wide shows floor(W / 44) points, 3 to 16.
constexpr double pointPitch = 44;
/// A swipe longer than this turns the page.
constexpr double swipeDistance = 25;

/// The points shown together: `begin` to `end` (exclusive) of all of them.
struct Page {
    int size = 3;
    int begin = 0;
    int end = 0;

    bool operator==(const Page&) const = default;
};

/// How many points a chart of that width shows at once.
int pageSize(double width);

/// The stored selection, or the newest point without one, within 0 to `count` − 1.
int selectedIndex(std::optional<int> stored, int count);

/// The page that holds the selected point. Pages are counted back from the newest point, so the
/// newest page is full and the oldest may be shorter.
Page pageOf(int count, int selected, double width);

/// A value as the chart writes it: `strengthNumber` for estimates, `workoutNumber` otherwise.
QString valueText(double value, bool estimate);

/// What the selected point changed against the one before it, over all points.
QString changeText(const QList<WorkoutPoint>& points, int selected, const QString& unit,
                   bool estimate);

/// Where the points of a page stand on the plot, each from 0 to 1: x by start time from the
/// page's first to its last point, y from the page's largest value at the top to its smallest.
struct Fractions {
    QList<double> x;
    QList<double> y;
    double low = 0;
    double high = 0;
};

Fractions fractionsOf(const QList<WorkoutPoint>& points, const Page& page);

/// The position on a plot `width` wide and `plotHeight` high of a point at those fractions.
QPointF plotPosition(double x, double y, double width);

/// The point of the page nearest a tap, the earliest of equal distances; its index in the page.
int tapped(const Fractions& fractions, double width, QPointF tap);

/// The point a finished swipe selects: the newest of the older page for a swipe to the right,
/// the newest of the newer page for one to the left; none for a short swipe or at the end.
std::optional<int> swiped(int count, const Page& page, double distance);

/// The first and last dates under the plot; the second is none when both are on one day.
std::pair<QString, std::optional<QString>> pageDates(const QList<WorkoutPoint>& points,
                                                     const Page& page);

/// "5 мар 2025 · 07:05": the day and time of a point's workout.
QString pointMoment(const WorkoutPoint& point);

/// What assistive technology reads of a point: "5 мар 2025, 102,5 кг".
QString spokenValue(const WorkoutPoint& point, const QString& unit, bool estimate);

} // namespace workout_chart

/// What a chart is drawn from; when any of it changes, the chart starts afresh.
struct ExerciseChartIdentity {
    QString exerciseKey;
    WorkoutMetric metric = WorkoutMetric::weight;
    bool perSide = false;
    qint64 reps = 5;
    double kg = 0;
    int period = 0;

    bool operator==(const ExerciseChartIdentity&) const = default;
};

/// The choices of the exercise charts page over a list of finished workouts: the histories
/// are made once per list and again only when an edited workout is taken in.
class ExerciseCharts {
public:
    ExerciseCharts(QList<WorkoutSession> sessions, std::optional<QString> exerciseKey);

    const QList<WorkoutSession>& sessions() const { return m_sessions; }
    const QList<ExerciseHistory>& histories() const { return m_histories; }
    /// None when no exercise has a working set in a finished workout.
    const ExerciseHistory* chosen() const;
    std::optional<qsizetype> chosenIndex() const { return m_chosen; }

    WorkoutMetric metric() const { return m_metric; }
    qint64 reps() const { return m_reps; }
    double kg() const { return m_kg; }
    int period() const { return m_period; }
    bool perSide() const { return m_perSide; }
    bool bothKinds() const { return m_bothKinds; }
    const QList<qint64>& repChoices() const { return m_repChoices; }
    const QList<double>& weightChoices() const { return m_weightChoices; }
    /// The measures the chosen exercise offers: all but the estimate for body weight.
    QList<WorkoutMetric> metrics() const;

    /// Makes the histories again and chooses the exercise shown before, or the one asked for
    /// first, or else the one done last.
    void index();
    /// Makes that history the chosen one, keeping what fits of the settings when it is the same
    /// exercise; `perSide` picks the kind of sets.
    void choose(qsizetype history, std::optional<bool> perSide = {});
    /// Puts the edited workout in place of every workout with its id and indexes again.
    void replaceSession(const WorkoutSession& session);

    void setMetric(WorkoutMetric metric) { m_metric = metric; }
    void setReps(qint64 reps) { m_reps = reps; }
    void setKg(double kg) { m_kg = kg; }
    /// 0 (all time), 30 or 90 days.
    void setPeriod(int days) { m_period = days; }

    /// Local midnight of the first day of the period that ends with `today`; none for all time.
    std::optional<Instant> periodStart(QDate today) const;
    /// The chosen exercise's chart under the settings; none without a chosen exercise.
    QList<WorkoutPoint> points(QDate today) const;
    ExerciseChartIdentity identity() const;

    /// The text blocks of "Поделиться графиком".
    std::vector<QString> shareBlocks(QDate today) const;

private:
    QList<WorkoutSession> m_sessions;
    std::optional<QString> m_exerciseKey;
    QList<ExerciseHistory> m_histories;
    std::optional<qsizetype> m_chosen;
    /// Outlives a new indexing, which tells whether the same exercise is chosen again.
    std::optional<QString> m_chosenKey;
    WorkoutMetric m_metric = WorkoutMetric::weight;
    qint64 m_reps = 5;
    double m_kg = 0;
    int m_period = 0;
    bool m_perSide = false;
    bool m_bothKinds = false;
    QList<qint64> m_repChoices;
    QList<double> m_weightChoices;
};

} // namespace veltram
