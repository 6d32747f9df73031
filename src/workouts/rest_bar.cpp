#include "workouts/rest_bar.h"

#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/switch_tile.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

QWidget* timerIcon() {
    return new IllustratedIcon(Glyph::stopwatch, 18);
}

/// The running rest button keeps its name, so that a screen reader does not read it anew every
/// second; the time left is its description.
void keepRestName(QWidget* button, const QString& left) {
    button->setAccessibleName("Отдых между подходами");
    button->setAccessibleDescription("Осталось " + left);
}

} // namespace

RestBar::RestBar(LiveWorkout& live, std::function<void()> onUndo, std::function<void()> onGym,
                 bool canStart)
    : Column({}, {.spacing = 4}), m_live(&live), m_onUndo(std::move(onUndo)),
      m_onGym(std::move(onGym)), m_canStart(canStart) {
    setObjectName("gymRestBar");
    m_record = new Text({}, textTheme().titleSmall.withColor(colorScheme().primary),
                        {.alignment = Qt::AlignHCenter});
    m_record->setObjectName("gymRecord");
    add(m_record);
    m_controls = new Wrap({}, {.spacing = 4, .justify = Align::center});
    add(m_controls);
    live.addListener(this, [this] { refresh(); });
    refresh();
}

void RestBar::setUndo(std::function<void()> onUndo) {
    const bool changed = bool(onUndo) != bool(m_onUndo);
    m_onUndo = std::move(onUndo);
    if (changed) {
        m_shown.clear();
        refresh();
    }
}

bool RestBar::narrow() const {
    const int width = window() ? window()->width() : this->width();
    return width < 375 * textScaler().factor();
}

void RestBar::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    refresh();
}

void RestBar::refresh() {
    if (!m_live)
        return;
    LiveWorkout& live = *m_live;
    const bool running = live.restUntil().has_value();
    const bool ended = live.restEnded();
    const bool small = narrow();
    const auto& record = live.recordName();
    // What the controls are; the countdown in the rest button is only a figure of theirs.
    const QString state =
        QStringList{QString::number(running) + QString::number(ended) + QString::number(small)
                        + QString::number(bool(m_onUndo)) + QString::number(live.seconds()),
                    record ? "r" + *record : QString()}
            .join('|');
    const QString countdown =
        running ? (small ? live.countdown() : "Отдых  " + live.countdown()) : QString();
    if (state == m_shown) {
        // Every second of a rest: the same buttons keep their focus, hover and tooltips.
        if (running && m_countdown) {
            m_countdown->setLabel(countdown);
            keepRestName(m_countdown, live.countdown());
        }
        return;
    }
    m_shown = state;
    m_countdown = nullptr;

    m_record->setVisible(record.has_value());
    if (record)
        m_record->setText(record->isEmpty() ? QString("Личный рекорд")
                                            : "Личный рекорд · " + *record);

    m_controls->clear();
    const QPointer<RestBar> self(this);
    if (m_onGym) {
        Tappable* gym = nullptr;
        if (small && (running || ended)) {
            // The tonal look of the labelled button, on the icon alone.
            auto* icon = new IconButton(Icons::fullscreen, "В зале", m_onGym);
            icon->setColor(colorScheme().onSecondaryContainer);
            icon->setSurface(
                {.color = colorScheme().secondaryContainer, .radius = icon->surface().radius});
            gym = icon;
        } else
            gym = new TonalButton(Icons::fullscreen, "В зале", m_onGym);
        gym->setObjectName("gym-mode");
        m_controls->add(gym);
    }
    const auto options = [self] {
        if (self)
            spawn(self->openOptions());
    };
    Tappable* rest = nullptr;
    if (small && !running && !ended) {
        rest = new IconButton(timerIcon(), "Отдых между подходами", options);
    } else {
        QString label;
        if (running)
            label = countdown;
        else if (ended)
            label = small ? "Готово" : "Отдых окончен";
        else if (live.seconds() > 0)
            label = "Отдых · " + QString::number(live.seconds()) + " с";
        else
            label = "Таймер";
        auto* button =
            new TextButton(ended ? AnyIcon(Icons::check) : AnyIcon(timerIcon()), label, options);
        // The countdown changes every second; equal figures keep the bar from jumping.
        button->setTabularFigures();
        if (running) {
            m_countdown = button;
            keepRestName(button, live.countdown());
        }
        rest = button;
    }
    rest->setObjectName("gym-rest");
    m_controls->add(rest);
    if (running || ended) {
        auto* skip =
            new IconButton(Icons::close, running ? "Пропустить отдых" : "Скрыть таймер", [self] {
                if (self && self->m_live)
                    self->m_live->stopRest();
            });
        skip->setObjectName("gymRestSkip");
        m_controls->add(skip);
    }
    if (m_onUndo) {
        auto* undo = new IconButton(Icons::restore, "Отменить последнее действие", [self] {
            if (self && self->m_onUndo)
                self->m_onUndo();
        });
        undo->setObjectName("gymUndo");
        m_controls->add(undo);
    }
    if (!m_onGym)
        m_controls->add(new PrivacyButton(true));
}

Task<> RestBar::openOptions() {
    if (!m_live)
        co_return;
    const QPointer<LiveWorkout> live = m_live;
    auto asking = showRestOptions(this, *m_live, m_canStart);
    const auto choice = co_await guarded(this, std::move(asking));
    if (!choice || !live)
        co_return;
    const Task<bool> stored = live->configure(choice->seconds, choice->vibrate);
    if (choice->startNow)
        live->beginRest();
    const bool written = co_await guarded(this, stored);
    if (!written)
        showSnackBar(this, "Настройки действуют до выхода из приложения");
}

namespace {

/// The body of the rest options sheet; it keeps its choice until it is closed.
class RestOptionsBody : public Column {
public:
    RestOptionsBody(TypedRoute<RestChoice> route, LiveWorkout& live, bool canStart)
        : Column({}, {.spacing = 12, .padding = insets(24, 8)}), m_route(route), m_live(&live),
          m_canStart(canStart), m_seconds(live.seconds()), m_pulse(live.vibrate()) {
        setObjectName("restOptions");
        auto* title = new Text("Отдых между подходами", textTheme().titleLarge);
        title->markAsHeading();
        add(title);
        add(new Text("Таймер запускается после рабочего подхода или полного круга. При переходе в "
                     "другой раздел отсчёт продолжается."));
        auto* chips = new Wrap({}, {.spacing = 8});
        for (const int seconds : restChoices) {
            auto* chip = new Chip(
                {.label = seconds == 0 ? QString("Выкл.") : QString::number(seconds) + " с"});
            chip->setObjectName("restChoice" + QString::number(seconds));
            QObject::connect(chip, &Tappable::clicked, chip, [this, seconds] {
                m_seconds = seconds;
                refresh();
            });
            m_chips.push_back({seconds, chip});
            chips->add(chip);
        }
        add(chips);
        m_vibration = new SwitchTile(
            "Вибрация", "Подход, конец отдыха и личный рекорд. На поддерживаемых устройствах",
            m_pulse, [this](bool wanted) {
                m_pulse = wanted;
                refresh();
            });
        m_vibration->setObjectName("restVibrate");
        add(m_vibration);
        m_start = new FilledButton("Начать отдых сейчас", [this] {
            m_route.close({.seconds = m_seconds, .vibrate = m_pulse, .startNow = true});
        });
        m_start->setObjectName("restStart");
        add(m_start);
        auto* save = new TextButton("Сохранить настройки", [this] {
            m_route.close({.seconds = m_seconds, .vibrate = m_pulse, .startNow = false});
        });
        save->setObjectName("restSave");
        add(save);
        refresh();
    }

private:
    void refresh() {
        for (const auto& [seconds, chip] : m_chips)
            chip->setSelected(seconds == m_seconds);
        m_vibration->setValue(m_pulse);
        m_start->setVisible(m_seconds > 0 && m_canStart);
        m_start->setLabel(m_live && m_live->restUntil() ? "Начать отдых заново"
                                                        : "Начать отдых сейчас");
    }

    TypedRoute<RestChoice> m_route;
    QPointer<LiveWorkout> m_live;
    bool m_canStart;
    int m_seconds;
    bool m_pulse;
    std::vector<std::pair<int, Chip*>> m_chips;
    SwitchTile* m_vibration;
    FilledButton* m_start;
};

} // namespace

Task<std::optional<RestChoice>> showRestOptions(QWidget* context, LiveWorkout& live,
                                                bool canStart) {
    const QPointer<LiveWorkout> shown(&live);
    const auto sheet = showBottomSheet<RestChoice>(
        context, [shown, canStart](const TypedRoute<RestChoice>& route) -> QWidget* {
            if (!shown)
                return new QWidget;
            return new RestOptionsBody(route, *shown, canStart);
        });
    co_return co_await sheet.result();
}

} // namespace veltram
