/*
 * Wraps the installed timer service in a callable that looks the service up at each start, not
 * when it is made.
 */
#include "data/start_timer.h"

#include "platform/service.h"
#include "platform/timers.h"

namespace veltram {

StartTimer platformTimer() {
    return [](std::chrono::milliseconds delay, std::function<void()> fire) {
        return platform::service<platform::Timers>().start(delay, std::move(fire));
    };
}

} // namespace veltram
