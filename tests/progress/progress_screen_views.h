#pragma once

#include "platform/service.h"
#include "progress/progress_feature.h"
#include "workouts/workouts_feature.h"

namespace veltram::test {

/// The views a test of the statistics screens or the journal installs: the journal opens the
/// statistics screens, and they the workouts' pieces, through them.
struct ProgressScreenViews {
    // Provided, so that a test may hold it const.
    ProgressScreenViews() {}

    platform::ScopedService<WorkoutViews, WorkoutWidgets> workouts;
    platform::ScopedService<ProgressViews, ProgressWidgets> progress;
};

} // namespace veltram::test
