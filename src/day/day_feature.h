#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The day's page, the calendar and the goals.
void registerDay(ToolRegistry& tools);

} // namespace veltram
