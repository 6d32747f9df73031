#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The recovery journal and the athlete's PDF report.
void registerRecovery(ToolRegistry& tools);

} // namespace veltram
