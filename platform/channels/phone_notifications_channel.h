#pragma once

#include "engine/channels/method_channel.h"
#include "platform/phone_notifications.h"

namespace veltram::platform {

/// "veltram/news_push" and "veltram/notification_setup", which only a phone's program answers.
class ChannelPhoneNotifications final : public PhoneNotifications {
public:
    explicit ChannelPhoneNotifications(engine::BinaryMessenger& messenger);

    Task<std::optional<QString>> takeNewsId() override;
    Task<> openSettings() override;

private:
    engine::MethodChannel m_newsPush;
    engine::MethodChannel m_setup;
};

} // namespace veltram::platform
