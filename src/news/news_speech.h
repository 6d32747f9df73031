#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"
#include "platform/speech_voice.h"

#include <QPointer>
#include <QStringList>

#include <chrono>
#include <optional>

namespace veltram {

/// What is read aloud of a publication: the title and the paragraphs up to "Источники", without
/// links and signatures, in pieces of at most 170 UTF-16 units that never span two sentences.
QStringList newsSpeechFragments(const QString& title, const QString& body);

/// The system has no Russian voice.
class MissingRussianVoice : public Error {
public:
    MissingRussianVoice() : Error(QStringLiteral("Нет русского голоса")) {}
};

/// Reads one utterance through the system's voice and waits for its end.
class DeviceNewsVoice {
public:
    /// How often the end of an utterance is asked for.
    static constexpr std::chrono::milliseconds poll{100};

    /// Finishes when the voice has read `text` or the utterance is no longer the current one.
    /// Fails with MissingRussianVoice, or with the voice's own failure; stops asking once
    /// `owner` has gone.
    Task<> speak(QString id, QString text, double rate, QObject* owner);
    Task<> stop(QString id);
};

/// Reads one publication aloud, fragment by fragment. One controller reads at a time in the
/// whole application: starting one stops the other.
class NewsSpeechController : public engine::ChangeNotifier {
    Q_OBJECT

public:
    static constexpr double rates[] = {1.0, 1.25, 1.5, 0.8};
    static constexpr std::chrono::milliseconds utteranceLimit{90'000};

    NewsSpeechController(const QString& body, const QString& title);
    ~NewsSpeechController() override;

    bool available() const { return !m_fragments.isEmpty(); }
    double progress() const;
    bool speaking() const { return m_activeId.has_value(); }
    bool paused() const { return m_paused; }
    int index() const { return m_index; }
    int rateIndex() const { return m_rateIndex; }
    double rate() const { return rates[m_rateIndex]; }
    const std::optional<QString>& activeId() const { return m_activeId; }
    const std::optional<QString>& error() const { return m_error; }
    const QStringList& fragments() const { return m_fragments; }

    void toggle();
    void cycleRate();
    void stop();

    /// Stops whichever controller is reading.
    static void stopActive();
    static NewsSpeechController* active() { return s_active; }

    /// For tests, which cannot wait for the real limit.
    void setUtteranceLimit(std::chrono::milliseconds limit) { m_limit = limit; }

private:
    Task<> read();
    void cancel();

    static inline QPointer<NewsSpeechController> s_active;
    static inline qint64 s_sequence = 0;

    DeviceNewsVoice m_voice;
    QStringList m_fragments;
    int m_rateIndex = 0;
    int m_index = 0;
    bool m_paused = false;
    std::optional<QString> m_activeId;
    std::optional<QString> m_error;
    std::chrono::milliseconds m_limit = utteranceLimit;
};

/// The rate as the button writes it: "1", "1,25", "0,8".
QString newsSpeechRateLabel(double rate);

} // namespace veltram
