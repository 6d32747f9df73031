#include "workouts/workout_rest.h"

#include "data/numbers.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "workouts/live_workout.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace veltram {

using namespace engine;

namespace {

using namespace std::chrono_literals;

platform::Clock::Monotonic monotonicNow() {
    return platform::service<platform::Clock>().monotonic();
}

} // namespace

WorkoutRest::WorkoutRest(WorkoutExercise exercise,
                         std::function<void(std::optional<int>)> onChanged, bool live,
                         std::shared_ptr<PauseCountdown> countdown)
    : Column({}, {.spacing = 4}), m_exercise(std::move(exercise)),
      m_onChanged(std::move(onChanged)), m_live(live),
      m_countdown(countdown ? std::move(countdown) : std::make_shared<PauseCountdown>()) {
    setObjectName("workoutRest");
    const QPointer<WorkoutRest> self(this);
    m_edit = new TextButton(new IllustratedIcon(Glyph::stopwatch, 18), {}, [self] {
        if (self)
            spawn(self->editPause());
    });
    m_edit->setObjectName("pauseEdit");
    m_toggle = new TonalButton("Начать паузу", [self] {
        if (!self)
            return;
        if (self->m_timer.isActive())
            self->stop();
        else
            self->start();
    });
    m_toggle->setObjectName("pauseToggle");
    add(new Wrap({m_edit, m_toggle}, {.spacing = 8}));
    m_left = new Text({}, textTheme().bodyMedium.withTabularFigures());
    m_left->setObjectName("pauseLeft");
    add(m_left);
    m_bar = new LinearProgressIndicator(0.0);
    add(m_bar);
    // Back in the foreground, the countdown catches up at once.
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state == LifecycleState::resumed)
            tick();
    });

    // A countdown goes on only for the same exercise with the same pause in a live workout.
    const auto pause = m_exercise.restSeconds();
    PauseCountdown& state = *m_countdown;
    if (state.key != m_exercise.key() || !pause || state.seconds != *pause || !m_live) {
        state = {.key = m_exercise.key(), .seconds = pause.value_or(0)};
    } else if (state.startedAt) {
        tick();
    }
    refresh();
}

void WorkoutRest::start() {
    const auto pause = m_exercise.restSeconds();
    if (m_timer.isActive() || !pause || !m_live)
        return;
    *m_countdown = {.key = m_exercise.key(),
                    .seconds = *pause,
                    .startedAt = monotonicNow(),
                    .remaining = *pause};
    m_timer.start(1s);
    refresh();
}

void WorkoutRest::stop() {
    m_timer.stop();
    m_countdown->startedAt.reset();
    m_countdown->remaining.reset();
    refresh();
}

void WorkoutRest::tick() {
    PauseCountdown& state = *m_countdown;
    if (!state.startedAt)
        return;
    // Counted from the clock, so a late firing skips what it missed.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds>(monotonicNow() - *state.startedAt);
    const int left = state.seconds - int(elapsed.count());
    if (left < 1) {
        m_timer.stop();
        state.startedAt.reset();
        if (LiveWorkout* live = LiveWorkout::of(this))
            spawn(live->signal(GymSignal::rest));
    } else {
        m_timer.start(1s);
    }
    state.remaining = std::max(left, 0);
    refresh();
}

void WorkoutRest::refresh() {
    const auto pause = m_exercise.restSeconds();
    m_edit->setLabel(pause ? "Пауза между повторениями · " + QString::number(*pause) + " с"
                           : QString("Пауза между повторениями"));
    m_toggle->setVisible(pause && m_live);
    m_toggle->setLabel(m_timer.isActive() ? "Остановить" : "Начать паузу");
    const auto remaining = m_countdown->remaining;
    const bool shown = pause && remaining;
    m_left->setVisible(shown);
    m_bar->setVisible(shown && *remaining > 0);
    if (!shown)
        return;
    if (*remaining > 0) {
        m_left->setText("Осталось " + QString::number(*remaining) + " с");
        m_bar->setValue(qreal(*remaining) / qreal(*pause));
    } else if (m_left->text() != "Пауза закончилась") {
        m_left->setText("Пауза закончилась");
        announce(m_left, m_left->text());
    }
}

Task<> WorkoutRest::editPause() {
    const QPointer<WorkoutRest> self(this);
    auto asking = askPauseSeconds(this, m_exercise.restSeconds());
    const auto seconds = co_await asking;
    if (!seconds || !self)
        co_return;
    self->m_onChanged(*seconds == 0 ? std::nullopt : std::optional(*seconds));
}

Task<std::optional<int>> askPauseSeconds(const QWidget* context, std::optional<int> seconds) {
    const auto dialog = showDialog<int>(context, [seconds](const TypedRoute<int>& route) {
        auto* field = new TextField(
            {.label = "Пауза в секундах", .text = QString::number(seconds.value_or(10))});
        field->setObjectName("pauseSeconds");
        field->editor()->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), field->editor()));
        field->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
        const QPointer<TextField> input(field);
        const auto save = [route, input] {
            if (!input)
                return;
            const auto value = parsePositiveInteger(input->text());
            if (!value || *value > 300) {
                input->setErrorText("От 1 до 300 секунд");
                return;
            }
            route.close(int(*value));
        };
        QObject::connect(field->editor(), &QLineEdit::returnPressed, field, save);
        std::vector<QWidget*> actions;
        if (seconds) {
            auto* off = new TextButton("Отключить", route.closing(0));
            off->setObjectName("pauseOff");
            actions.push_back(off);
        }
        auto* cancel = new TextButton("Отмена", closing(route));
        cancel->setObjectName("pauseCancel");
        actions.push_back(cancel);
        auto* store = new FilledButton("Сохранить", save);
        store->setObjectName("pauseSave");
        actions.push_back(store);
        return new AlertDialog(
            {.title = "Пауза между повторениями",
             .content = new Column({new Text("Во время упражнения запускайте таймер после "
                                             "повторения."),
                                    field},
                                   {.spacing = 12}),
             .actions = actions});
    });
    co_return co_await dialog.result();
}

} // namespace veltram
