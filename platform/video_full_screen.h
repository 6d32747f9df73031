#pragma once

#include "engine/runtime/task.h"

namespace veltram::platform {

/// The application's window, which a video can have to itself.
class VideoFullScreen {
public:
    virtual ~VideoFullScreen() = default;

    /// Covers the whole monitor with the window, without its frame, or gives the window its
    /// frame and place back. Fails with a PlatformError when the window is not in that state
    /// afterwards.
    virtual Task<> set(bool on) = 0;
};

} // namespace veltram::platform
