#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The measurement journal and body analytics.
void registerBody(ToolRegistry& tools);

} // namespace veltram
