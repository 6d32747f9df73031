#pragma once

#include "backend/app_backend.h"
#include "routes/tool_registry.h"

#include <memory>

namespace veltram {

/// The coach cabinet: installs the `CoachViews` that the profile's card opens it through. It has
/// no tool of its own, since every opening needs the account it is bound to.
void registerCoach(ToolRegistry& tools);

class CoachViews;

/// The cabinet's `CoachViews`, completing the tasks of workouts finished later for `backend`'s
/// account; `registerCoach` installs the one of the application's client.
std::shared_ptr<CoachViews> makeCoachViews(AppBackend& backend);

} // namespace veltram
