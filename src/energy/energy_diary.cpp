#include "energy/energy_diary.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace veltram {

QString energyMinutesLabel(qint64 minutes) {
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes - 60 * hours;
    QStringList parts;
    if (hours > 0)
        parts.append(QString::number(hours) + " ч");
    if (rest > 0 || hours == 0)
        parts.append(QString::number(rest) + " мин");
    return parts.join(' ');
}

std::optional<double> readEnergyNumber(const QString& text, bool decimals) {
    const QString trimmed = text.trimmed();
    if (trimmed == "0")
        return 0.0;
    if (decimals)
        return parsePositiveDecimal(trimmed);
    if (const std::optional<qint64> whole = parsePositiveInteger(trimmed))
        return double(*whole);
    return std::nullopt;
}

QString energyBoundsMessage(std::optional<double> value, qint64 min, qint64 max) {
    if (value && std::isfinite(*value) && *value >= double(min) && *value <= double(max))
        return {};
    return "Введите число от " + QString::number(min) + " до " + QString::number(max);
}

std::optional<BodyMeasurement> energyMeasurementOn(const QList<BodyMeasurement>& measurements,
                                                   QDate date) {
    std::optional<BodyMeasurement> newest;
    for (const BodyMeasurement& measurement : measurements) {
        if (measurement.date() > date)
            continue;
        if (!newest || BodyMeasurement::chronological(measurement, *newest) > 0)
            newest = measurement;
    }
    return newest;
}

std::optional<double> energyMeasuredWeight(const std::optional<BodyMeasurement>& measurement) {
    if (!measurement)
        return std::nullopt;
    const std::optional<double> weight = measurement->values().value(BodyMetric::weight);
    if (!weight || !std::isfinite(*weight) || *weight < 30 || *weight > 350)
        return std::nullopt;
    return weight;
}

std::optional<EnergyWeight> energyWeightFor(const EnergyDay& day,
                                            std::optional<double> measuredWeight,
                                            const std::optional<EnergyProfile>& profile) {
    if (day.weightKg())
        return EnergyWeight{*day.weightKg(), EnergyWeightSource::day};
    if (measuredWeight)
        return EnergyWeight{*measuredWeight, EnergyWeightSource::measurements};
    if (profile && profile->weightKg())
        return EnergyWeight{*profile->weightKg(), EnergyWeightSource::profile};
    return std::nullopt;
}

QList<EnergyWorkout> energyWorkoutsFor(const EnergyDay& day,
                                       const QList<WorkoutSession>& sessions) {
    return energyWorkoutsOn(day.date(), sessions, day.workoutOverrides());
}

QList<EnergyActivity> energyWorkoutActivitiesFor(const EnergyDay& day,
                                                 const QList<WorkoutSession>& sessions) {
    return journalWorkoutActivities(energyWorkoutsFor(day, sessions), day.workoutOverrides());
}

std::optional<EnergySummary> energySummaryFor(const EnergyDay& day,
                                              const QList<EnergyActivity>& journalActivities,
                                              const std::optional<EnergyProfile>& profile,
                                              std::optional<EnergyWeight> weight) {
    if (!profile || !weight)
        return std::nullopt;
    try {
        const double resting = profile->restingKcal(weight->kg);
        return summarizeEnergy(day, journalActivities, resting, weight->kg);
    } catch (const engine::ArgumentError&) {
        return std::nullopt;
    }
}

WorkoutEnergyOverrides toggledWorkout(const WorkoutEnergyOverrides& overrides, const QString& id) {
    WorkoutEnergyOverrides next = overrides;
    const auto found = next.find(id);
    if (found == next.end()) {
        next.insert_or_assign(id, WorkoutEnergyOverride({.excluded = true}));
        return next;
    }
    const WorkoutEnergyOverride& stored = found->second;
    if (stored.excluded() && !stored.minutes() && stored.intensity() == EnergyIntensity::moderate) {
        next.erase(found);
        return next;
    }
    next.insert_or_assign(id, stored.copyWith({.excluded = !stored.excluded()}));
    return next;
}

std::optional<WorkoutEnergyOverride>
editedWorkout(const std::optional<WorkoutEnergyOverride>& stored, qint64 shownMinutes,
              const EnergyActivity& edited) {
    const WorkoutEnergyOverride base = stored.value_or(WorkoutEnergyOverride({}));
    const bool minutesChanged = edited.minutes() != shownMinutes;
    if (!minutesChanged && edited.intensity() == base.intensity())
        return std::nullopt;
    WorkoutEnergyOverride::Changes changes{.intensity = edited.intensity()};
    if (minutesChanged)
        changes.minutes = edited.minutes();
    return base.copyWith(changes);
}

EnergyDay reusedRoutine(const EnergyDay& shown, const EnergyDay& previous) {
    QList<EnergyActivityKind> kinds;
    for (const EnergyActivity& activity : shown.activities())
        kinds.append(activity.kind());
    QList<EnergyActivity> activities = shown.activities();
    for (const EnergyActivity& activity : previous.activities()) {
        const bool restful = activity.kind() == EnergyActivityKind::sleep
                             || activity.kind() == EnergyActivityKind::rest;
        if (restful && !kinds.contains(activity.kind()))
            activities.append(activity);
    }
    return shown.copyWith({.activities = activities, .routine = previous.routine()});
}

std::optional<QString> energyUndoText(const EnergyDay& previous, const EnergyDay& next) {
    if (next.activities().size() < previous.activities().size())
        return QString("Занятие удалено");
    if ((previous.intakeKcal() && !next.intakeKcal()) || (previous.weightKg() && !next.weightKg())
        || (previous.walkingSteps() && !next.walkingSteps()))
        return QString("Значение удалено");
    return std::nullopt;
}

namespace {

/// Millionths of a kilogram: every weight the journal keeps is exact in them.
qint64 microKg(double kg) {
    return std::llround(kg * 1'000'000);
}

/// The mean in tenths, halves away from zero, from a sum of millionths.
qint64 meanTenths(qint64 sumMicro, qint64 count) {
    const qint64 denominator = count * 100'000;
    return (2 * sumMicro + denominator) / (2 * denominator);
}

} // namespace

std::optional<EnergyWeightTrend> energyWeightTrend(QDate date,
                                                   const QList<BodyMeasurement>& measurements) {
    const QDate start = date.addDays(-20);
    QSet<QDate> seen;
    qint64 firstSum = 0;
    qint64 firstCount = 0;
    qint64 lastSum = 0;
    qint64 lastCount = 0;
    for (const BodyMeasurement& measurement : measurements) {
        const std::optional<double> weight = measurement.values().value(BodyMetric::weight);
        if (!weight || !std::isfinite(*weight) || measurement.date() < start
            || measurement.date() > date || seen.contains(measurement.date()))
            continue;
        seen.insert(measurement.date());
        const qint64 day = start.daysTo(measurement.date());
        if (day <= 6) {
            firstSum += microKg(*weight);
            ++firstCount;
        } else if (day >= 14) {
            lastSum += microKg(*weight);
            ++lastCount;
        }
    }
    if (firstCount < 2 || lastCount < 2)
        return std::nullopt;
    const qint64 first = meanTenths(firstSum, firstCount);
    const qint64 last = meanTenths(lastSum, lastCount);
    return EnergyWeightTrend{double(first) / 10, double(last) / 10, double(last - first) / 10};
}

QString energyKcal(double kcal) {
    return formatDecimal(std::round(kcal) + 0.0);
}

QString energySignedKcal(double kcal) {
    const double whole = std::round(kcal) + 0.0;
    return QString(whole >= 1 ? "+" : "") + formatDecimal(whole) + " ккал";
}

} // namespace veltram
