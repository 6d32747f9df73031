#include "host/speech_channel.h"

#include "host/system.h"

namespace veltram::host {
namespace {

constexpr qsizetype longestText = 4096; // bytes of UTF-8

[[noreturn]] void fail(const char* code) {
    throw PlatformError(QString::fromLatin1(code), QString());
}

} // namespace

Speech::~Speech() {
    StopCurrent();
}

engine::Value Speech::HandleCall(const engine::MethodCall& call) {
    if (call.arguments.isNull())
        fail("invalid");
    if (call.method == "speak")
        return HandleSpeak(call.arguments);
    if (call.method == "stop") {
        if (const auto* id = call.arguments.getIf<QString>(); id && *id == m_currentId)
            StopCurrent();
        return {};
    }
    if (call.method == "finished")
        return HandleFinished(call.arguments);
    throw MissingPluginError();
}

engine::Value Speech::HandleSpeak(const engine::Value& argument) {
    // A key of another type counts as missing; so does an integer rate.
    const auto* id = argument["id"].getIf<QString>();
    const auto* text = argument["text"].getIf<QString>();
    const auto* rate = argument["rate"].getIf<double>();
    if (!argument.getIf<engine::Value::Map>() || !id || id->isEmpty() || !text || !rate)
        fail("invalid");
    // The codec has refused text that is not UTF-8 already.
    const qsizetype bytes = text->toUtf8().size();
    if (bytes == 0 || bytes > longestText || !(*rate >= 0.8 && *rate <= 1.5))
        fail("invalid");

    // Before anything else can fail, so that a failed call leaves nothing speaking.
    StopCurrent();
    if (!m_voice && !OpenVoice())
        fail("no_voice");
    if (!m_voice->SetRate(VoiceRate(*rate)))
        fail("speech");
    if (!m_voice->Speak(text->toStdU16String()))
        fail("speech");
    m_currentId = *id;
    return false;
}

bool Speech::HandleFinished(const engine::Value& argument) {
    const auto* id = argument.getIf<QString>();
    if (!id || *id != m_currentId || !m_voice)
        return true;
    const std::optional<Voice::Status> status = m_voice->GetStatus();
    if (!status || status->failed) {
        StopCurrent();
        fail("speech");
    }
    if (status->done)
        m_currentId.clear();
    return status->done;
}

bool Speech::OpenVoice() {
    m_voice = m_openVoice();
    return m_voice != nullptr;
}

void Speech::StopCurrent() {
    if (m_voice && !m_currentId.isEmpty())
        m_voice->Silence();
    m_currentId.clear();
}

int VoiceRate(double rate) {
    if (rate < 1.0)
        return -2;
    if (rate == 1.0)
        return 0;
    return rate < 1.5 ? 2 : 4;
}

void InstallSpeechChannel(engine::BinaryMessenger& messenger, Speech::VoiceOpener openVoice) {
    // The handler shares the object, which lives as long as the handler does.
    engine::MethodChannel(messenger, "veltram/news_speech")
        .setMethodCallHandler(
            [speech = std::make_shared<Speech>(std::move(openVoice))](
                const engine::MethodCall& call) { return speech->HandleCall(call); });
}

void InstallSpeechChannel(engine::BinaryMessenger& messenger) {
    InstallSpeechChannel(messenger, OpenRussianVoice);
}

} // namespace veltram::host
