#pragma once

#include "engine/runtime/task.h"

#include <functional>

class QWidget;

namespace veltram {

/// Asks the user to allow notifications, with a button that runs `openSettings`. True once the
/// settings were opened and the dialog closed itself; false for "Позже" or a dismissal. A failed
/// opening keeps the dialog open with its failure line, for another try.
Task<bool> offerReminderSettings(const QWidget* context, std::function<Task<>()> openSettings);

} // namespace veltram
