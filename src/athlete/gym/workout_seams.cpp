/*
 * Answers with no body weight, whatever moment is asked for.
 */
#include "athlete/gym/workout_seams.h"

namespace veltram {

Task<std::optional<double>> measuredBodyWeightSeam(Instant /*at*/) {
    co_return std::nullopt;
}

} // namespace veltram
