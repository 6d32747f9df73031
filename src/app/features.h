#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// Registers the tools of every feature, in the order their cards and rows appear among equals.
void registerFeatures(ToolRegistry& tools);

} // namespace veltram
