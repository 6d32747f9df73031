#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The coach cabinet.
void registerCoach(ToolRegistry& tools);

} // namespace veltram
