// The editors of the day screen: the date, the intake, the weight, the steps, an activity, a
// workout from the journal and the profile. Each asks, then stores the whole day.

#include "energy/daily_energy_screen.h"
#include "energy/energy_diary.h"
#include "energy/energy_forms.h"
#include "widgets/calendar_day_picker.h"

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

// Gives the profile form a sex to suggest. Empty both without a measurement and for a measurement
// that does not state the sex, so the form is not given a guess.
std::optional<NutritionSex> sexOf(const std::optional<BodyMeasurement>& measurement) {
    if (!measurement || !measurement->sex())
        return std::nullopt;
    return *measurement->sex() == RfmSex::male ? NutritionSex::male : NutritionSex::female;
}

} // namespace

Task<> DailyEnergyScreen::pickDate() {
    if (busy())
        co_return;
    const QDate selected = m_date;
    // If the device's clock is set before the first day of the diary, today would precede `first`;
    // taking the later date keeps the range at one day or more.
    const QDate last = std::max(firstEnergyDay, today());
    // From the first day of the diary to today, today in bold.
    CalendarDayOptions options{.title = "Выберите день",
                               .initial = selected,
                               .first = firstEnergyDay,
                               .last = last,
                               .emphasized = last,
                               .calendarKey = "energy-date-picker",
                               .chooseKey = "energy-date-choose"};
    const std::optional<QDate> chosen =
        co_await guarded(this, pickCalendarDay(this, std::move(options)));
    // Compared with `m_date` after the wait, not with `selected`, so picking the day already on
    // screen does not open it again.
    if (chosen && *chosen != m_date)
        go(*chosen);
}

// The pattern shared with editWeight and editSteps: no result means the form was left and nothing
// is saved, while a result without a value means that the entry is to be cleared.
Task<> DailyEnergyScreen::editIntake() {
    if (busy())
        co_return;
    EnergyNumberForm form{.fieldKey = "energyIntake",
                          .help = "Введите общую сумму из дневника питания или по своему подсчёту.",
                          .label = "Съедено за день",
                          .max = 30000,
                          .min = 0,
                          .title = "Поступление из еды",
                          .unit = "ккал",
                          .initial = m_day.intakeKcal()};
    const std::optional<EnergyNumberResult> result =
        co_await guarded(this, editEnergyNumber(this, form));
    if (!result)
        co_return;
    EnergyDay::Changes changes;
    // An entered 0 is a value and is stored, which still gives a balance. Clearing needs its own
    // flag because copyWith reads an empty intake as "keep the old one".
    if (result->value)
        changes.intakeKcal = result->value;
    else
        changes.clearIntakeKcal = true;
    const EnergyDay next = m_day.copyWith(changes);
    co_await save(next);
}

// The limits repeat those of EnergyDay::validate. The weight belongs to this day alone; once it is
// cleared, energyWeightFor has only the measurement and the profile left to choose from.
Task<> DailyEnergyScreen::editWeight() {
    if (busy())
        co_return;
    EnergyNumberForm form{.fieldKey = "energyWeight",
                          .help = "Этот вес используется для расчёта выбранного дня.",
                          .label = "Вес тела",
                          .max = 350,
                          .min = 30,
                          .title = "Вес на эту дату",
                          .unit = "кг",
                          .initial = m_day.weightKg(),
                          .decimals = true};
    const std::optional<EnergyNumberResult> result =
        co_await guarded(this, editEnergyNumber(this, form));
    if (!result)
        co_return;
    EnergyDay::Changes changes;
    if (result->value)
        changes.weightKg = result->value;
    else
        changes.clearWeightKg = true;
    const EnergyDay next = m_day.copyWith(changes);
    co_await save(next);
}

Task<> DailyEnergyScreen::editSteps() {
    if (busy())
        co_return;
    const std::optional<qint64> steps = m_day.walkingSteps();
    // The upper limit fits the credit of one minute per 100 steps: 144000 steps make 1440 minutes,
    // a full day.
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
    const std::optional<EnergyNumberResult> result =
        co_await guarded(this, editEnergyNumber(this, form));
    if (!result)
        co_return;
    EnergyDay::Changes changes;
    // The form works with doubles but a day stores whole steps, so a fraction is cut off: 6543.9
    // becomes 6543.
    if (result->value)
        changes.walkingSteps = qint64(std::trunc(*result->value));
    else
        changes.clearWalkingSteps = true;
    const EnergyDay next = m_day.copyWith(changes);
    co_await save(next);
}

// With an index it edits that entry, with a fixed kind it adds one of that kind, and with neither
// it adds whatever the user chooses.
Task<> DailyEnergyScreen::editActivity(std::optional<EnergyActivityKind> fixedKind,
                                       std::optional<qsizetype> index) {
    if (busy())
        co_return;
    std::optional<EnergyActivity> shown;
    // An index past the end leaves `shown` empty, and the form then works as for a new activity.
    if (index && *index < m_day.activities().size())
        shown = m_day.activities()[*index];
    const bool hasJournal = !journalActivities(m_day).isEmpty();
    const std::optional<EnergyActivity> result =
        co_await guarded(this, editEnergyActivity(this, shown, fixedKind, hasJournal));
    if (!result)
        co_return;
    QList<EnergyActivity> activities = m_day.activities();
    // The bounds are checked again because the day may have changed while the form was open; if
    // the entry is gone, the answer is appended and not lost. `shown` is set only with an index,
    // so reading `*index` is valid here.
    if (shown && *index < activities.size())
        activities[*index] = *result;
    else
        activities.append(*result);
    const EnergyDay next = m_day.copyWith({.activities = activities});
    co_await save(next);
}

// Taken by value so that the workout lives in the coroutine's frame across the waits, whatever
// happens to the caller's object.
Task<> DailyEnergyScreen::editWorkout(EnergyWorkout workout) {
    if (busy())
        co_return;
    const auto found = m_day.workoutOverrides().find(workout.id);
    std::optional<WorkoutEnergyOverride> stored;
    if (found != m_day.workoutOverrides().end())
        stored = found->second;
    const WorkoutEnergyOverride base = stored.value_or(WorkoutEnergyOverride({}));
    // The user's correction goes before the journal: with 75 minutes in the journal and 60 in the
    // correction, the form opens with 60.
    const qint64 minutes = base.minutes().value_or(workout.minutes);
    std::optional<EnergyActivity> shown;
    // An activity needs at least one minute, so a workout without a known duration opens the form
    // with no activity to start from.
    if (minutes >= 1) {
        shown = EnergyActivity({.kind = EnergyActivityKind::strength,
                                .minutes = minutes,
                                .intensity = base.intensity()});
    }
    const std::optional<EnergyActivity> result = co_await guarded(
        this, editEnergyActivity(this, shown, EnergyActivityKind::strength, false, workout.title));
    if (!result)
        co_return;
    // Receives the minutes the form started with besides the answer, so the two can be compared.
    // An empty result means there is no correction to store.
    const std::optional<WorkoutEnergyOverride> edited = editedWorkout(stored, minutes, *result);
    if (!edited)
        co_return;
    WorkoutEnergyOverrides overrides = m_day.workoutOverrides();
    // Replaces the correction of this workout or adds the first one, leaving the others alone. The
    // map's operator[] is no substitute, because an override has no default constructor.
    overrides.insert_or_assign(workout.id, *edited);
    const EnergyDay next = m_day.copyWith({.workoutOverrides = overrides});
    co_await save(next);
}

// The id is used up before this method returns: the new map goes into the day handed to `save`, so
// the reference need not outlive the call.
void DailyEnergyScreen::toggleWorkout(const QString& id) {
    spawn(save(m_day.copyWith({.workoutOverrides = toggledWorkout(m_day.workoutOverrides(), id)})));
}

// The profile is not part of a day, so it goes to the journal by its own call, and this method
// handles the saving state and the failure message itself.
Task<> DailyEnergyScreen::editProfile() {
    if (busy())
        co_return;
    const std::optional<BodyMeasurement> measurement = energyMeasurementOn(m_measurements, m_date);
    const std::optional<double> height =
        measurement ? measurement->values().value(BodyMetric::height) : std::nullopt;
    // A stored profile takes precedence; the offered one fills the form only until the user has
    // saved their own.
    const std::optional<EnergyProfile> initial = m_profile ? m_profile : m_offeredProfile;
    const std::optional<EnergyProfile> result =
        co_await guarded(this, editEnergyProfile(this, height, sexOf(measurement),
                                                 energyMeasuredWeight(measurement), initial));
    if (!result)
        co_return;
    // Set and drawn before the wait, so the screen shows the saving state while the profile is
    // being stored; the end of the method takes it back after success and after an Error alike.
    m_saving = true;
    rebuild();
    bool failed = false;
    try {
        co_await guarded(this, m_journal.saveProfile(*result));
    } catch (const Error&) {
        failed = true;
    }
    // The screen takes over the new profile only after it was stored. On failure it keeps the
    // former one, so the estimate does not rest on data that would be gone at the next start.
    if (failed)
        message("Не удалось сохранить данные для расчёта");
    else
        m_profile = result;
    m_saving = false;
    rebuild();
}
} // namespace veltram
