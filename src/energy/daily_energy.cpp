#include "energy/daily_energy.h"

#include "data/calendar_dates.h"
#include "data/json_form.h"

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;

constexpr qint64 minutesOfDay = 1440;
/// 100 steps make a minute of walking, so more than these cannot fit into one day.
constexpr qint64 stepsPerMinute = 100;
constexpr qint64 mostSteps = minutesOfDay * stepsPerMinute;

constexpr auto malformedData = "Некорректные данные в дневнике энергии";
constexpr auto malformedDate = "Некорректная дата в дневнике энергии";

using ActivityFields = EnergyActivity::Fields;
using OverrideFields = WorkoutEnergyOverride::Fields;
using DayFields = EnergyDay::Fields;
using ProfileFields = EnergyProfile::Fields;

constexpr JsonForm activityJson{
    JsonField("kind", &ActivityFields::kind),
    JsonField("minutes", &ActivityFields::minutes),
    // An absent intensity is moderate, which `readIntensity` puts in.
    JsonField("intensity", &ActivityFields::intensity, {orEmpty}),
};

constexpr JsonForm overrideJson{
    JsonField("minutes", &OverrideFields::minutes, {orEmpty}),
    JsonField("manualDuration", &OverrideFields::manualDuration, {orEmpty, unlessEmpty}),
    JsonField("intensity", &OverrideFields::intensity, {orEmpty}),
    JsonField("excluded", &OverrideFields::excluded, {orEmpty}),
};

// A day is written as its date, these keys, its workout overrides and `dayEnd`.
constexpr JsonForm dayEntries{
    JsonField("intakeKcal", &DayFields::intakeKcal, {orEmpty}),
    JsonField("weightKg", &DayFields::weightKg, {orEmpty}),
    JsonField("routine", &DayFields::routine, {orEmpty}),
    JsonField("activities", &DayFields::activities, {orEmpty}),
    JsonField("walkingSteps", &DayFields::walkingSteps, {orEmpty}),
    JsonField("includeManualStrengthWithJournal", &DayFields::includeManualStrengthWithJournal,
              {orEmpty}),
};

constexpr JsonForm dayEnd{
    JsonField("isComplete", &DayFields::isComplete, {orEmpty}),
};

constexpr JsonForm profileJson{
    JsonField("sex", &ProfileFields::sex),
    JsonField("ageYears", &ProfileFields::ageYears),
    JsonField("heightCm", &ProfileFields::heightCm),
    JsonField("weightKg", &ProfileFields::weightKg, {orEmpty}),
};

/// Runs a reader so that it fails only with FormatErrors: a value of the wrong type is malformed
/// data, a broken rule keeps its sentence.
template <typename F>
auto decode(F read) {
    try {
        return read();
    } catch (const JsonTypeError&) {
        throw FormatError(malformedData);
    } catch (const ArgumentError& broken) {
        throw FormatError(broken.message());
    }
}

void readIntensity(const Json& json, EnergyIntensity& intensity) {
    if (jsonMember(json, "intensity").is_null())
        intensity = EnergyIntensity::moderate;
}

/// A member that, when present, must be of a JSON type.
void requireShape(const Json& json, const char* name, bool (Json::*isOfType)() const noexcept) {
    const Json& value = jsonMember(json, name);
    if (!value.is_null() && !(value.*isOfType)())
        throw JsonTypeError(name);
}

QDate readDate(const Json& json) {
    const Json& value = jsonMember(json, "date");
    if (!value.is_string())
        throw JsonTypeError("date");
    const std::optional<QDate> date = parseIsoDay(value.get<QString>());
    if (!date)
        throw FormatError(malformedDate);
    return *date;
}

[[noreturn]] void failTooLong() {
    throw ArgumentError(
        "За день получилось больше 24 часов. Проверьте длительность занятий, тренировки и шаги");
}

void validateMinutes(qint64 minutes) {
    if (minutes < 1 || minutes > minutesOfDay)
        throw ArgumentError("Укажите длительность от 1 до 1 440 минут");
}

void validateWeight(double weightKg) {
    if (!std::isfinite(weightKg) || weightKg < 30 || weightKg > 350)
        throw ArgumentError("Укажите вес от 30 до 350 кг");
}

/// A manual strength session beside a journal strength workout is the same session, unless the
/// day counts them apart.
QList<EnergyActivity> countedActivities(const EnergyDay& day,
                                        const QList<EnergyActivity>& workouts) {
    const auto isStrength = [](const EnergyActivity& activity) {
        return activity.kind() == EnergyActivityKind::strength;
    };
    const bool leaveOutManualStrength =
        !day.includeManualStrengthWithJournal() && std::ranges::any_of(workouts, isStrength);
    QList<EnergyActivity> counted;
    counted.reserve(day.activities().size() + workouts.size());
    for (const EnergyActivity& activity : day.activities()) {
        if (!leaveOutManualStrength || !isStrength(activity))
            counted.append(activity);
    }
    counted.append(workouts);
    return counted;
}

} // namespace

EnergyActivity EnergyActivity::fromJson(const Json& json) {
    return decode([&] {
        validateMinutes(requiredMember<qint64>(json, "minutes"));
        Fields fields = activityJson.read(json);
        readIntensity(json, fields.intensity);
        return EnergyActivity(fields);
    });
}

Json EnergyActivity::toJson() const {
    validateMinutes(minutes());
    return activityJson.write(m_fields);
}

WorkoutEnergyOverride::WorkoutEnergyOverride(const Fields& fields) : m_fields(fields) {
    m_fields.manualDuration = m_fields.manualDuration && m_fields.minutes.has_value();
}

WorkoutEnergyOverride WorkoutEnergyOverride::fromJson(const Json& json) {
    return decode([&] {
        if (!json.is_object())
            throw JsonTypeError("workoutOverrides");
        Fields fields = overrideJson.read(json);
        readIntensity(json, fields.intensity);
        WorkoutEnergyOverride read(fields);
        read.validate();
        return read;
    });
}

Json WorkoutEnergyOverride::toJson() const {
    validate();
    return overrideJson.write(m_fields);
}

void WorkoutEnergyOverride::validate() const {
    if (minutes())
        validateMinutes(*minutes());
}

WorkoutEnergyOverride WorkoutEnergyOverride::copyWith(const Changes& changes) const {
    const bool minutesGiven = changes.minutes || changes.clearMinutes;
    return WorkoutEnergyOverride({
        .minutes = changed(minutes(), changes.minutes, changes.clearMinutes),
        .manualDuration = minutesGiven || manualDuration(),
        .intensity = changes.intensity.value_or(intensity()),
        .excluded = changes.excluded.value_or(excluded()),
    });
}

EnergyDay EnergyDay::fromJson(const Json& json) {
    return decode([&] {
        Fields fields{.date = readDate(json)};
        requireShape(json, "workoutOverrides", &Json::is_object);
        requireShape(json, "activities", &Json::is_array);
        // Read into a copy, since a form starts from empty fields.
        const Fields entries = dayEntries.read(json);
        fields.intakeKcal = entries.intakeKcal;
        fields.weightKg = entries.weightKg;
        fields.routine = entries.routine;
        fields.activities = entries.activities;
        fields.walkingSteps = entries.walkingSteps;
        fields.includeManualStrengthWithJournal = entries.includeManualStrengthWithJournal;
        const Json& overrides = jsonMember(json, "workoutOverrides");
        if (overrides.is_object()) {
            for (const auto& [id, value] : overrides.items())
                fields.workoutOverrides.insert_or_assign(Json(id).get<QString>(),
                                                         WorkoutEnergyOverride::fromJson(value));
        }
        fields.isComplete = dayEnd.read(json).isComplete;
        EnergyDay day(std::move(fields));
        day.validate();
        return day;
    });
}

Json EnergyDay::toJson() const {
    validate();
    Json json = Json::object();
    json.emplace("date", isoDay(date()));
    json.update(dayEntries.write(*m_fields));
    Json overrides = Json::object();
    for (const auto& [id, correction] : workoutOverrides())
        overrides.emplace(id.toStdString(), correction.toJson());
    json.emplace("workoutOverrides", std::move(overrides));
    json.update(dayEnd.write(*m_fields));
    return json;
}

void EnergyDay::validate() const {
    // The date is a key of the journal, so it must have the stored form.
    if (!date().isValid() || date().year() < 1 || date().year() > 9999)
        throw ArgumentError(malformedDate);
    if (weightKg())
        validateWeight(*weightKg());
    if (intakeKcal() && (!std::isfinite(*intakeKcal()) || *intakeKcal() < 0))
        throw ArgumentError("Проверьте количество съеденных калорий");
    for (const auto& [id, correction] : workoutOverrides()) {
        if (id.trimmed().isEmpty())
            throw ArgumentError("Не указана тренировка");
        correction.validate();
    }
    recordedEnergyMinutes(*this);
}

EnergyDay EnergyDay::copyWith(const Changes& changes) const {
    return EnergyDay(Fields{
        .date = date(),
        .intakeKcal = changed(intakeKcal(), changes.intakeKcal, changes.clearIntakeKcal),
        .weightKg = changed(weightKg(), changes.weightKg, changes.clearWeightKg),
        .routine = changes.routine.value_or(routine()),
        .activities = changes.activities.value_or(activities()),
        .walkingSteps = changed(walkingSteps(), changes.walkingSteps, changes.clearWalkingSteps),
        .workoutOverrides = changes.workoutOverrides.value_or(workoutOverrides()),
        .includeManualStrengthWithJournal =
            changes.includeManualStrengthWithJournal.value_or(includeManualStrengthWithJournal()),
        .isComplete = changes.isComplete.value_or(isComplete()),
    });
}

bool EnergyDay::hasEntries() const {
    return isComplete() || intakeKcal() || weightKg() || !activities().isEmpty() || walkingSteps()
           || !workoutOverrides().empty() || routine() != EnergyRoutine::desk;
}

bool EnergyDay::operator==(const EnergyDay& other) const {
    const Fields& mine = *m_fields;
    const Fields& theirs = *other.m_fields;
    return mine.date == theirs.date && mine.intakeKcal == theirs.intakeKcal
           && mine.weightKg == theirs.weightKg && mine.routine == theirs.routine
           && mine.activities == theirs.activities && mine.walkingSteps == theirs.walkingSteps
           && mine.workoutOverrides == theirs.workoutOverrides
           && mine.includeManualStrengthWithJournal == theirs.includeManualStrengthWithJournal
           && mine.isComplete == theirs.isComplete;
}

EnergyProfile EnergyProfile::fromJson(const Json& json) {
    return decode([&] {
        EnergyProfile profile(profileJson.read(json));
        profile.validate();
        return profile;
    });
}

Json EnergyProfile::toJson() const {
    validate();
    return profileJson.write(m_fields);
}

void EnergyProfile::validate() const {
    if (ageYears() < 18 || ageYears() > 100 || !std::isfinite(heightCm()) || heightCm() < 120
        || heightCm() > 230)
        throw ArgumentError("Проверьте возраст и рост");
    if (weightKg())
        validateWeight(*weightKg());
}

double EnergyProfile::restingKcal(double weightKg) const {
    return estimateRestingEnergy(ageYears(), sex(), heightCm(), weightKg);
}

qint64 walkingStepsMinutes(const EnergyDay& day) {
    const qint64 steps = day.walkingSteps().value_or(0);
    if (steps < 0)
        throw ArgumentError("Количество шагов не может быть отрицательным");
    if (steps == 0)
        return 0;
    // A walking activity already covers the walk.
    if (std::ranges::any_of(day.activities(), [](const EnergyActivity& activity) {
            return activity.kind() == EnergyActivityKind::walking;
        }))
        return 0;
    if (steps > mostSteps)
        failTooLong();
    const auto minutes =
        static_cast<qint64>(std::round(static_cast<double>(steps) / stepsPerMinute));
    return std::clamp<qint64>(minutes, 1, minutesOfDay);
}

qint64 recordedEnergyMinutes(const EnergyDay& day, const QList<EnergyActivity>& workouts,
                             bool enforceLimit) {
    qint64 total = walkingStepsMinutes(day);
    for (const EnergyActivity& activity : countedActivities(day, workouts)) {
        validateMinutes(activity.minutes());
        total += activity.minutes();
        if (enforceLimit && total > minutesOfDay)
            failTooLong();
    }
    return total;
}

EnergySummary summarizeEnergy(const EnergyDay& day, const QList<EnergyActivity>& workouts,
                              double restingKcal, double weightKg) {
    day.validate();
    validateWeight(weightKg);
    if (!std::isfinite(restingKcal) || restingKcal <= 0)
        throw ArgumentError("Проверьте расход энергии в покое");
    const qint64 recorded = recordedEnergyMinutes(day, workouts);
    const qint64 unrecorded = minutesOfDay - recorded;
    const auto steps = static_cast<double>(walkingStepsMinutes(day));

    // Resting energy covers 1 MET all day, so every other term adds only what lies above it.
    double total =
        (factor(day.routine()) - 1) * weightKg * static_cast<double>(unrecorded) / 60 + restingKcal;
    // Walking at 3 MET.
    total += 2 * weightKg * steps / 60;
    double exercise = 0;
    for (const EnergyActivity& activity : countedActivities(day, workouts)) {
        const double added =
            (activity.met() - 1) * weightKg * static_cast<double>(activity.minutes()) / 60;
        total += added;
        if (countsAsExercise(activity.kind()))
            exercise += added;
    }
    const std::optional<double> balance =
        day.intakeKcal() ? std::optional(*day.intakeKcal() - total) : std::nullopt;
    return {
        .totalKcal = total,
        .balanceKcal = balance,
        .exerciseKcal = exercise,
        .unrecordedMinutes = unrecorded,
        .recordedMinutes = recorded,
        .restingKcal = restingKcal,
    };
}

} // namespace veltram
