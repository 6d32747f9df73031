#pragma once

#include <chrono>
#include <functional>

namespace veltram {

/// Runs `fire` once after `delay`; the function returned cancels it. Whatever waits for a timer
/// takes one of these, so that its tests can fire it by hand.
using StartTimer = std::function<std::function<void()>(std::chrono::milliseconds delay,
                                                       std::function<void()> fire)>;

/// The timers of the installed `platform::Timers`: the event loop's, unless a test put its own
/// in.
StartTimer platformTimer();

} // namespace veltram
