#pragma once

// What the built-in template a workout was started from tells the gym's adaptations of it.

#include "workouts/workout_adaptation.h"

namespace veltram {

/// The rests of the source day's prescriptions and the template's group and region; empty when
/// the workout comes from no built-in template.
WorkoutTemplateFacts workoutTemplateFacts(const WorkoutSession& workout);

} // namespace veltram
