#pragma once

#include "platform/clock.h"
#include "platform/timers.h"

#include <chrono>
#include <functional>

namespace veltram {

/// Calls back about once a displayed frame with the time since it was last started, measured on
/// the clock's monotonic time: a late or skipped frame never slows what it reports. The frames
/// come from the installed `platform::Timers`, so nothing is left running once it is stopped or
/// gone.
class FrameTicker {
public:
    using Elapsed = std::chrono::microseconds;

    static constexpr std::chrono::milliseconds frameInterval{16};

    explicit FrameTicker(std::function<void(Elapsed sinceStart)> onTick);
    Q_DISABLE_COPY_MOVE(FrameTicker)

    /// Starts counting from zero again; the first call comes with the next frame.
    void start();
    void stop();
    bool isActive() const { return m_active; }

private:
    void frame();

    std::function<void(Elapsed)> m_onTick;
    platform::SingleShotTimer m_timer;
    platform::Clock::Monotonic m_started;
    bool m_active = false;
};

} // namespace veltram
