#pragma once

#include "workouts/live_workout.h"
#include "workouts/workout_editor_screen.h"

namespace veltram {

/// The editor as a page of its own over `navigator`; it closes with the saved workout.
engine::TypedRoute<WorkoutSession> pushWorkoutEditor(engine::Navigator& navigator,
                                                     WorkoutEditorOptions options);

/// The one way into recording a workout: opens the stored draft, or `session` when there is none,
/// in the workout editor, and after a finish marks the program day and shows the workout. Failures
/// to read the draft or to store the new one reach the caller.
Task<> openWorkoutEditor(QWidget* context, WorkoutSession session, WorkoutLaunch launch = {},
                         WorkoutJournal& journal = platform::service<WorkoutJournal>());

} // namespace veltram
