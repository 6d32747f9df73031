/*
 * Binds the platform interfaces to their desktop implementations. Most are channel objects built
 * on the one messenger passed in; the clipboard takes none and works through Qt in this process.
 * On Windows the text scale joins them, and its factor stays 1 until the program's answer arrives.
 */
#include "platform/desktop/platform_services.h"

#include "platform/channels/news_speech_channel.h"
#include "platform/channels/phone_notifications_channel.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/channels/share_channel.h"
#include "platform/channels/url_opener_channel.h"
#include "platform/channels/video_full_screen_channel.h"
#include "platform/channels/web_view_channel.h"
#include "platform/desktop/qt_clipboard.h"
#include "platform/desktop/system_text_scale.h"
#include "platform/service.h"

namespace veltram::platform {

void installPlatformServices(engine::BinaryMessenger& messenger) {
    // The interface is named explicitly because `make_shared` yields the implementing class, and
    // the service is to be installed under the interface.
    installService<SecureStore>(std::make_shared<ChannelSecureStore>(messenger));
    installService<Share>(std::make_shared<ChannelShare>(messenger));
    installService<UrlOpener>(std::make_shared<ChannelUrlOpener>(messenger));
    installService<SpeechVoice>(std::make_shared<ChannelSpeechVoice>(messenger));
    installService<VideoFullScreen>(std::make_shared<ChannelVideoFullScreen>(messenger));
    installService<WebPages>(std::make_shared<ChannelWebPages>(messenger));
    installService<Clipboard>(std::make_shared<QtClipboard>());
    installService<PhoneNotifications>(std::make_shared<ChannelPhoneNotifications>(messenger));
#if defined(Q_OS_WIN)
    // The program reads the system's text size; on Linux the application asks GNOME itself.
    installService<SystemTextScale>(channelTextScale(messenger));
#endif
}

} // namespace veltram::platform
