#pragma once

#include "platform/instant.h"

#include <chrono>
#include <memory>

namespace veltram::platform {

class Clock {
public:
    using Monotonic = std::chrono::steady_clock::time_point;

    static std::shared_ptr<Clock> createDefault();
    virtual ~Clock() = default;

    /// The wall clock. It jumps when the system's time is set.
    virtual Instant now() const = 0;
    /// Never jumps: what durations are measured with.
    virtual Monotonic monotonic() const = 0;
};

/// The wall time of the installed clock, for use on the UI thread.
Instant now();

} // namespace veltram::platform
