#pragma once

#include "engine/channels/method_channel.h"
#include "platform/url_opener.h"

namespace veltram::platform {

/// The opener that `serveUrlOpener` offers at the other end of the messenger.
class ChannelUrlOpener final : public UrlOpener {
public:
    explicit ChannelUrlOpener(engine::BinaryMessenger& messenger);

    Task<bool> open(QUrl url) override;

private:
    engine::MethodChannel m_channel;
};

/// `opener` must live for as long as the messenger delivers calls.
void serveUrlOpener(engine::BinaryMessenger& messenger, UrlOpener& opener);

} // namespace veltram::platform
