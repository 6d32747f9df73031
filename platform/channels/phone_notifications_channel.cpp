#include "platform/channels/phone_notifications_channel.h"

namespace veltram::platform {

ChannelPhoneNotifications::ChannelPhoneNotifications(engine::BinaryMessenger& messenger)
    : m_newsPush(messenger, "veltram/news_push"), m_setup(messenger, "veltram/notification_setup"),
      m_reminders(messenger, "veltram/reminders") {}

Task<std::optional<QString>> ChannelPhoneNotifications::takeNewsId() {
    const engine::Value answer = co_await m_newsPush.invokeMethod("takeNewsId", {});
    const QString* id = answer.getIf<QString>();
    co_return id ? std::optional<QString>(*id) : std::nullopt;
}

Task<> ChannelPhoneNotifications::openSettings() {
    co_await m_setup.invokeMethod("openSettings", {});
}

Task<> ChannelPhoneNotifications::openDaySettings() {
    co_await m_reminders.invokeMethod("daySettings", {});
}

} // namespace veltram::platform
