#include "platform/channels/url_opener_channel.h"

namespace veltram::platform {
namespace {

using engine::MethodCall;
using engine::Value;

constexpr auto channelName = "veltram/url_opener";

Task<Value> answer(UrlOpener* opener, MethodCall call) {
    if (call.method != "open")
        throw MissingPluginError();
    co_return co_await opener->open(QUrl(call.arguments.as<QString>()));
}

} // namespace

ChannelUrlOpener::ChannelUrlOpener(engine::BinaryMessenger& messenger)
    : m_channel(messenger, channelName) {}

Task<bool> ChannelUrlOpener::open(QUrl url) {
    const Value opened = co_await m_channel.invokeMethod("open", url.toString(QUrl::FullyEncoded));
    co_return opened.as<bool>();
}

void serveUrlOpener(engine::BinaryMessenger& messenger, UrlOpener& opener) {
    engine::MethodChannel(messenger, channelName)
        .setMethodCallHandler(std::bind_front(answer, &opener));
}

} // namespace veltram::platform
