#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "progress/progress_options.h"
#include "workouts/workout_journal.h"

#include <functional>

namespace veltram {

/// "Поделиться" of a workout: its compact text, or with `fullEntry` its whole journal entry.
Task<> showWorkoutShareDialog(const QWidget* context, WorkoutSession workout,
                              QList<WorkoutSession> history, bool partialHistory,
                              bool fullEntry = false);

/// "Итоги тренировки" of one workout: totals, records, comparisons, partner's sets and the done
/// sets of every exercise. It reads no storage.
class WorkoutDetailScreen : public engine::Column {
    Q_OBJECT

public:
    WorkoutDetailScreen(engine::TypedRoute<WorkoutSession> route, WorkoutDetailOptions options);

    const WorkoutSession& session() const { return m_session; }

private:
    void build();
    Task<> edit();

    engine::TypedRoute<WorkoutSession> m_route;
    WorkoutDetailOptions m_options;
    WorkoutSession m_session;
    engine::Column* m_body;
    bool m_editing = false;
};

/// Pushes the detail page over `context`; the workout it closes with, when a repeat asked so.
Task<std::optional<WorkoutSession>> showWorkoutDetail(const QWidget* context,
                                                      WorkoutDetailOptions options);

} // namespace veltram
