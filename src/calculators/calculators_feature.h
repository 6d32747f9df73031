#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The calculators section in the start guide, and its tools.
void registerCalculators(ToolRegistry& tools);

} // namespace veltram
