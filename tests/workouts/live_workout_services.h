#pragma once

#include "engine/runtime/async.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/live_workout.h"

namespace veltram::test {

/// What a live workout stands on in a test: its folders, scope, clock, store and journal, and a
/// live workout over them whose haptic impacts are written down.
struct LiveWorkoutServices {
    LiveWorkoutServices() {
        live.haptics = [this](int strength) -> Task<> {
            impacts.push_back(strength);
            co_return;
        };
    }
    /// What the test left under way, such as a draft the editor was still writing and the
    /// journal operations queued behind it, ends while the folder and the services are there: a
    /// write that came after would make the folder again.
    ~LiveWorkoutServices() { engine::settleQueuedWork(); }
    Q_DISABLE_COPY_MOVE(LiveWorkoutServices)

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    ScopedFakeSecureStore store;
    platform::ScopedService<WorkoutJournal> journal;
    LiveWorkout live{*journal};
    std::vector<int> impacts;
};

} // namespace veltram::test
