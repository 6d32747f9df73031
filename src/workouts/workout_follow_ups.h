#pragma once

// What another feature does once a workout of its own programs is finished, when nothing of this
// run awaited that workout: the workouts know a program only by its id, and the feature that made
// the program claims its workouts by the id's prefix. The feature's registration adds its
// follow-up (`platform::service<FinishedWorkoutFollowUps>().add(...)`); tests install their own.

#include "data/json.h"
#include "engine/runtime/task.h"
#include "workouts/workout_models.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace veltram {

/// Runs after the workout `saved` was finished and its page closed, over `context`, given what
/// was kept beside the workout's draft when it started (`followUp`, none when nothing was). Never
/// fails.
using FinishedWorkoutFollowUp =
    std::function<Task<>(QWidget* context, WorkoutSession saved, std::optional<Json> followUp)>;

class FinishedWorkoutFollowUps {
public:
    static std::shared_ptr<FinishedWorkoutFollowUps> createDefault() {
        return std::make_shared<FinishedWorkoutFollowUps>();
    }

    /// Claims the workouts of the programs whose ids start with `programPrefix`; one added again
    /// for the same prefix takes the place of the one before.
    void add(QString programPrefix, FinishedWorkoutFollowUp followUp);
    /// The follow-up that claims the workouts of `programId`; empty when none does.
    FinishedWorkoutFollowUp of(const QString& programId) const;

private:
    std::vector<std::pair<QString, FinishedWorkoutFollowUp>> m_followUps;
};

} // namespace veltram
