#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The programs page with its card and link, and the page of what works without the internet.
void registerPrograms(ToolRegistry& tools);

} // namespace veltram
