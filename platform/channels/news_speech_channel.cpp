#include "platform/channels/news_speech_channel.h"

namespace veltram::platform {

using engine::Value;

ChannelSpeechVoice::ChannelSpeechVoice(engine::BinaryMessenger& messenger)
    : m_channel(messenger, "veltram/news_speech") {}

Task<bool> ChannelSpeechVoice::speak(QString id, QString text, double rate) {
    Value arguments = Value::Map{{"id", std::move(id)}, {"text", std::move(text)}, {"rate", rate}};
    const Value answer = co_await m_channel.invokeMethod("speak", std::move(arguments));
    // Anything but false says that there is nothing to wait for.
    const bool* started = answer.getIf<bool>();
    co_return !started || *started;
}

Task<bool> ChannelSpeechVoice::finished(QString id) {
    const Value answer = co_await m_channel.invokeMethod("finished", std::move(id));
    co_return answer.as<bool>();
}

Task<> ChannelSpeechVoice::stop(QString id) {
    co_await m_channel.invokeMethod("stop", std::move(id));
}

} // namespace veltram::platform
