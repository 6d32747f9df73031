/*
 * Shows the read-aloud controls and keeps them in step with a speech controller that the widget
 * owns. Each notification from the controller discards the contents of the column and builds them
 * again from its current state, so the buttons hold no state of their own. A change of publication
 * replaces the controller, while application state changes and covering routes stop it.
 */
#include "news/news_speech_button.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "news/news_visibility.h"

#include <QVBoxLayout>

namespace veltram {

using namespace engine;

NewsSpeechButton::NewsSpeechButton(QString id, QString title, QString body, QWidget* parent)
    : QWidget(parent), m_id(std::move(id)), m_title(std::move(title)), m_body(std::move(body)) {
    setObjectName("newsSpeech");
    m_content = new Column({}, {.align = Align::stretch});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_content);
    createController();
    // Connected once: the handler looks up `m_speech` when it runs, so it also serves controllers
    // created later. Every state but resumed stops the reading, inactive included.
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state != LifecycleState::resumed)
            m_speech->stop();
    });
}

NewsSpeechButton::~NewsSpeechButton() = default;

void NewsSpeechButton::setPublication(QString id, QString title, QString body) {
    // Setting the same publication again must not interrupt a reading in progress.
    if (id == m_id && title == m_title && body == m_body)
        return;
    m_id = std::move(id);
    m_title = std::move(title);
    m_body = std::move(body);
    createController();
}

void NewsSpeechButton::createController() {
    // The old controller is destroyed by this assignment, which cancels its utterance. The new one
    // starts at the first fragment and the first rate, so a chosen speed does not carry over.
    m_speech = std::make_unique<NewsSpeechController>(m_body, m_title);
    m_speech->addListener(this, [this] { rebuild(); });
    rebuild();
}

void NewsSpeechButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each registration adds another watcher, so it happens once. Until a route with a navigator
    // is found, every later show tries again.
    if (m_watched)
        return;
    if (const Route* route = Route::of(this); route && route->navigator()) {
        watchTopRoute(route->navigator(), this, [this] { routeChanged(); });
        m_watched = true;
    }
}

void NewsSpeechButton::routeChanged() {
    const Route* route = Route::of(this);
    // A paused reading is stopped as well, so on return it starts from the beginning.
    if (route && !route->isCurrent() && (m_speech->speaking() || m_speech->paused()))
        m_speech->stop();
}

void NewsSpeechButton::rebuild() {
    m_content->clear();
    NewsSpeechController& speech = *m_speech;
    setVisible(speech.available());
    if (!speech.available())
        return;
    const bool speaking = speech.speaking();
    // A paused reading keeps its stop button and progress bar, since its position is still held.
    const bool going = speaking || speech.paused();
    auto* main = new TonalButton(speaking ? Icons::pause : Icons::volumeUp,
                                 speaking          ? "Пауза"
                                 : speech.paused() ? "Продолжить"
                                                   : "Слушать",
                                 [this] { m_speech->toggle(); });
    main->setObjectName("newsSpeechToggle");
    const QString rate = newsSpeechRateLabel(speech.rate());
    auto* rateButton = new TextButton(rate + "×", [this] { m_speech->cycleRate(); });
    rateButton->setObjectName("newsSpeechRate");
    rateButton->setToolTip("Изменить скорость чтения");
    rateButton->setAccessibleName("Скорость чтения " + rate);
    auto* row = new Wrap({main, rateButton}, {.spacing = 6, .align = Align::center});
    if (going) {
        auto* stop = new IconButton(Icons::stop, "Остановить чтение", [this] { m_speech->stop(); });
        stop->setObjectName("newsSpeechStop");
        row->add(stop);
    }
    m_content->add(row);
    if (going) {
        auto* progress = new LinearProgressIndicator(speech.progress(), 3);
        progress->setObjectName("newsSpeechProgress");
        progress->setAccessibleName("Прочитано");
        m_content->add(padded(progress, {0, 6, 0, 6}));
    }
    if (const auto& error = speech.error()) {
        auto* text = new Text(*error, textTheme().bodyMedium);
        text->setObjectName("newsSpeechError");
        m_content->add(text);
        // rebuild() runs on every notification, so an unchanged message is announced only once. A
        // retry clears the error and rebuilds before speaking, which empties `m_shownError`, so
        // the same failure is announced again if it recurs.
        if (m_shownError != *error)
            afterNextFrame(text, [text] { announce(text); });
    }
    m_shownError = speech.error().value_or(QString());
}

} // namespace veltram
