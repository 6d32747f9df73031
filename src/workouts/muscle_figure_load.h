#pragma once

// What the front and back muscle figures show, apart from the widget that draws them, so that a
// screen of another feature can say it and ask `WorkoutViews` for the figures.

#include "workouts/workout_muscles.h"

#include <array>
#include <functional>
#include <optional>

namespace veltram {

/// The shoulders' value on each figure.
struct MuscleFigureShoulders {
    double front = 0;
    double back = 0;
};

struct MuscleFigureOptions {
    bool female = false;
    std::array<double, 15> values{};
    /// The shoulders' value on each figure, in place of the one in `values`.
    std::optional<MuscleFigureShoulders> shoulders;
    std::optional<MuscleGroup> selected;
    std::function<void(MuscleGroup)> onSelect;
    /// Only the selected group's regions are filled.
    bool onlySelected = false;
};

/// The sets per group of a summary, with the shoulder sets projected on each figure.
MuscleFigureOptions muscleFigureLoad(const MuscleSummary& summary);

} // namespace veltram
