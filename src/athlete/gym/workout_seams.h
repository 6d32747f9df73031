#pragma once

// What the workout editor takes from journals that are not kept yet. The body weight comes from
// the body measurements once that journal lands; until then nothing is measured, and the athlete
// enters the weight in the set.

#include "engine/runtime/task.h"
#include "platform/clock.h"

#include <optional>

namespace veltram {

/// The body weight measured on or before the day of `at`.
Task<std::optional<double>> measuredBodyWeightSeam(Instant at);

} // namespace veltram
