#pragma once

#include "engine/channels/method_channel.h"
#include "platform/secure_store.h"

namespace veltram::platform {

/// The store that `serveSecureStore` offers at the other end of the messenger.
class ChannelSecureStore final : public SecureStore {
public:
    explicit ChannelSecureStore(engine::BinaryMessenger& messenger);

    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> remove(QString key) override;
    Task<> rename(QString key, QString target) override;
    Task<Listing> list(QString prefix) override;

private:
    engine::MethodChannel m_channel;
};

/// `store` must live for as long as the messenger delivers calls.
void serveSecureStore(engine::BinaryMessenger& messenger, SecureStore& store);

} // namespace veltram::platform
