#pragma once

#include "engine/channels/method_channel.h"
#include "platform/phone_notifications.h"

namespace veltram::platform {

/// "veltram/news_push", "veltram/notification_setup" and "veltram/reminders", which only a phone's
/// program answers.
class ChannelPhoneNotifications final : public PhoneNotifications {
public:
    explicit ChannelPhoneNotifications(engine::BinaryMessenger& messenger);

    Task<std::optional<QString>> takeNewsId() override;
    Task<> openSettings() override;
    Task<> openDaySettings() override;

private:
    engine::MethodChannel m_newsPush;
    engine::MethodChannel m_setup;
    engine::MethodChannel m_reminders;
};

} // namespace veltram::platform
