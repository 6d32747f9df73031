#pragma once

#include "engine/runtime/task.h"
#include "routes/tool_registry.h"

#include <optional>

class QWidget;

namespace veltram {

/// The dialog "С чего начать" on the root navigator of `context`, with a row for every
/// registered start-guide entry: the chosen tool, or none when it was closed without a choice.
Task<std::optional<Tool>> showStartGuide(const QWidget* context);

} // namespace veltram
