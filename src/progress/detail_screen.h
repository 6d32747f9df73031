#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "progress/progress_options.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_muscles.h"
#include "workouts/workout_statistics.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace veltram {

/// "Поделиться" of a workout: its compact text, or with `fullEntry` its whole journal entry.
Task<> showWorkoutShareDialog(const QWidget* context, WorkoutSession workout,
                              QList<WorkoutSession> history, bool partialHistory,
                              bool fullEntry = false);

/// "Итоги тренировки" of one workout: totals, records, comparisons, partner's sets and the done
/// sets of every exercise. It reads no storage. The workout shows at once; its records and
/// comparisons, which go through the whole history, are counted on a worker and land after.
class WorkoutDetailScreen : public engine::Column {
    Q_OBJECT

public:
    /// With `counted`, the records and comparisons of the workout given, counted beforehand; with
    /// `muscles`, its load by muscle group, worked out beforehand too.
    WorkoutDetailScreen(engine::TypedRoute<WorkoutSession> route, WorkoutDetailOptions options,
                        std::optional<WorkoutHighlights> counted = std::nullopt,
                        std::optional<MuscleSummary> muscles = std::nullopt);

    const WorkoutSession& session() const { return m_session; }
    /// Whether the records and comparisons shown are those of the workout shown.
    bool highlightsCounted() const { return m_highlights.has_value(); }
    /// Shows `saved` in place of the workout, as a save through the editor does.
    void showSaved(const WorkoutSession& saved);

private:
    void build();
    Task<> countHighlights();
    void showHighlights();
    Task<> showExercises(int builds);
    Task<> edit();

    engine::TypedRoute<WorkoutSession> m_route;
    WorkoutDetailOptions m_options;
    WorkoutSession m_session;
    /// Of `m_session`, once counted.
    std::optional<WorkoutHighlights> m_highlights;
    /// Of `m_session`, when worked out beforehand, until the build that shows it.
    std::optional<MuscleSummary> m_muscles;
    /// Only the newest count lands.
    int m_counts = 0;
    engine::Column* m_body;
    QPointer<engine::Column> m_records;
    QPointer<engine::Column> m_comparisons;
    QPointer<engine::Column> m_exercises;
    /// Only the cards of the newest build are made.
    int m_builds = 0;
    bool m_editing = false;
};

/// Pushes the detail page over `context`; the workout it closes with, when a repeat asked so.
Task<std::optional<WorkoutSession>> showWorkoutDetail(const QWidget* context,
                                                      WorkoutDetailOptions options);

} // namespace veltram
