#include "workouts/muscle_figure_load.h"

namespace veltram {

MuscleFigureOptions muscleFigureLoad(const MuscleSummary& summary) {
    MuscleFigureOptions options;
    for (int group = 0; group < 15; ++group)
        options.values[std::size_t(group)] = summary.sets(MuscleGroup(group));
    options.shoulders = MuscleFigureShoulders{.front = summary.shoulderProjectionSets(true),
                                              .back = summary.shoulderProjectionSets(false)};
    return options;
}

} // namespace veltram
