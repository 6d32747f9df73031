#pragma once

// How the journal's statistics screens are opened: what a caller gives the detail page, the
// exercise charts and the muscle map through `ProgressViews`. The pages open nothing of the
// workouts' screens themselves: the caller hands them the editor of a finished workout.

#include "engine/runtime/task.h"
#include "workouts/workout_models.h"
#include "workouts/workout_muscle_group.h"

#include <functional>
#include <optional>

class QWidget;

namespace veltram {

/// Opens the editor of a finished workout over `context`, saving where the caller keeps its
/// workouts; the stored workout, or none when it was left otherwise.
using FinishedWorkoutEditor = std::function<Task<std::optional<WorkoutSession>>(
    const QWidget* context, WorkoutSession workout, QList<WorkoutSession> history,
    bool partialHistory)>;

struct WorkoutDetailOptions {
    WorkoutSession workout;
    /// The finished workouts the caller knows, for the records and the comparisons.
    QList<WorkoutSession> history;
    /// Offers "Повторить тренировку", which calls it and closes the page with the workout.
    std::function<void(const WorkoutSession&)> onRepeat;
    /// Without it the workout cannot be edited.
    FinishedWorkoutEditor edit;
    /// Told of the saved workout after an edit.
    std::function<void(const WorkoutSession&)> onChanged;
    bool partialHistory = false;
};

struct WorkoutStatsOptions {
    /// The finished workouts the caller holds, in any order.
    QList<WorkoutSession> workouts;
    /// Handed to the workout pages opened from the chart, where it allows editing.
    FinishedWorkoutEditor edit;
    /// The `WorkoutExercise::key` of the exercise to show first.
    std::optional<QString> exerciseKey;
    /// Some stored workouts could not be read.
    bool partialHistory = false;
};

struct WorkoutMuscleOptions {
    QList<WorkoutSession> sessions;
    /// Opens the program for the group and, once it has closed, gives the journal read again.
    std::function<Task<QList<WorkoutSession>>(QWidget* page, MuscleGroup group)> onOpenGroup;
    std::function<Task<QList<WorkoutSession>>(QWidget* page, MuscleFocus region)> onOpenRegion;
    std::function<void()> onBack;
};

} // namespace veltram
