#include "gym/frame_ticker.h"

#include "platform/service.h"

namespace veltram {

FrameTicker::FrameTicker(std::function<void(Elapsed)> onTick)
    : m_onTick(std::move(onTick)), m_timer([this] { frame(); }) {}

void FrameTicker::start() {
    m_active = true;
    m_started = platform::service<platform::Clock>().monotonic();
    m_timer.start(frameInterval);
}

void FrameTicker::stop() {
    m_active = false;
    m_timer.stop();
}

void FrameTicker::frame() {
    const auto since = platform::service<platform::Clock>().monotonic() - m_started;
    // Asked for before the call, which may stop the ticker.
    m_timer.start(frameInterval);
    m_onTick(std::chrono::duration_cast<Elapsed>(since));
}

} // namespace veltram
