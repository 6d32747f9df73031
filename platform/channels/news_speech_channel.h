#pragma once

#include "engine/channels/method_channel.h"
#include "platform/speech_voice.h"

namespace veltram::platform {

/// The program's voice, on the other end of the messenger; the program serves it itself.
class ChannelSpeechVoice final : public SpeechVoice {
public:
    explicit ChannelSpeechVoice(engine::BinaryMessenger& messenger);

    Task<bool> speak(QString id, QString text, double rate) override;
    Task<bool> finished(QString id) override;
    Task<> stop(QString id) override;

private:
    engine::MethodChannel m_channel;
};

} // namespace veltram::platform
