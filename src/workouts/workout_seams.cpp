#include "workouts/workout_seams.h"

#include "body/measurement_journal.h"
#include "platform/service.h"

namespace veltram {

Task<std::optional<double>> measuredBodyWeightSeam(Instant at) {
    co_return co_await platform::service<MeasurementJournal>().weightOn(at);
}

} // namespace veltram
