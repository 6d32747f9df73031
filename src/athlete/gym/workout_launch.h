#pragma once

#include "engine/runtime/task.h"
#include "training/workout_journal.h"

class QWidget;

namespace veltram {

struct WorkoutLaunchOptions {
    /// Opens nothing unless the stored draft is the given workout.
    bool resumeOnly = false;
};

/// The one way into recording a workout: opens the editor of `workout` on the nearest navigator of
/// `context` and finishes when it has closed. Until the editor exists its page only names the
/// workout.
Task<> openWorkoutEditor(const QWidget* context, WorkoutSession workout,
                         WorkoutLaunchOptions options,
                         WorkoutJournal& journal = platform::service<WorkoutJournal>());

} // namespace veltram
