#include "platform/clock.h"

#include "platform/service.h"

namespace veltram::platform {
namespace {

class SystemClock final : public Clock {
public:
    Instant now() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return Instant(std::chrono::floor<Instant::Duration>(sinceEpoch));
    }

    Monotonic monotonic() const override { return std::chrono::steady_clock::now(); }
};

} // namespace

std::shared_ptr<Clock> Clock::createDefault() {
    return std::make_shared<SystemClock>();
}

Instant now() {
    return service<Clock>().now();
}

} // namespace veltram::platform
