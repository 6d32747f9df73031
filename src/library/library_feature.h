#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The library section in the start guide.
void registerLibrary(ToolRegistry& tools);

} // namespace veltram
