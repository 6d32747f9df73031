#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The coach cabinet: installs the `CoachViews` that the profile's card opens it through. It has
/// no tool of its own, since every opening needs the account it is bound to.
void registerCoach(ToolRegistry& tools);

} // namespace veltram
