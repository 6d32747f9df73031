#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The library section in the start guide, and the states of its reading places and videos that
/// sync carries.
void registerLibrary(ToolRegistry& tools);

} // namespace veltram
