#pragma once

#include "engine/channels/method_channel.h"
#include "platform/share.h"

namespace veltram::platform {

/// The share facility that `serveShare` offers at the other end of the messenger.
class ChannelShare final : public Share {
public:
    explicit ChannelShare(engine::BinaryMessenger& messenger);

    Task<ShareResult> share(ShareRequest request) override;

private:
    engine::MethodChannel m_channel;
};

/// `facility` must live for as long as the messenger delivers calls.
void serveShare(engine::BinaryMessenger& messenger, Share& facility);

} // namespace veltram::platform
