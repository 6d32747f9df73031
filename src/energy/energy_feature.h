#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The nutrition calculator and the energy diary of the day.
void registerEnergy(ToolRegistry& tools);

} // namespace veltram
