#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The page of personal sync.
void registerSync(ToolRegistry& tools);

} // namespace veltram
