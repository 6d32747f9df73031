#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The profile section in the start guide.
void registerProfile(ToolRegistry& tools);

} // namespace veltram
