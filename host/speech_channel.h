#pragma once

#include "engine/channels/method_channel.h"
#include "host/voice.h"
#include "host/voice_thread.h"

#include <functional>
#include <memory>

namespace veltram::host {

/// Reads the application's texts aloud, one utterance at a time, on "veltram/news_speech".
/// The application learns that an utterance has ended by asking "finished" again and again.
/// The voice lives on a thread of its own; a call that needs it answers once the voice has.
class Speech {
public:
    /// Opens the voice, on the voice's thread, for the first "speak" that needs it; null when
    /// there is none.
    using VoiceOpener = VoiceThread::VoiceOpener;

    explicit Speech(VoiceOpener openVoice) : m_voice(std::move(openVoice)) {}
    ~Speech();
    Q_DISABLE_COPY_MOVE(Speech)

    /// Answers one call, holding `speech` until then; a failure is a PlatformError with the code
    /// alone, and an unknown method a MissingPluginError.
    static engine::Task<engine::Value> HandleCall(std::shared_ptr<Speech> speech,
                                                  engine::MethodCall call);

private:
    engine::Task<engine::Value> HandleSpeak(engine::Value argument);
    engine::Task<bool> HandleFinished(QString id);
    /// Forgets the current utterance; finishes once the voice has silenced it.
    engine::Task<> StopCurrent();

    VoiceThread m_voice;
    QString m_currentId;
};

/// The voice's setting for a rate of the application, which lies from 0.8 to 1.5.
int VoiceRate(double rate);

/// Serves the channel with a voice from `openVoice`, for as long as the messenger lives.
void InstallSpeechChannel(engine::BinaryMessenger& messenger, Speech::VoiceOpener openVoice);
void InstallSpeechChannel(engine::BinaryMessenger& messenger);

} // namespace veltram::host
