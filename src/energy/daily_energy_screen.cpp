#include "energy/daily_energy_screen.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "energy/daily_energy_summary.h"
#include "energy/energy_diary.h"
#include "energy/energy_forms.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "scopes/privacy.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/damaged_journal.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/switch_tile.h"
#include "widgets/tool_page.h"

#include <QApplication>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

/// The adult compendium of physical activities, where the MET values come from.
constexpr auto compendiumAddress = "https://pacompendium.com/";

constexpr auto tooLong =
    "За день получилось больше 24 часов. Проверьте длительность занятий и шаги.";

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

template <typename T>
T* keyed(T* widget, const QString& key) {
    widget->setObjectName(key);
    return widget;
}

Text* sectionHeading(const QString& title) {
    auto* text = new Text(title, textTheme().titleLarge);
    text->markAsHeading();
    return text;
}

template <typename T>
Task<std::optional<T>> orNone(Task<T> task) {
    try {
        co_return co_await std::move(task);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

Task<std::pair<bool, std::optional<EnergyProfile>>> readProfile(DailyEnergyJournal& journal) {
    try {
        const std::optional<EnergyProfile> profile = co_await journal.readProfile();
        co_return std::pair(false, profile);
    } catch (const Error&) {
        co_return std::pair(true, std::optional<EnergyProfile>());
    }
}

QString weightSource(EnergyWeightSource source) {
    switch (source) {
    case EnergyWeightSource::day:
        return "введён за день";
    case EnergyWeightSource::measurements:
        return "из замеров";
    case EnergyWeightSource::profile:
        return "из профиля";
    }
    Q_UNREACHABLE();
}

bool hasKind(const EnergyDay& day, EnergyActivityKind kind) {
    return std::any_of(day.activities().cbegin(), day.activities().cend(),
                       [kind](const EnergyActivity& activity) { return activity.kind() == kind; });
}

bool hasIntensity(EnergyActivityKind kind) {
    return met(kind, EnergyIntensity::light) != met(kind, EnergyIntensity::vigorous);
}

std::optional<NutritionSex> sexOf(const std::optional<BodyMeasurement>& measurement) {
    if (!measurement || !measurement->sex())
        return std::nullopt;
    return *measurement->sex() == RfmSex::male ? NutritionSex::male : NutritionSex::female;
}

} // namespace

DailyEnergyScreen::DailyEnergyScreen(std::optional<QDate> date,
                                     std::optional<EnergyProfile> profile,
                                     DailyEnergyJournal& journal, MeasurementJournal& measurements,
                                     WorkoutJournal& workouts)
    : m_journal(journal), m_measurementJournal(measurements), m_workoutJournal(workouts),
      m_offeredProfile(std::move(profile)),
      m_date(std::clamp(date.value_or(today()), firstEnergyDay, std::max(firstEnergyDay, today()))),
      m_day(m_date) {
    setObjectName("dailyEnergyScreen");
    m_refresh =
        new IconButton(Icons::refresh, "Обновить записи", [this] { spawn(load(m_date, true)); });
    m_refresh->setObjectName("energyRefresh");
    add(new SensitiveAppBar(
        {.leading = backButton(), .title = "Энергия за день", .actions = {m_refresh}}));
    m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 860, Qt::AlignHCenter)));
    rebuild();
    spawn(load(m_date, true));
}

QDate DailyEnergyScreen::today() {
    return civil(platform::now());
}

QList<EnergyActivity> DailyEnergyScreen::journalActivities(const EnergyDay& day) const {
    return energyWorkoutActivitiesFor(day, m_sessions);
}

std::optional<double> DailyEnergyScreen::measuredWeight() const {
    return energyMeasuredWeight(energyMeasurementOn(m_measurements, m_date));
}

std::optional<EnergySummary> DailyEnergyScreen::summary(const EnergyDay& day) const {
    return energySummaryFor(day, journalActivities(day), m_profile,
                            energyWeightFor(day, measuredWeight(), m_profile));
}

void DailyEnergyScreen::message(const QString& text) {
    showSnackBar(this, text);
}

Task<> DailyEnergyScreen::setDamagedAside() {
    const QPointer<DailyEnergyScreen> self(this);
    co_await setAsideAndTell(this, m_journal.setAsideDamaged(), AsidePlace::secureStore);
    if (self)
        co_await self->load(self->m_date, true);
}

Task<> DailyEnergyScreen::load(QDate date, bool refreshSources) {
    m_date = date;
    m_loading = true;
    m_loadFailed = false;
    rebuild();
    const QPointer<DailyEnergyScreen> self(this);

    // What a load that does not refresh the sources keeps, taken before the first wait.
    std::pair<bool, std::optional<EnergyProfile>> profile(m_profileFailed, m_profile);
    std::optional<QList<BodyMeasurement>> measurements;
    if (!m_measurementsUnavailable)
        measurements = m_measurements;
    std::optional<WorkoutHistory> history;
    if (!m_workoutsUnavailable)
        history = WorkoutHistory{.sessions = m_sessions};

    // The reads start together and are awaited in turn.
    Task<std::optional<EnergyDay>> dayRead = m_journal.readDay(date);
    Task<std::optional<QList<EnergyDay>>> weekRead =
        orNone(m_journal.readDays(date.addDays(-6), date.addDays(-1)));
    std::optional<Task<std::pair<bool, std::optional<EnergyProfile>>>> profileRead;
    std::optional<Task<std::optional<QList<BodyMeasurement>>>> measurementsRead;
    std::optional<Task<std::optional<WorkoutHistory>>> historyRead;
    if (refreshSources) {
        profileRead = readProfile(m_journal);
        measurementsRead = orNone(m_measurementJournal.load());
        historyRead = orNone(m_workoutJournal.readHistory());
    }

    bool failed = false;
    QString failure;
    bool damaged = false;
    std::optional<EnergyDay> stored;
    try {
        stored = co_await std::move(dayRead);
    } catch (const EnergyJournalException& error) {
        failed = true;
        failure = error.message();
        damaged = error.damaged();
    } catch (const Error& error) {
        failed = true;
        failure = error.message();
    }
    const std::optional<QList<EnergyDay>> week = co_await std::move(weekRead);
    if (refreshSources) {
        profile = co_await std::move(*profileRead);
        measurements = co_await std::move(*measurementsRead);
        history = co_await std::move(*historyRead);
    }
    if (!self)
        co_return;
    if (failed) {
        m_loading = false;
        m_loadFailed = true;
        m_failure = failure;
        m_damaged = damaged;
        rebuild();
        co_return;
    }
    m_profileFailed = profile.first;
    m_profile = profile.second;
    m_measurementsUnavailable = !measurements;
    m_measurements = measurements.value_or(QList<BodyMeasurement>());
    if (history)
        m_sessions = history->sessions;
    m_workoutsUnavailable = !history || history->unreadable > 0;
    m_weekUnavailable = !week;
    m_days = week.value_or(QList<EnergyDay>());
    if (stored)
        m_days.append(*stored);
    m_day = stored.value_or(EnergyDay(date));
    m_loading = false;
    rebuild();
}

Task<> DailyEnergyScreen::save(EnergyDay next, std::optional<QString> success) {
    if (busy() || !m_undo.current())
        co_return;
    const EnergyDay previous = m_day;
    const std::optional<QString> undoText = energyUndoText(previous, next);
    try {
        next.validate();
        const qint64 after = recordedEnergyMinutes(next, journalActivities(next), false);
        const qint64 before = recordedEnergyMinutes(previous, journalActivities(previous), false);
        if (after > 1440 && after > before) {
            message(tooLong);
            rebuild();
            co_return;
        }
    } catch (const ArgumentError& refused) {
        message(refused.message());
        rebuild();
        co_return;
    }

    m_saving = true;
    rebuild();
    const QPointer<DailyEnergyScreen> self(this);
    bool changed = false;
    bool failed = false;
    try {
        co_await m_journal.replaceDay(previous, next);
    } catch (const EnergyDayChanged&) {
        changed = true;
    } catch (const Error&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (changed) {
        if (m_undo.current()) {
            co_await load(m_date, true);
            if (self && self->m_undo.current())
                self->message("День уже изменён. Проверьте записи и повторите правку.");
        }
    } else if (failed) {
        message("Не удалось сохранить день. Повторите попытку.");
    } else {
        m_day = next;
        m_days.removeIf([&next](const EnergyDay& day) { return day.date() == next.date(); });
        if (next.hasEntries())
            m_days.append(next);
        if (success)
            message(*success);
        if (undoText) {
            DailyEnergyJournal* journal = &m_journal;
            spawn(
                m_undo.offer(this, *undoText, [self, journal, saved = next, previous]() -> Task<> {
                    if (self) {
                        co_await self->undo(saved, previous);
                        co_return;
                    }
                    // The screen has gone; the day is put back all the same.
                    bool changed = false;
                    try {
                        co_await journal->replaceDay(saved, previous);
                    } catch (const EnergyDayChanged&) {
                        changed = true;
                    }
                    if (changed)
                        throw StateError("День изменился");
                }));
        }
    }
    if (self) {
        self->m_saving = false;
        self->rebuild();
    }
}

Task<> DailyEnergyScreen::undo(EnergyDay saved, EnergyDay previous) {
    if (busy())
        throw StateError("Данные меняются");
    m_saving = true;
    rebuild();
    const QPointer<DailyEnergyScreen> self(this);
    DailyEnergyJournal& journal = m_journal;
    std::exception_ptr failure;
    bool changed = false;
    try {
        co_await journal.replaceDay(saved, previous);
    } catch (const EnergyDayChanged&) {
        changed = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && !failure && self->m_undo.current())
        co_await self->load(self->m_date, false);
    if (self) {
        self->m_saving = false;
        self->rebuild();
    }
    if (changed)
        throw StateError("День изменился");
    if (failure)
        std::rethrow_exception(failure);
}

void DailyEnergyScreen::rebuild() {
    m_refresh->setEnabled(!busy());
    // A save disables the controls for a moment, and the keyboard would pass on to the first
    // that stays enabled: it comes back to the one that had it when the screen is idle.
    const QWidget* focused = QApplication::focusWidget();
    if (busy() && m_busyFocus.isEmpty() && m_body->isAncestorOf(focused))
        m_busyFocus = focusKey(focused);
    m_body->clear();
    m_body->add(dateBar());
    if (m_loading) {
        auto* progress = new CircularProgressIndicator;
        progress->setObjectName("energyLoading");
        m_body->add(padded(centered(progress), insets(0, 24)));
        return;
    }
    if (m_loadFailed) {
        auto* retry = new TextButton("Повторить", [this] { spawn(load(m_date, true)); });
        retry->setObjectName("energyRetry");
        auto* reason = new Text(m_failure);
        reason->setObjectName("energyFailure");
        auto* column =
            new Column({new Text("Не удалось загрузить журнал энергии."), reason, new Row({retry})},
                       {.spacing = 8});
        if (m_damaged)
            column->add(damagedAsideOffer("Отложить повреждённые записи",
                                          "Записи останутся в защищённом хранилище под другими "
                                          "именами, а эти дни начнутся заново",
                                          [this] { spawn(setDamagedAside()); }));
        auto* card = new SurfaceCard(column);
        card->setObjectName("energyLoadFailed");
        m_body->add(card);
        return;
    }
    m_body->add(dayContent());
    if (!busy() && !m_busyFocus.isEmpty()) {
        if (QWidget* again = replacementOf(focusStops(m_body), m_busyFocus))
            again->setFocus(Qt::OtherFocusReason);
        m_busyFocus = {};
    }
}

QWidget* DailyEnergyScreen::dateBar() {
    const QDate now = today();
    auto* previous =
        new IconButton(Icons::chevronLeft, "Предыдущий день", [this] { go(m_date.addDays(-1)); });
    previous->setObjectName("energyPreviousDay");
    previous->setEnabled(!busy() && m_date > firstEnergyDay);
    auto* next =
        new IconButton(Icons::chevronRight, "Следующий день", [this] { go(m_date.addDays(1)); });
    next->setObjectName("energyNextDay");
    next->setEnabled(!busy() && m_date < now);
    const QString dateText = measurementDateLabel(m_date);
    auto* label = new Text(m_date == now ? "Сегодня · " + dateText : dateText,
                           textTheme().labelLarge.withColor(colorScheme().primary));
    label->setObjectName("energyDateLabel");
    auto* pick = new Tappable(
        [this] { spawn(pickDate()); },
        new Column({centered(new IllustratedIcon(Glyph::calendar, 18, colorScheme().primary)),
                    centered(label)},
                   {.spacing = 2, .padding = {12, 6, 12, 6}}));
    pick->setObjectName("energyPickDate");
    pick->setAccessibleName(label->text());
    pick->setSurface({.radius = 12});
    pick->setEnabled(!busy());
    return new Row({previous, expanded(centered(pick)), next}, {.spacing = 8});
}

void DailyEnergyScreen::go(QDate date) {
    if (busy() || date < firstEnergyDay || date > today())
        return;
    spawn(load(date, false));
}

Task<> DailyEnergyScreen::pickDate() {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    const QDate selected = m_date;
    const QDate last = std::max(firstEnergyDay, today());
    // From the first day of the diary to today, today in bold.
    CalendarDayOptions options{.title = "Выберите день",
                               .initial = selected,
                               .first = firstEnergyDay,
                               .last = last,
                               .emphasized = last,
                               .calendarKey = "energy-date-picker",
                               .chooseKey = "energy-date-choose"};
    const std::optional<QDate> chosen = co_await pickCalendarDay(this, std::move(options));
    if (self && chosen && *chosen != self->m_date)
        self->go(*chosen);
}

QWidget* DailyEnergyScreen::dayContent() {
    auto* column = new Column({}, {.spacing = 16});
    const bool enabled = !busy();
    if (m_saving) {
        auto* bar = new LinearProgressIndicator;
        bar->setObjectName("energySaving");
        column->add(bar);
    }
    QStringList warnings;
    if (m_measurementsUnavailable)
        warnings.append("Часть замеров недоступна.");
    if (m_workoutsUnavailable)
        warnings.append("Часть тренировок недоступна.");
    if (m_profileFailed)
        warnings.append("Не удалось прочитать профиль расчёта.");
    if (!warnings.isEmpty()) {
        column->add(keyed(
            new Text(warnings.join(' '), textTheme().bodyMedium.withColor(colorScheme().error)),
            "energySourceWarnings"));
    }

    const QList<EnergyWorkout> workouts = energyWorkoutsFor(m_day, m_sessions);
    const bool hasJournal = !journalActivities(m_day).isEmpty();
    const bool hasContent = m_day.hasEntries() || hasJournal;
    const std::optional<EnergySummary> daySummary = summary(m_day);
    const std::optional<EnergySummary> shown = hasContent ? daySummary : std::nullopt;
    DailyEnergySummaryOptions options{.day = m_day, .summary = shown};
    if (enabled)
        options.onEditIntake = [this] { spawn(editIntake()); };
    if (enabled && hasContent && (daySummary || m_day.isComplete())) {
        options.onToggleComplete = [this] {
            spawn(save(m_day.copyWith({.isComplete = !m_day.isComplete()})));
        };
    }
    if (enabled && hasContent && daySummary)
        options.onShare = [this] { share(); };
    column->add(new DailyEnergySummaryCard(options));
    column->add(sourcesCard(daySummary));
    column->add(routineCard(daySummary));
    column->add(activitiesCard(hasJournal));
    if (!workouts.isEmpty())
        column->add(workoutsCard(workouts, hasJournal));
    if (m_weekUnavailable) {
        column->add(keyed(new Text("Часть записей за неделю недоступна.", noteStyle()),
                          "energyWeekUnavailable"));
    }
    column->add(new DailyEnergyWeekCard({.date = m_date,
                                         .days = m_days,
                                         .measurements = m_measurements,
                                         .onSelectDate = [this](QDate chosen) {
                                             if (!busy() && chosen != m_date
                                                 && chosen >= firstEnergyDay)
                                                 spawn(load(chosen, false));
                                         }}));
    column->add(methodCard());
    return column;
}

QWidget* DailyEnergyScreen::sourcesCard(const std::optional<EnergySummary>& daySummary) {
    const bool enabled = !busy();
    auto* column = new Column({sectionHeading("Данные для расчёта")}, {.spacing = 10});
    const std::optional<double> measured = measuredWeight();
    const std::optional<EnergyWeight> weight = energyWeightFor(m_day, measured, m_profile);
    QString status;
    if (!m_profile)
        status = "Укажите возраст, рост и пол. Вес подтянется из замеров или из введённых данных.";
    else if (!weight)
        status = "Добавьте замер веса или укажите вес вручную.";
    else
        status = "Вес для расчёта — " + formatDecimal(weight->kg) + " кг · "
                 + weightSource(weight->source);
    column->add(keyed(new Text(status), "energySourceStatus"));
    auto* actions = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    Button* profile = nullptr;
    if (!m_profile) {
        profile = new TonalButton(new IllustratedIcon(Glyph::profile, 18), "Настроить расчёт",
                                  [this] { spawn(editProfile()); });
    } else {
        profile = new OutlinedButton("Изменить профиль расчёта", [this] { spawn(editProfile()); });
    }
    profile->setObjectName("energyEditProfile");
    profile->setEnabled(enabled);
    actions->add(profile);
    auto* dayWeight = new TextButton("Вес на этот день", [this] { spawn(editWeight()); });
    dayWeight->setObjectName("energyEditWeight");
    dayWeight->setEnabled(enabled);
    actions->add(dayWeight);
    column->add(actions);
    auto* card = keyed(new SurfaceCard(column), "energySources");
    if (m_profile && weight && !daySummary) {
        return new Column(
            {card, keyed(new Text("Не получается рассчитать расход. Проверьте вес и "
                                  "общее время занятий.",
                                  textTheme().bodyMedium.withColor(colorScheme().error)),
                         "energyNoSummary")},
            {.spacing = 8});
    }
    return card;
}

QWidget* DailyEnergyScreen::routineCard(const std::optional<EnergySummary>& daySummary) {
    auto* column = new Column({sectionHeading("Распорядок дня")}, {.spacing = 10});
    column->add(new Text("Выберите режим для оставшегося времени. Указывайте отдельно только "
                         "непересекающиеся занятия."));
    auto* routine = new OptionField<EnergyRoutine>(
        {.label = "Остальное время",
         .value = m_day.routine(),
         .options = {EnergyRoutine::desk, EnergyRoutine::onFeet, EnergyRoutine::quiet},
         .optionLabel = [](const EnergyRoutine& each) { return label(each); },
         .onChanged =
             [this](const EnergyRoutine& chosen) {
                 if (!busy())
                     spawn(save(m_day.copyWith({.routine = chosen})));
             }});
    routine->setObjectName("energyRoutine");
    routine->setEnabled(!busy());
    column->add(routine);
    const auto previous =
        std::find_if(m_days.cbegin(), m_days.cend(),
                     [this](const EnergyDay& day) { return day.date() == m_date.addDays(-1); });
    if (previous != m_days.cend()) {
        const EnergyDay yesterday = *previous;
        auto* reuse =
            new TextButton(Icons::copy, "Взять сон, отдых и режим со вчера", [this, yesterday] {
                spawn(
                    save(reusedRoutine(m_day, yesterday), QString("Распорядок перенесён, введённые "
                                                                  "занятия сохранены")));
            });
        reuse->setObjectName("energyReuseRoutine");
        reuse->setEnabled(!busy());
        column->add(new Row({reuse}));
    }
    if (daySummary) {
        column->add(keyed(new Text("Записано " + energyMinutesLabel(daySummary->recordedMinutes)
                                       + " · по режиму "
                                       + energyMinutesLabel(daySummary->unrecordedMinutes),
                                   noteStyle()),
                          "energyMinutes"));
        if (daySummary->unrecordedMinutes > 0 && !hasKind(m_day, EnergyActivityKind::sleep)) {
            column->add(keyed(
                new Text("Сон ещё не указан. Добавьте его, чтобы уточнить расход.", noteStyle()),
                "energyNoSleep"));
        }
    }
    return keyed(new SurfaceCard(column), "energyRoutineCard");
}

QWidget* DailyEnergyScreen::activitiesCard(bool hasJournal) {
    const bool enabled = !busy();
    auto* column = new Column({sectionHeading("Занятия и сон")}, {.spacing = 8});
    if (m_day.activities().isEmpty()) {
        column->add(keyed(new Text("Добавьте сон, прогулку, дела по дому или другие занятия."),
                          "energyNoActivities"));
    }
    for (qsizetype index = 0; index < m_day.activities().size(); ++index) {
        const EnergyActivity& activity = m_day.activities()[index];
        QStringList parts{energyMinutesLabel(activity.minutes())};
        if (hasIntensity(activity.kind()))
            parts.append(label(activity.intensity()));
        if (activity.kind() == EnergyActivityKind::strength && hasJournal
            && !m_day.includeManualStrengthWithJournal())
            parts.append("Расход учтён по дневнику");
        auto* remove = new IconButton(Icons::close, "Удалить " + label(activity.kind()).toLower(),
                                      [this, index] {
                                          QList<EnergyActivity> activities = m_day.activities();
                                          if (index < activities.size())
                                              activities.removeAt(index);
                                          spawn(save(m_day.copyWith({.activities = activities})));
                                      });
        remove->setObjectName("energyRemoveActivity:" + QString::number(index));
        remove->setEnabled(enabled);
        auto* tile = new ListTile({.title = label(activity.kind()),
                                   .subtitle = parts.join(" · "),
                                   .trailing = remove,
                                   .onTap = [this, index] { spawn(editActivity({}, index)); },
                                   .radius = 12,
                                   .padding = {8, 4, 4, 4}});
        tile->setObjectName("energyActivity:" + QString::number(index));
        tile->setEnabled(enabled);
        column->add(tile);
    }
    auto* actions = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    auto* add = new TonalButton(Icons::addCircle, "Добавить занятие",
                                [this] { spawn(editActivity({}, {})); });
    add->setObjectName("energyAddActivity");
    add->setEnabled(enabled);
    actions->add(add);
    if (!hasKind(m_day, EnergyActivityKind::sleep)) {
        auto* sleep =
            new OutlinedButton(new IllustratedIcon(Glyph::moon, 18), "Записать сон",
                               [this] { spawn(editActivity(EnergyActivityKind::sleep, {})); });
        sleep->setObjectName("energyAddSleep");
        sleep->setEnabled(enabled);
        actions->add(sleep);
    }
    column->add(actions);
    const std::optional<qint64> steps = m_day.walkingSteps();
    auto* stepsButton =
        new TextButton(new IllustratedIcon(Glyph::compass, 18),
                       steps ? "Шаги · " + QString::number(*steps) : QString("Указать шаги"),
                       [this] { spawn(editSteps()); });
    stepsButton->setObjectName("energyEditSteps");
    stepsButton->setEnabled(enabled);
    column->add(new Row({stepsButton}));
    if (steps && hasKind(m_day, EnergyActivityKind::walking)) {
        column->add(
            keyed(new Text("Для расхода ходьбы используется запись по времени.", noteStyle()),
                  "energyStepsReplaced"));
    }
    return keyed(new SurfaceCard(column), "energyActivitiesCard");
}

QWidget* DailyEnergyScreen::workoutsCard(const QList<EnergyWorkout>& workouts, bool hasJournal) {
    auto* column = new Column({sectionHeading("Зал из дневника")}, {.spacing = 8});
    column->add(new Text("Проверьте время и интенсивность занятия."));
    for (const EnergyWorkout& workout : workouts)
        column->add(workoutTile(workout));
    if (hasJournal && hasKind(m_day, EnergyActivityKind::strength)) {
        auto* separate = new SwitchTile(
            "Ручные силовые — отдельные тренировки",
            "Включите, если эти занятия прошли в другое время.",
            m_day.includeManualStrengthWithJournal(), [this](bool wanted) {
                spawn(save(m_day.copyWith({.includeManualStrengthWithJournal = wanted})));
            });
        separate->setObjectName("energyManualStrength");
        separate->setEnabled(!busy());
        column->add(separate);
    }
    return keyed(new SurfaceCard(column), "energyWorkoutsCard");
}

QWidget* DailyEnergyScreen::workoutTile(const EnergyWorkout& workout) {
    const auto found = m_day.workoutOverrides().find(workout.id);
    const WorkoutEnergyOverride* correction =
        found == m_day.workoutOverrides().end() ? nullptr : &found->second;
    const bool excluded = correction && correction->excluded();
    const std::optional<EnergyActivity> activity = workout.asActivity(correction);
    auto* column = new Column({new Text(workout.title, textTheme().titleSmall)}, {.spacing = 4});
    QString second;
    if (excluded)
        second = "Исключена из расчёта";
    else if (!activity)
        second = workout.note.value_or("Нужно уточнить длительность");
    else
        second = energyMinutesLabel(activity->minutes()) + " · " + label(activity->intensity());
    column->add(
        keyed(new Text(second, textTheme().bodyMedium), "energyWorkoutState:" + workout.id));
    if (workout.note && !excluded && activity)
        column->add(keyed(new Text(*workout.note, noteStyle()), "energyWorkoutNote:" + workout.id));
    auto* actions = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    if (!excluded) {
        auto* edit = new TextButton("Уточнить", [this, workout] { spawn(editWorkout(workout)); });
        edit->setObjectName("energyWorkoutEdit:" + workout.id);
        edit->setEnabled(!busy());
        actions->add(edit);
    }
    const QString id = workout.id;
    auto* toggle =
        new TextButton(excluded ? "Учесть" : "Исключить", [this, id] { toggleWorkout(id); });
    toggle->setObjectName("energyWorkoutToggle:" + workout.id);
    toggle->setEnabled(!busy());
    actions->add(toggle);
    column->add(actions);
    return keyed(
        new Card(column, insets(12), {.color = colorScheme().surfaceContainerHigh, .radius = 12}),
        "energyWorkout:" + workout.id);
}

QWidget* DailyEnergyScreen::methodCard() {
    auto* link = new TextButton(Icons::openInNew, "Справочник активностей",
                                [this] { spawn(openExternal(this, compendiumAddress)); });
    link->setObjectName("energyCompendium");
    return keyed(new SurfaceCard(new Column(
                     {sectionHeading("Как считается расход"),
                      new Text("Расход в покое берётся из формулы КБЖУ. Для каждого занятия "
                               "считаем прибавку по его длительности и интенсивности. Свободное "
                               "время учитывается по выбранному режиму. Расход и баланс — "
                               "оценки."),
                      new Row({link})},
                     {.spacing = 10})),
                 "energyMethod");
}

Task<> DailyEnergyScreen::editIntake() {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    EnergyNumberForm form{.fieldKey = "energyIntake",
                          .help = "Введите общую сумму из дневника питания или по своему подсчёту.",
                          .label = "Съедено за день",
                          .max = 30000,
                          .min = 0,
                          .title = "Поступление из еды",
                          .unit = "ккал",
                          .initial = m_day.intakeKcal()};
    const std::optional<EnergyNumberResult> result = co_await editEnergyNumber(this, form);
    if (!self || !result)
        co_return;
    EnergyDay::Changes changes;
    if (result->value)
        changes.intakeKcal = result->value;
    else
        changes.clearIntakeKcal = true;
    const EnergyDay next = self->m_day.copyWith(changes);
    co_await self->save(next);
}

Task<> DailyEnergyScreen::editWeight() {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    EnergyNumberForm form{.fieldKey = "energyWeight",
                          .help = "Этот вес используется для расчёта выбранного дня.",
                          .label = "Вес тела",
                          .max = 350,
                          .min = 30,
                          .title = "Вес на эту дату",
                          .unit = "кг",
                          .initial = m_day.weightKg(),
                          .decimals = true};
    const std::optional<EnergyNumberResult> result = co_await editEnergyNumber(this, form);
    if (!self || !result)
        co_return;
    EnergyDay::Changes changes;
    if (result->value)
        changes.weightKg = result->value;
    else
        changes.clearWeightKg = true;
    const EnergyDay next = self->m_day.copyWith(changes);
    co_await self->save(next);
}

Task<> DailyEnergyScreen::editSteps() {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    const std::optional<qint64> steps = m_day.walkingSteps();
    EnergyNumberForm form{
        .fieldKey = "energySteps",
        .help = "Введите шаги обычной ходьбы вне тренировок и других занятий. Если ходьба уже "
                "введена по времени, расчёт возьмёт эту запись.",
        .label = "Шаги вне записанных занятий",
        .max = 144000,
        .min = 0,
        .title = "Шаги за день",
        .unit = "шагов",
        .initial = steps ? std::optional(double(*steps)) : std::nullopt};
    const std::optional<EnergyNumberResult> result = co_await editEnergyNumber(this, form);
    if (!self || !result)
        co_return;
    EnergyDay::Changes changes;
    if (result->value)
        changes.walkingSteps = qint64(std::trunc(*result->value));
    else
        changes.clearWalkingSteps = true;
    const EnergyDay next = self->m_day.copyWith(changes);
    co_await self->save(next);
}

Task<> DailyEnergyScreen::editActivity(std::optional<EnergyActivityKind> fixedKind,
                                       std::optional<qsizetype> index) {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    std::optional<EnergyActivity> shown;
    if (index && *index < m_day.activities().size())
        shown = m_day.activities()[*index];
    const bool hasJournal = !journalActivities(m_day).isEmpty();
    const std::optional<EnergyActivity> result =
        co_await editEnergyActivity(this, shown, fixedKind, hasJournal);
    if (!self || !result)
        co_return;
    QList<EnergyActivity> activities = self->m_day.activities();
    if (shown && *index < activities.size())
        activities[*index] = *result;
    else
        activities.append(*result);
    const EnergyDay next = self->m_day.copyWith({.activities = activities});
    co_await self->save(next);
}

Task<> DailyEnergyScreen::editWorkout(EnergyWorkout workout) {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    const auto found = m_day.workoutOverrides().find(workout.id);
    std::optional<WorkoutEnergyOverride> stored;
    if (found != m_day.workoutOverrides().end())
        stored = found->second;
    const WorkoutEnergyOverride base = stored.value_or(WorkoutEnergyOverride({}));
    const qint64 minutes = base.minutes().value_or(workout.minutes);
    std::optional<EnergyActivity> shown;
    if (minutes >= 1) {
        shown = EnergyActivity({.kind = EnergyActivityKind::strength,
                                .minutes = minutes,
                                .intensity = base.intensity()});
    }
    const std::optional<EnergyActivity> result = co_await editEnergyActivity(
        this, shown, EnergyActivityKind::strength, false, workout.title);
    if (!self || !result)
        co_return;
    const std::optional<WorkoutEnergyOverride> edited = editedWorkout(stored, minutes, *result);
    if (!edited)
        co_return;
    WorkoutEnergyOverrides overrides = self->m_day.workoutOverrides();
    overrides.insert_or_assign(workout.id, *edited);
    const EnergyDay next = self->m_day.copyWith({.workoutOverrides = overrides});
    co_await self->save(next);
}

void DailyEnergyScreen::toggleWorkout(const QString& id) {
    spawn(save(m_day.copyWith({.workoutOverrides = toggledWorkout(m_day.workoutOverrides(), id)})));
}

Task<> DailyEnergyScreen::editProfile() {
    if (busy())
        co_return;
    const QPointer<DailyEnergyScreen> self(this);
    const std::optional<BodyMeasurement> measurement = energyMeasurementOn(m_measurements, m_date);
    const std::optional<double> height =
        measurement ? measurement->values().value(BodyMetric::height) : std::nullopt;
    const std::optional<EnergyProfile> initial = m_profile ? m_profile : m_offeredProfile;
    const std::optional<EnergyProfile> result = co_await editEnergyProfile(
        this, height, sexOf(measurement), energyMeasuredWeight(measurement), initial);
    if (!self || !result)
        co_return;
    self->m_saving = true;
    self->rebuild();
    bool failed = false;
    try {
        co_await self->m_journal.saveProfile(*result);
    } catch (const Error&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        message("Не удалось сохранить данные для расчёта");
    else
        m_profile = result;
    m_saving = false;
    rebuild();
}

void DailyEnergyScreen::share() {
    const std::optional<EnergySummary> daySummary = summary(m_day);
    if (!daySummary)
        return;
    std::vector<QString> messages{energyReportText(m_day, *daySummary, m_workoutsUnavailable)};
    spawn(showPersonalDataMessages(this, std::move(messages), "Энергия за день"));
}

} // namespace veltram
