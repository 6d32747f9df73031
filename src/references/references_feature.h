#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The anti-doping reference and the laboratory check lists.
void registerReferences(ToolRegistry& tools);

} // namespace veltram
