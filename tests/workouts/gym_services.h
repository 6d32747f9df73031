#pragma once

#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/live_workout.h"

namespace veltram::test {

/// What a live workout stands on in a test: its folders, scope, clock, store and journal, and a
/// live workout over them whose haptic impacts are written down.
struct GymServices {
    GymServices() {
        live.haptics = [this](int strength) -> Task<> {
            impacts.push_back(strength);
            co_return;
        };
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    ScopedFakeSecureStore store;
    platform::ScopedService<WorkoutJournal> journal;
    LiveWorkout live{*journal};
    std::vector<int> impacts;
};

} // namespace veltram::test
