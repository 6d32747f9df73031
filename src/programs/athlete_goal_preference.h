#pragma once

// The athlete's chosen goal, kept per account and shared with the nutrition screen.

#include "engine/runtime/task.h"
#include "programs/training_program.h"

#include <optional>

namespace veltram {

/// Holds nothing itself: every value reads and writes the same record of the current scope.
class AthleteGoalPreference {
public:
    /// The record's name before the scope is applied.
    static constexpr auto key = "veltram.athlete.goal.v1";

    /// None when nothing is stored or the stored text names no goal.
    Task<std::optional<TrainingGoal>> read() const;
    Task<> write(TrainingGoal goal) const;
};

} // namespace veltram
