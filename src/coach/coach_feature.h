#pragma once

#include "backend/app_backend.h"
#include "routes/tool_registry.h"
#include "workouts/workout_follow_ups.h"

namespace veltram {

/// The coach cabinet: installs the `CoachViews` that the profile's card opens it through, and
/// claims the workouts of the rooms' tasks once they are finished. It has no tool of its own, since
/// every opening needs the account it is bound to.
void registerCoach(ToolRegistry& tools);

/// What follows a finished workout of a coach's task ("coach-" programs) when no plan of this run
/// awaited it (it was resumed after a restart, or opened from elsewhere): asks to mark the task
/// done for `backend`'s account and sends the mark to the room, given the follow-up that the plan
/// kept beside the workout's draft. Without one, or when the room, the task, the account or the
/// record scope are no longer those of the start, nothing is sent and a snack bar says what to
/// check. `registerCoach` adds the one of the application's client.
FinishedWorkoutFollowUp coachWorkoutFollowUp(AppBackend& backend);

} // namespace veltram
