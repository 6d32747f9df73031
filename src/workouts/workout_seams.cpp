#include "workouts/workout_seams.h"

#include "body/measurement_journal.h"

namespace veltram {

Task<std::optional<double>> measuredBodyWeightSeam(Instant at) {
    co_return co_await MeasurementJournal().weightOn(at);
}

} // namespace veltram
