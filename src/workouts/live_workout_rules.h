#pragma once

// What the live workout and the workout editor decide alike, with no timer and no widget.

#include "workouts/workout_models.h"

#include <optional>

namespace veltram {

/// The steps of the editor's undo history kept at most.
constexpr int maxWorkoutUndo = 12;

/// One step of the editor's undo history.
struct WorkoutUndoEntry {
    /// The rest deadline when the change was made.
    std::optional<Instant> deadline;
    /// The draft before the change.
    WorkoutSession draft;
    /// The expanded exercise before the change, -1 for none.
    int index = -1;
};

/// Whether an exercise still has work: no sets at all, or one of its own or partner sets open.
bool hasWorkLeft(const WorkoutExercise& exercise);

/// The first exercise with work left, or -1.
int firstWithWorkLeft(const QList<WorkoutExercise>& exercises);

/// Whether the set just completed at `index` gives a personal record: `after` beats the history
/// where `before` did not, or in another way.
bool newGymRecord(const WorkoutSession& before, const WorkoutSession& after, qsizetype index,
                  const QList<WorkoutSession>& history, bool partialHistory);

} // namespace veltram
