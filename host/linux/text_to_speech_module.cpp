// The desktop's voices through QtTextToSpeech, in data/speech.so: the program loads it with its
// first utterance, and not at every start.

#include "host/voice.h"

#include <QTextToSpeech>

#include <memory>

namespace veltram::host {
namespace {

/// A voice of the desktop's speech service, through Qt.
class TextToSpeechVoice final : public Voice {
public:
    explicit TextToSpeechVoice(std::unique_ptr<QTextToSpeech> speech)
        : m_speech(std::move(speech)) {
        // The service reports the start of an utterance a little later, from its own thread;
        // until then the engine still says it is ready.
        QObject::connect(m_speech.get(), &QTextToSpeech::stateChanged, m_speech.get(),
                         [this](QTextToSpeech::State state) {
                             if (state == QTextToSpeech::Speaking)
                                 m_started = true;
                         });
    }

    bool SetRate(int rate) override {
        if (m_speech->state() == QTextToSpeech::Error)
            return false;
        m_speech->setRate(rate / 10.0);
        return true;
    }

    bool Speak(const std::u16string& text) override {
        if (m_speech->state() == QTextToSpeech::Error)
            return false;
        m_started = false;
        m_pending = true;
        m_speech->say(QString::fromStdU16String(text));
        return m_speech->state() != QTextToSpeech::Error;
    }

    void Silence() override {
        m_pending = false;
        m_speech->stop();
    }

    std::optional<Status> GetStatus() override {
        const QTextToSpeech::State state = m_speech->state();
        if (state == QTextToSpeech::Error)
            return Status{.failed = true};
        if (m_pending && m_started && state == QTextToSpeech::Ready)
            m_pending = false;
        return Status{.done = !m_pending};
    }

private:
    std::unique_ptr<QTextToSpeech> m_speech;
    bool m_pending = false;
    bool m_started = false;
};

std::unique_ptr<Voice> OpenRussianVoice() {
    auto speech = std::make_unique<QTextToSpeech>();
    if (speech->state() == QTextToSpeech::Error)
        return nullptr;
    for (const QLocale& locale : speech->availableLocales()) {
        if (locale.language() != QLocale::Russian)
            continue;
        speech->setLocale(locale);
        const QList<QVoice> voices = speech->availableVoices();
        if (voices.isEmpty())
            continue;
        speech->setVoice(voices.first());
        return std::make_unique<TextToSpeechVoice>(std::move(speech));
    }
    return nullptr;
}

} // namespace

/// A Russian voice, which the caller deletes; null when the system has none.
extern "C" Q_DECL_EXPORT Voice* veltramOpenRussianVoice() {
    return OpenRussianVoice().release();
}

} // namespace veltram::host
