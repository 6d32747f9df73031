#pragma once

// The line under an exercise of the open workout: what was done with it last time and, when that
// leaves no doubt, what to aim for today.

#include "workouts/workout_models.h"

namespace veltram {

struct WorkoutNextHint {
    /// "80 кг × 10/10/8", "подходов: 7 · первый — …", "только разминка".
    QString lastTime;
    /// The same plan, or one repetition more in the first working set.
    std::optional<QString> suggestion;
};

/// The hint for today's `exercise` from `previous`, the exercise of the same key in the most
/// recent earlier finished workout; none when the keys differ or nothing was done last time.
/// `holdBack` asks for no suggestion; `fromPlan` is whether the workout comes from a program day.
std::optional<WorkoutNextHint> workoutNextHint(const WorkoutExercise& exercise, bool holdBack,
                                               bool fromPlan, const WorkoutExercise& previous);

} // namespace veltram
