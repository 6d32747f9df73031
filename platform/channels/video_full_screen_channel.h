#pragma once

#include "engine/channels/method_channel.h"
#include "platform/video_full_screen.h"

namespace veltram::platform {

/// The program's main window, on the other end of the messenger, which serves it itself.
class ChannelVideoFullScreen final : public VideoFullScreen {
public:
    explicit ChannelVideoFullScreen(engine::BinaryMessenger& messenger);

    Task<> set(bool on) override;

private:
    engine::MethodChannel m_channel;
};

} // namespace veltram::platform
