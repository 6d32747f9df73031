#pragma once

#include "engine/runtime/task.h"

#include <QString>

#include <optional>

namespace veltram::platform {

/// The phone's notifications: the publication a tapped notification opens, the system's
/// notification settings and its settings of calendar reminders. A desktop program serves none,
/// and every call fails with a MissingPluginError.
class PhoneNotifications {
public:
    virtual ~PhoneNotifications() = default;

    virtual Task<std::optional<QString>> takeNewsId() = 0;
    virtual Task<> openSettings() = 0;
    virtual Task<> openDaySettings() = 0;
};

} // namespace veltram::platform
