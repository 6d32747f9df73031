#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "progress/chart_rules.h"
#include "progress/chart_widgets.h"
#include "progress/progress_options.h"
#include "workouts/workout_journal.h"

#include <QPointer>

namespace veltram {

namespace engine {
class IconButton;
}
class SensitiveAppBar;

/// "График упражнений": one exercise's chosen measure over the workouts it was given, with the
/// exercise, measure, period, repetitions or weight and kind of sets to choose, the selected
/// workout to open and, for the estimated maximum, the working-weight estimate. It reads no
/// storage; an edit made from an opened workout comes back through `replaceSession`. The
/// histories are made on a worker: the page shows its bar and a progress card until they land.
class WorkoutStatsScreen : public engine::Column {
    Q_OBJECT

public:
    WorkoutStatsScreen(engine::Route& route, WorkoutStatsOptions options);

    /// Empty until the histories are made.
    const ExerciseCharts& charts() const { return m_charts; }
    /// The histories of the workouts given are made.
    bool counted() const { return m_counted; }
    /// None without points to chart.
    WorkoutChart* chart() const { return m_chart; }

    /// Takes in a workout edited from a workout page: the charts are made again on a worker, and
    /// the chart stays as it is when its settings did not change.
    void replaceSession(const WorkoutSession& session);
    /// The exercise sheet; the exercise picked there is shown.
    Task<> pickExercise();
    /// The settings changed: the settings and, when what it shows changed, the chart anew.
    void changed();

private:
    enum class Width { narrow, medium, wide };

    void rebuild();
    /// Makes the histories on a worker, from those shown with `edited` put in or, before the
    /// first ones, from the workouts given; the last one started is the one kept.
    Task<> count(std::optional<WorkoutSession> edited);
    QWidget* settings();
    QWidget* chartCard();
    void openPoint(const WorkoutPoint& point);
    void share();
    QDate today() const;

    engine::Route& m_route;
    WorkoutStatsOptions m_options;
    ExerciseCharts m_charts;
    bool m_counted = false;
    int m_counts = 0;
    Width m_width = Width::medium;
    /// What the chart on screen was made for.
    std::optional<ExerciseChartIdentity> m_shown;

    SensitiveAppBar* m_bar;
    engine::IconButton* m_share;
    engine::Column* m_frame;
    QPointer<WorkoutChart> m_chart;
    QPointer<QWidget> m_chartCard;
};

/// Pushes the charts page over `context`.
Task<> showWorkoutStats(const QWidget* context, WorkoutStatsOptions options);

} // namespace veltram
