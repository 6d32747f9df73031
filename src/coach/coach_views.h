#pragma once

// What the coach cabinet offers other features: the profile's card opens the cabinet through it,
// and the workout launch completes a coach's task through it.
// The cabinet's views install the application's implementation (`registerCoach`); another feature
// reaches it as `platform::service<CoachViews>()`, without linking those views.

#include "coach/coach_api.h"
#include "workouts/workout_models.h"

class QWidget;

namespace veltram {

class CoachViews {
public:
    virtual ~CoachViews() = default;

    /// Pushes the cabinet for `api`'s account on the navigator of `context`.
    virtual void openCabinet(const QWidget* context, CoachApi api) = 0;

    /// After a workout of a coach's task ("coach-" programs) was finished and its page closed, when
    /// no plan of this run awaited it (it was resumed after a restart, or opened from elsewhere):
    /// asks to mark the task done and sends the mark to the room, given the `followUp` that the
    /// plan kept beside the workout's draft. Without one, or when the room, the task, the account
    /// or the record scope are no longer those of the start, nothing is sent and a snack bar
    /// says what to check. Never fails.
    virtual Task<> completeWorkout(QWidget* context, WorkoutSession saved,
                                   std::optional<Json> followUp) = 0;
};

} // namespace veltram
