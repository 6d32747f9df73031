#include "platform/channels/video_full_screen_channel.h"

namespace veltram::platform {

ChannelVideoFullScreen::ChannelVideoFullScreen(engine::BinaryMessenger& messenger)
    : m_channel(messenger, "veltram/video_fullscreen") {}

Task<> ChannelVideoFullScreen::set(bool on) {
    co_await m_channel.invokeMethod("set", on);
}

} // namespace veltram::platform
