#include "platform/channels/share_channel.h"

namespace veltram::platform {
namespace {

using engine::MethodCall;
using engine::Value;

constexpr auto channelName = "veltram/share";

Value toValue(const QRect& rect) {
    return Value::Map{
        {"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

QRect rectOf(const Value& value) {
    return {value["x"].as<qint32>(), value["y"].as<qint32>(), value["width"].as<qint32>(),
            value["height"].as<qint32>()};
}

Value toValue(const ShareRequest& request) {
    Value::Map files;
    for (const auto& [name, content] : request.files)
        files.push_back({name, content});
    return Value::Map{{"text", request.text},
                      {"title", request.title},
                      {"files", std::move(files)},
                      {"anchor", request.anchor ? toValue(*request.anchor) : Value()}};
}

ShareRequest requestOf(const Value& value) {
    ShareRequest request{value["text"].as<QString>(), value["title"].as<QString>()};
    for (const auto& [name, content] : value["files"].as<Value::Map>())
        request.files.push_back({name.as<QString>(), content.as<QByteArray>()});
    if (const Value& anchor = value["anchor"]; !anchor.isNull())
        request.anchor = rectOf(anchor);
    return request;
}

Task<Value> answer(Share* facility, MethodCall call) {
    if (call.method != "share")
        throw MissingPluginError();
    const ShareResult result = co_await facility->share(requestOf(call.arguments));
    co_return static_cast<qint32>(result);
}

} // namespace

ChannelShare::ChannelShare(engine::BinaryMessenger& messenger)
    : m_channel(messenger, channelName) {}

Task<ShareResult> ChannelShare::share(ShareRequest request) {
    const Value result = co_await m_channel.invokeMethod("share", toValue(request));
    co_return static_cast<ShareResult>(result.as<qint32>());
}

void serveShare(engine::BinaryMessenger& messenger, Share& facility) {
    engine::MethodChannel(messenger, channelName)
        .setMethodCallHandler(std::bind_front(answer, &facility));
}

} // namespace veltram::platform
