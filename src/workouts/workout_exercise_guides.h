#pragma once

// The constant guide tables, one per group of exercises, keyed by the exact preset name.

#include "workouts/workout_exercise_guide.h"

namespace veltram::guides {

using GuideTable = QList<std::pair<QString, ExerciseGuide>>;

/// Pushing movements and arm extensions.
GuideTable upperBody();
GuideTable legsAndHips();
/// Back, pulling movements and arm curls.
GuideTable pulls();
GuideTable trunk();

} // namespace veltram::guides
