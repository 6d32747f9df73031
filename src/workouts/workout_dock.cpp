/*
 * Builds, replaces and removes one tappable card that mirrors the state of a live workout. Workout
 * notifications, keyboard changes, resizes and section changes all end in refresh(), which asks
 * shown() whether a card is due and compares a text key to decide whether the present one still
 * fits. arrange() and paintEvent() only read the card that refresh() left, so m_card must be null
 * or a live child whenever they run.
 */
#include "workouts/workout_dock.h"

#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/painting.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>

namespace veltram {

using namespace engine;

namespace {

// Shared by the card's surface and its shadow, whose corners must match.
constexpr qreal cardRadius = 16;

} // namespace

WorkoutDock::WorkoutDock(LiveWorkout& live, std::function<void()> onOpen)
    : m_live(&live), m_onOpen(std::move(onOpen)) {
    setObjectName("workoutDock");
    // Room for the card's shadow, which falls mostly below it.
    setContentsMargins(12, 6, 12, 8);
    live.addListener(this, [this] { refresh(); });
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this,
            [this] { refresh(); });
    refresh();
}

void WorkoutDock::setInUseful(bool inUseful) {
    if (std::exchange(m_inUseful, inUseful) != inUseful)
        refresh();
}

bool WorkoutDock::narrow() const {
    // The whole window is measured, not the dock. At a text factor of 1.5 the limit is 540, so a
    // window 500 wide counts as narrow.
    const int width = window() ? window()->width() : this->width();
    return width < 360 * textScaler().factor();
}

bool WorkoutDock::shown() const {
    if (!m_live || (!m_live->draft() && !m_live->draftUnreadable()))
        return false;
    // An editor outside the shell hides the dock in every section; one inside the shell hides it
    // only while m_inUseful is set.
    if (m_live->editor() && (!m_live->inShell() || m_inUseful))
        return false;
    return !QGuiApplication::inputMethod()->isVisible();
}

int WorkoutDock::arrange(const LayoutPass& pass) const {
    if (!m_card || m_card->isHidden())
        return 0;
    const QMargins margins = contentsMargins();
    // A pass 1000 wide leaves 976 between the margins, is capped at 740 and puts the card at x =
    // 130.
    const int width = std::min(pass.width() - margins.left() - margins.right(), 740);
    const int height = heightOf(m_card, width);
    pass.place(m_card, {(pass.width() - width) / 2, margins.top(), width, height});
    return height + margins.top() + margins.bottom();
}

void WorkoutDock::resizeEvent(QResizeEvent* event) {
    Box::resizeEvent(event);
    refresh();
}

void WorkoutDock::paintEvent(QPaintEvent*) {
    if (!m_card || m_card->isHidden())
        return;
    QPainter painter(this);
    // The shadow lies outside the card's own rectangle, so the dock has to paint it.
    paintElevation(painter, m_card->geometry(), cardRadius, elevation, colorScheme().shadow);
}

void WorkoutDock::refresh() {
    if (!shown()) {
        // Without this, a dock shown again with the same texts would stop at the key comparison
        // and have no card.
        m_key.clear();
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
            m_card = nullptr;
        }
        setVisible(false);
        relayout();
        return;
    }
    const LiveWorkout& live = *m_live;
    const bool running = live.restUntil().has_value();
    QString status = "Тренировка";
    QString name;
    QString action = "Вернуться к тренировке";
    if (!live.draft()) {
        // Without this the workout would vanish without a word, and recording with it.
        status = "Черновик тренировки не читается";
        name = "Нажмите, чтобы отложить его или попробовать снова";
        action = "Открыть черновик, который не читается";
    } else {
        const WorkoutSession& draft = *live.draft();
        if (running)
            status = "Отдых";
        else if (live.restEnded())
            status = "Отдых окончен";
        else if (draft.partnerTurn())
            status = "Ход напарника";
        // The index may point at no exercise; the workout's title then stands in.
        const int index = live.expanded();
        name = index >= 0 && index < draft.exercises().size()
                   ? draft.exercises()[index].displayName()
                   : draft.title();
    }
    const bool small = narrow();
    // Holds what the card displays, so a new countdown text rebuilds it and an unrelated
    // notification doesn't. The action needs no place here: it changes only together with the
    // status.
    const QString key = status + '\n' + name + '\n' + (running ? live.countdown() : QString())
                        + QString::number(small);
    setVisible(true);
    if (key == m_key)
        return;
    m_key = key;
    // deleteLater() waits for the event loop, so the old card is hidden at once and may still
    // finish an event of its own.
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
    }
    const QColor primary = colorScheme().primary;
    auto* row = new Row({}, {.spacing = 12, .padding = insets(16, 10)});
    if (!small)
        row->add(new IllustratedIcon(Glyph::dumbbell, 24, primary));
    auto* statusText = new Text(status, textTheme().labelLarge.withColor(primary), {.maxLines = 1});
    statusText->setObjectName("workoutDockStatus");
    auto* nameText = new Text(name, textTheme().bodyMedium, {.maxLines = 1});
    nameText->setObjectName("workoutDockName");
    row->add(expanded(new Column({statusText, nameText})));
    if (running) {
        // Tabular figures keep the row from shifting as the digits change.
        auto* countdown = new Text(live.countdown(),
                                   textTheme().titleMedium.withColor(primary).withTabularFigures());
        countdown->setObjectName("workoutDockCountdown");
        row->add(countdown);
    }
    auto* arrow = new Icon(Icons::arrowUp);
    arrow->setAccessibleName(action);
    row->add(arrow);
    m_card = new Tappable(m_onOpen, row);
    m_card->setObjectName("activeWorkout");
    m_card->setAccessibleName(action);
    m_card->setSurface({.color = colorScheme().surfaceContainerHigh, .radius = cardRadius});
    m_card->setInk(Ink::of(colorScheme().onSurface));
    adopt(m_card);
    // A child added to a visible parent stays hidden until shown, and arrange() gives a hidden
    // card no height, so this precedes relayout().
    m_card->show();
    relayout();
    update();
}

} // namespace veltram
