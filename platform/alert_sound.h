#pragma once

#include "engine/runtime/task.h"

#include <memory>

namespace veltram::platform {

/// The system's alert sound, the short signal it plays for a notice.
class AlertSound {
public:
    /// Until the entry installs the desktop's, there is none: `play` fails with a
    /// MissingPluginError.
    static std::shared_ptr<AlertSound> createDefault();
    virtual ~AlertSound() = default;

    /// Plays the sound once and finishes when the system has taken it; a PlatformError when it
    /// refuses.
    virtual Task<> play() = 0;
};

} // namespace veltram::platform
