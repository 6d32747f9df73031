#pragma once

#include "engine/runtime/task.h"
#include "platform/phone_notifications.h"
#include "platform/service.h"

#include <optional>

namespace veltram {

/// Finds out whether to offer switching notifications on. The desktop has none to offer.
class NotificationSetup {
public:
    Task<bool> shouldOffer() const { co_return false; }
    /// Why notifications cannot be had here, when a phone knows it.
    Task<std::optional<QString>> unavailableReason() const { co_return std::nullopt; }
    Task<> markShown() const { co_return; }
    /// The system's notification settings; fails where nobody serves them, as on the desktop.
    Task<> openSettings() const {
        const Task<> opening = platform::service<platform::PhoneNotifications>().openSettings();
        co_await opening;
    }
};

} // namespace veltram
