/*
 * Cuts a publication into short fragments and has the platform's speech service read them one
 * after another. The title and body are stripped of links, split by paragraph and sentence, and
 * kept in a controller together with the index of the fragment to read next. Starting playback
 * runs a coroutine that speaks that fragment, waits for its end and advances the index. The active
 * utterance id ties it together: clearing or replacing it makes a suspended read give up without
 * advancing when it resumes.
 */
#include "news/news_speech.h"

#include "data/text.h"
#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"
#include "platform/service.h"

#include <QRegularExpression>

namespace veltram {
namespace {

constexpr qsizetype fragmentLimit = 170;

QRegularExpression unicode(const QString& source, bool caseless = false) {
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (caseless)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(source, options);
}

// The order matters: a Markdown link is first reduced to its label. If bare addresses went first,
// the target in parentheses would vanish and the label would stay in its square brackets.
QString clean(QString text) {
    static const QRegularExpression markdownLink =
        unicode(R"(\[([^\]]+)\]\(https?://[^)]+\))", true);
    static const QRegularExpression address = unicode(R"(\(?\b(?:https?://|www\.)[^\s]+)", true);
    text.replace(markdownLink, "\\1");
    text.remove(address);
    return collapseWhiteSpace(std::move(text));
}

/// Packs one sentence into fragments.
void addSentence(const QString& sentence, QStringList& fragments) {
    QString current;
    const auto flush = [&] {
        const QString piece = current.trimmed();
        if (!piece.isEmpty())
            fragments.append(piece);
        current.clear();
    };
    for (const QString& word : sentence.split(' ', Qt::SkipEmptyParts)) {
        // The 1 stands for the joining space. With 165 units collected, a word of 4 still fits at
        // exactly 170, while a word of 5 would make 171 and starts a new piece.
        if (!current.isEmpty() && current.size() + 1 + word.size() > fragmentLimit)
            flush();
        // An overlong word has already forced the flush above, so it begins in an empty piece. Its
        // tail stays in `current`, where the next word may join it.
        if (word.size() > fragmentLimit) {
            for (qsizetype at = 0; at < word.size();) {
                // A surrogate pair is taken as one step of two units, so a cut never falls inside
                // a character.
                const qsizetype length =
                    word.at(at).isHighSurrogate() && at + 1 < word.size() ? 2 : 1;
                // Flushing at 169 leaves room for a pair, which would otherwise reach 171. A word
                // of 400 single units thus becomes pieces of 169, 169 and 62.
                if (current.size() >= fragmentLimit - 1)
                    flush();
                current.append(QStringView(word).mid(at, length));
                at += length;
            }
        } else {
            if (!current.isEmpty())
                current.append(' ');
            current.append(word);
        }
    }
    flush();
}

void addText(const QString& text, QStringList& fragments) {
    // The lookbehind leaves the closing mark with its sentence, and the required white space keeps
    // "3.5" whole.
    static const QRegularExpression sentenceEnd = unicode(R"((?<=[.!?…])\s+)");
    for (const QString& sentence : text.split(sentenceEnd))
        addSentence(sentence, fragments);
}

} // namespace

QStringList newsSpeechFragments(const QString& title, const QString& body) {
    static const QRegularExpression paragraphBreak(R"(\n[ \t]*\n)");
    static const engine::WholeTextPattern signature(
        "Уникальное приложение Divarivu|Новости Велтрам|Лайфхаки Велтрам|Разбор Divarivu");
    QStringList fragments;
    const QString cleanTitle = clean(title);
    if (!cleanTitle.isEmpty())
        addText(cleanTitle, fragments);
    bool first = true;
    QString text = body;
    // Without this, the blank line in "\r\n\r\n" would not match the paragraph pattern, which
    // allows only spaces and tabs between the line feeds.
    text.remove('\r');
    for (const QString& paragraph : text.split(paragraphBreak)) {
        if (paragraph.trimmed() == "Источники")
            break;
        const QString cleaned = clean(paragraph);
        if (cleaned.isEmpty() || signature.matches(cleaned))
            continue;
        // Only a paragraph that survives the filters uses up `first`, so a title repeated after an
        // empty or signature paragraph is still skipped. The same words further down are read.
        const bool repeatsTitle = first && cleaned == cleanTitle;
        first = false;
        if (!repeatsTitle)
            addText(cleaned, fragments);
    }
    return fragments;
}

Task<> DeviceNewsVoice::speak(QString id, QString text, double rate, QObject* ownerObject) {
    const QPointer<QObject> owner(ownerObject);
    bool over = false;
    try {
        over = co_await platform::service<platform::SpeechVoice>().speak(id, std::move(text), rate);
    } catch (const PlatformError& error) {
        // Only this code gets its own type, which lets the controller choose a different message.
        // Other platform failures pass through unchanged.
        if (error.code() == "no_voice")
            throw MissingRussianVoice();
        throw;
    }
    while (!over) {
        if (!owner)
            co_return;
        co_await engine::delay(poll, owner.data());
        over = co_await platform::service<platform::SpeechVoice>().finished(id);
    }
}

Task<> DeviceNewsVoice::stop(QString id) {
    co_await platform::service<platform::SpeechVoice>().stop(std::move(id));
}

NewsSpeechController::NewsSpeechController(const QString& body, const QString& title)
    : m_fragments(newsSpeechFragments(title, body)) {}

NewsSpeechController::~NewsSpeechController() {
    cancel();
    if (s_active == this)
        s_active = nullptr;
}

// Counts finished fragments only: index 3 of 12 gives 0.25. An empty list gives 0 instead of a
// division by zero.
double NewsSpeechController::progress() const {
    return m_fragments.isEmpty() ? 0.0 : double(m_index) / double(m_fragments.size());
}

void NewsSpeechController::toggle() {
    if (m_fragments.isEmpty())
        return;
    if (speaking()) {
        // The index is left alone, so resuming repeats the interrupted fragment from its
        // beginning.
        cancel();
        m_paused = true;
        notifyListeners();
        return;
    }
    // A paused controller is still the active one, so it is stopped here too and loses its place.
    if (s_active && s_active != this)
        stopActive();
    s_active = this;
    m_paused = false;
    m_error.reset();
    spawn(read());
}

void NewsSpeechController::cycleRate() {
    m_rateIndex = (m_rateIndex + 1) % int(std::size(rates));
    if (!speaking()) {
        notifyListeners();
        return;
    }
    // The rate is handed over with each utterance, so a change needs a new one. Cancelling clears
    // the active id, which makes toggle() take its starting branch and repeat the current fragment
    // at the new rate.
    cancel();
    toggle();
}

void NewsSpeechController::stop() {
    cancel();
    if (s_active == this)
        s_active = nullptr;
    m_paused = false;
    m_index = 0;
    m_error.reset();
    notifyListeners();
}

void NewsSpeechController::stopActive() {
    if (s_active)
        s_active->stop();
}

// The id is cleared before the voice is asked to stop, so speaking() is false at once and a second
// call does nothing. Listeners are not notified here; that is left to the callers.
void NewsSpeechController::cancel() {
    const std::optional<QString> id = std::exchange(m_activeId, std::nullopt);
    if (id)
        spawn(ignoringFailure(m_voice.stop(*id)));
}

Task<> NewsSpeechController::read() {
    while (m_index < m_fragments.size()) {
        const QString id = "news-" + QString::number(++s_sequence);
        m_activeId = id;
        notifyListeners();
        try {
            Task<> utterance = m_voice.speak(id, m_fragments.at(m_index), rate(), this);
            co_await guarded(this, engine::withTimeout(std::move(utterance), m_limit));
        } catch (const Error& failure) {
            // The utterance was paused, stopped or replaced meanwhile, so its failure no longer
            // concerns the listener.
            if (m_activeId != id)
                co_return;
            // After a timeout the voice may still be talking. The index stays put, so the next
            // toggle() tries the same fragment again.
            cancel();
            m_error = dynamic_cast<const MissingRussianVoice*>(&failure)
                          ? "Установите русский голос для чтения вслух на устройстве"
                          : "Не удалось прочитать новость. Проверьте настройки синтеза речи";
            notifyListeners();
            co_return;
        }
        // A cancelled utterance can also end normally. Advancing here would skip the fragment that
        // was cut short.
        if (m_activeId != id)
            co_return;
        ++m_index;
    }
    // The last utterance is over, so clearing its id first keeps stop() from asking the voice to
    // stop it. stop() then rewinds to the first fragment and notifies.
    m_activeId.reset();
    stop();
}

QString newsSpeechRateLabel(double rate) {
    return QString::number(rate, 'g', 3).replace('.', ',');
}

} // namespace veltram
