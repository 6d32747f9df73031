// The cards of the day screen: the data for the calculation, the routine, the activities, the
// workouts from the journal and how the energy is computed.

#include "data/numbers.h"
#include "energy/daily_energy_screen.h"
#include "energy/daily_energy_screen_parts.h"
#include "energy/energy_diary.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/switch_tile.h"

namespace veltram {
namespace {

using namespace engine;
using namespace energy_day;

/// The adult compendium of physical activities, where the MET values come from.
constexpr auto compendiumAddress = "https://pacompendium.com/";

// Ends the status line of sourcesCard by telling the user which candidate the weight came from.
// There is no default branch, so the compiler can point out an enumerator added later; a value
// outside the listed ones would reach Q_UNREACHABLE, which is undefined behaviour in a release
// build.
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

// Decided from the MET values instead of a list of kinds: if light and vigorous give the same
// number, the intensity changes nothing in the sum and activitiesCard leaves it out. Moderate is
// not compared, so a kind that differed only there would count as having no intensity.
bool hasIntensity(EnergyActivityKind kind) {
    return met(kind, EnergyIntensity::light) != met(kind, EnergyIntensity::vigorous);
}

} // namespace

// An empty `daySummary` means there is no estimate for the day. The card explains this in one of
// two ways: the status line names the data still to be entered, and the error text below the card
// covers the case where nothing is left to enter.
QWidget* DailyEnergyScreen::sourcesCard(const std::optional<EnergySummary>& daySummary) {
    const bool enabled = !busy();
    auto* column = new Column({sectionHeading("Данные для расчёта")}, {.spacing = 10});
    const std::optional<double> measured = measuredWeight();
    // The weight comes back together with its source, so the status line names the same candidate
    // that it prints.
    const std::optional<EnergyWeight> weight = energyWeightFor(m_day, measured, m_profile);
    QString status;
    // The profile is asked for first because a weight alone is not enough: resting energy also
    // needs age, height and sex. The weight is only worth mentioning once those are there.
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
    // With the profile or the weight missing, the status line already says what to do, so the
    // error is kept for a day that has both and still gives no sum. Sleep of 600 minutes plus 900
    // of other activities is an example: 1500 is more than the 1440 of a day, which
    // recordedEnergyMinutes refuses when its limit is enforced.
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

// Both the routine choice and the copy from yesterday store a whole new day through `save`; the
// lines about minutes appear only when there is a summary to take them from.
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
                 // Asked again when the choice is made, because setEnabled below reflects only the
                 // moment the card was built.
                 if (!busy())
                     spawn(save(m_day.copyWith({.routine = chosen})));
             }});
    routine->setObjectName("energyRoutine");
    routine->setEnabled(!busy());
    column->add(routine);
    // Looks for the calendar day before the shown one, not for the latest recorded day: on 1 March
    // it must be the last of February, and a gap in the diary means no button.
    const auto previous =
        std::find_if(m_days.cbegin(), m_days.cend(),
                     [this](const EnergyDay& day) { return day.date() == m_date.addDays(-1); });
    if (previous != m_days.cend()) {
        // Copied because the button's callback runs long after this method returns; an iterator or
        // reference into m_days could be invalid by then.
        const EnergyDay yesterday = *previous;
        auto* reuse =
            new TextButton(Icons::copy, "Взять сон, отдых и режим со вчера", [this, yesterday] {
                // `m_day` is read at the press while `yesterday` was fixed when the card was
                // built, so the routine is merged into the day as it is now.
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
        // The hint needs unrecorded time: when the activities already fill the day, there is no
        // room left to add sleep to.
        if (daySummary->unrecordedMinutes > 0 && !hasKind(m_day, EnergyActivityKind::sleep)) {
            column->add(keyed(
                new Text("Сон ещё не указан. Добавьте его, чтобы уточнить расход.", noteStyle()),
                "energyNoSleep"));
        }
    }
    return keyed(new SurfaceCard(column), "energyRoutineCard");
}

// Builds one tile per activity, then the buttons that add activities, sleep and steps.
// `hasJournal` affects only the remark on manual strength activities.
QWidget* DailyEnergyScreen::activitiesCard(bool hasJournal) {
    const bool enabled = !busy();
    auto* column = new Column({sectionHeading("Занятия и сон")}, {.spacing = 8});
    if (m_day.activities().isEmpty()) {
        column->add(keyed(new Text("Добавьте сон, прогулку, дела по дому или другие занятия."),
                          "energyNoActivities"));
    }
    // An activity has no id, so its position identifies it in the callbacks and object names.
    // After the first of three is removed, the former second one becomes number 0 at the next
    // build.
    for (qsizetype index = 0; index < m_day.activities().size(); ++index) {
        const EnergyActivity& activity = m_day.activities()[index];
        QStringList parts{energyMinutesLabel(activity.minutes())};
        if (hasIntensity(activity.kind()))
            parts.append(label(activity.intensity()));
        // Tells the user why this tile adds nothing of its own: beside journal workouts, manual
        // strength counts only when the day's flag declares it a separate session. The switch for
        // that flag is in workoutsCard.
        if (activity.kind() == EnergyActivityKind::strength && hasJournal
            && !m_day.includeManualStrengthWithJournal())
            parts.append("Расход учтён по дневнику");
        auto* remove = new IconButton(Icons::close, "Удалить " + label(activity.kind()).toLower(),
                                      [this, index] {
                                          // Takes the current list at the press and edits a copy,
                                          // since a day is changed only by making a new one with
                                          // copyWith.
                                          QList<EnergyActivity> activities = m_day.activities();
                                          // The list may have become shorter since the tile was
                                          // built. With two activities left, index 2 removes
                                          // nothing and the day is saved with the list as it
                                          // stands.
                                          if (index < activities.size())
                                              activities.removeAt(index);
                                          spawn(save(m_day.copyWith({.activities = activities})));
                                      });
        remove->setObjectName("energyRemoveActivity:" + QString::number(index));
        remove->setEnabled(enabled);
        // A tap opens the editor with this position and no fixed kind, so the result replaces the
        // entry instead of adding one.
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
    // A shortcut offered until the day has sleep; it opens the same editor with the kind already
    // fixed. Further sleep can still be entered through the general button.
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
    // The test is for a recorded value, not for a number above zero: a stored 0 is shown as 0
    // steps, and only an absent value gives the invitation to enter them.
    auto* stepsButton =
        new TextButton(new IllustratedIcon(Glyph::compass, 18),
                       steps ? "Шаги · " + QString::number(*steps) : QString("Указать шаги"),
                       [this] { spawn(editSteps()); });
    stepsButton->setObjectName("energyEditSteps");
    stepsButton->setEnabled(enabled);
    column->add(new Row({stepsButton}));
    // Mirrors walkingStepsMinutes: 6000 steps alone are credited with 60 minutes, but with none
    // beside a walking activity. The number stays stored and shown, so the note explains why it
    // has no effect.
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
    // The question arises only when both sources have strength training, because only then could
    // one session be counted twice. Hiding the switch does not reset the flag stored in the day.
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

// Shows the workout as the calculation sees it, with the user's correction applied, and offers the
// buttons that change that correction.
QWidget* DailyEnergyScreen::workoutTile(const EnergyWorkout& workout) {
    const auto found = m_day.workoutOverrides().find(workout.id);
    // Points into the map of `m_day`, so it is used only while the tile is being built; the
    // callbacks keep copies of the workout or its id instead.
    const WorkoutEnergyOverride* correction =
        found == m_day.workoutOverrides().end() ? nullptr : &found->second;
    const bool excluded = correction && correction->excluded();
    // The correction may be null, which stands for the journal's own data. An empty result means
    // that the workout has no usable duration yet.
    const std::optional<EnergyActivity> activity = workout.asActivity(correction);
    auto* column = new Column({new Text(workout.title, textTheme().titleSmall)}, {.spacing = 4});
    QString second;
    // Exclusion is checked before the activity, so an excluded workout is labelled as such
    // whatever asActivity returned.
    if (excluded)
        second = "Исключена из расчёта";
    else if (!activity)
        second = workout.note.value_or("Нужно уточнить длительность");
    else
        second = energyMinutesLabel(activity->minutes()) + " · " + label(activity->intensity());
    column->add(
        keyed(new Text(second, textTheme().bodyMedium), "energyWorkoutState:" + workout.id));
    // Without an activity the note has already served as the state line above, and repeating it
    // would show the same sentence twice.
    if (workout.note && !excluded && activity)
        column->add(keyed(new Text(*workout.note, noteStyle()), "energyWorkoutNote:" + workout.id));
    auto* actions = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    // An excluded workout offers only the button that counts it again; its minutes and intensity
    // can be edited after that.
    if (!excluded) {
        auto* edit = new TextButton("Уточнить", [this, workout] { spawn(editWorkout(workout)); });
        edit->setObjectName("energyWorkoutEdit:" + workout.id);
        edit->setEnabled(!busy());
        actions->add(edit);
    }
    // `workout` is a reference to the caller's object, which may be gone when the button is
    // pressed, so the callback owns a copy of the id.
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

// Fixed text and a link that depend on neither the day nor a running save, so the button is not
// disabled while the screen is busy.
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
} // namespace veltram
