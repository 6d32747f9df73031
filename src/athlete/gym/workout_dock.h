#pragma once

#include "athlete/gym/live_workout.h"

namespace veltram {

/// The bar under the sections that leads back to a running workout; empty while there is no draft.
class WorkoutDock : public QWidget {
public:
    WorkoutDock(LiveWorkout& /*live*/, std::function<void()> /*onResume*/) {
        setObjectName("workoutDock");
        hide();
    }

    void setInUseful(bool /*inUseful*/) {}
};

} // namespace veltram
