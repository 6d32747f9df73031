#pragma once

#include "routes/tool_registry.h"

namespace veltram {

/// The peptide calculator and its journal.
void registerMedications(ToolRegistry& tools);

} // namespace veltram
