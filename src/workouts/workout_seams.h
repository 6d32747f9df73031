#pragma once

// What the workout editor reads of the body measurements: only the body weight, until the
// measurements screen writes the rest.

#include "engine/runtime/task.h"
#include "platform/clock.h"

#include <optional>

namespace veltram {

/// The body weight measured on or before the day of `at`.
Task<std::optional<double>> measuredBodyWeightSeam(Instant at);

} // namespace veltram
