#pragma once

#include "engine/channels/method_channel.h"
#include "host/voice.h"

#include <functional>
#include <memory>

namespace veltram::host {

/// Reads the application's texts aloud, one utterance at a time, on "veltram/news_speech".
/// The application learns that an utterance has ended by asking "finished" again and again.
class Speech {
public:
    /// Opens the voice, on the first "speak" that needs it; null when there is none.
    using VoiceOpener = std::function<std::unique_ptr<Voice>()>;

    explicit Speech(VoiceOpener openVoice) : m_openVoice(std::move(openVoice)) {}
    ~Speech();
    Q_DISABLE_COPY_MOVE(Speech)

    /// Answers one call; a failure is a PlatformError with the code alone, and an unknown method
    /// a MissingPluginError.
    engine::Value HandleCall(const engine::MethodCall& call);

private:
    engine::Value HandleSpeak(const engine::Value& argument);
    bool HandleFinished(const engine::Value& argument);
    bool OpenVoice();
    void StopCurrent();

    VoiceOpener m_openVoice;
    std::unique_ptr<Voice> m_voice;
    QString m_currentId;
};

/// The voice's setting for a rate of the application, which lies from 0.8 to 1.5.
int VoiceRate(double rate);

/// Serves the channel with a voice from `openVoice`, for as long as the messenger lives.
void InstallSpeechChannel(engine::BinaryMessenger& messenger, Speech::VoiceOpener openVoice);
void InstallSpeechChannel(engine::BinaryMessenger& messenger);

} // namespace veltram::host
