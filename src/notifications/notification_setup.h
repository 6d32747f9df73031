#pragma once

#include "engine/runtime/task.h"

namespace veltram {

/// Finds out whether to offer switching notifications on. The desktop has none to offer.
class NotificationSetup {
public:
    Task<bool> shouldOffer() const { co_return false; }
};

} // namespace veltram
