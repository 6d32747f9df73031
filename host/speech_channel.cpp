#include "host/speech_channel.h"

#include "host/system.h"

#include <tuple>

namespace veltram::host {
namespace {

constexpr qsizetype longestText = 4096; // bytes of UTF-8

[[noreturn]] void fail(const char* code) {
    throw PlatformError(QString::fromLatin1(code), QString());
}

} // namespace

Speech::~Speech() {
    // Nobody waits for this one: the voice's thread goes on to close the voice after it.
    std::ignore = StopCurrent();
}

engine::Task<engine::Value> Speech::HandleCall(std::shared_ptr<Speech> speech,
                                               engine::MethodCall call) {
    if (call.arguments.isNull())
        fail("invalid");
    if (call.method == "speak")
        co_return co_await speech->HandleSpeak(std::move(call.arguments));
    if (call.method == "stop") {
        if (const auto* id = call.arguments.getIf<QString>(); id && *id == speech->m_currentId)
            co_await speech->StopCurrent();
        co_return engine::Value();
    }
    if (call.method == "finished") {
        const auto* id = call.arguments.getIf<QString>();
        if (!id)
            co_return true;
        co_return co_await speech->HandleFinished(*id);
    }
    throw MissingPluginError();
}

engine::Task<engine::Value> Speech::HandleSpeak(engine::Value argument) {
    // A key of another type counts as missing; so does an integer rate.
    const auto* idArgument = argument["id"].getIf<QString>();
    const auto* text = argument["text"].getIf<QString>();
    const auto* rate = argument["rate"].getIf<double>();
    if (!argument.getIf<engine::Value::Map>() || !idArgument || idArgument->isEmpty() || !text
        || !rate)
        fail("invalid");
    // The codec has refused text that is not UTF-8 already.
    const qsizetype bytes = text->toUtf8().size();
    if (bytes == 0 || bytes > longestText || !(*rate >= 0.8 && *rate <= 1.5))
        fail("invalid");
    const QString id = *idArgument;

    // Before anything else can fail, so that a failed call leaves nothing speaking. The id is
    // current from here on, so that a stop or a newer utterance that comes while the voice is
    // still opening keeps this one from starting.
    std::ignore = StopCurrent();
    m_currentId = id;
    const bool opened = co_await m_voice.open();
    if (m_currentId != id)
        co_return true;
    if (!opened) {
        m_currentId.clear();
        fail("no_voice");
    }
    const bool started = co_await m_voice.speak(VoiceRate(*rate), text->toStdU16String());
    if (m_currentId != id)
        co_return true;
    if (!started) {
        m_currentId.clear();
        fail("speech");
    }
    co_return false;
}

engine::Task<bool> Speech::HandleFinished(QString id) {
    if (id != m_currentId)
        co_return true;
    const std::optional<Voice::Status> status = co_await m_voice.status();
    if (id != m_currentId)
        co_return true;
    if (!status || status->failed) {
        co_await StopCurrent();
        fail("speech");
    }
    if (status->done)
        m_currentId.clear();
    co_return status->done;
}

engine::Task<> Speech::StopCurrent() {
    if (!std::exchange(m_currentId, QString()).isEmpty())
        co_await m_voice.silence();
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
            [speech = std::make_shared<Speech>(std::move(openVoice))](engine::MethodCall call) {
                // Each call holds the object for as long as it waits on the voice.
                return Speech::HandleCall(speech, std::move(call));
            });
}

void InstallSpeechChannel(engine::BinaryMessenger& messenger) {
    InstallSpeechChannel(messenger, OpenRussianVoice);
}

} // namespace veltram::host
