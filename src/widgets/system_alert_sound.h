#pragma once

#include "platform/alert_sound.h"

namespace veltram {

/// The desktop's bell: the system's alert sound on Windows, the display's bell under X11.
class SystemAlertSound final : public platform::AlertSound {
public:
    Task<> play() override;
};

} // namespace veltram
