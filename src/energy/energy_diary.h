#pragma once

// The rules of the energy diary screen that need no screen: which weight a day is counted at,
// the day's journal workouts and summary, the corrections of journal workouts, what the previous
// day lends, the numbers the forms read, the labels of minutes and the weight trend of the week
// card.

#include "body/body_measurement.h"
#include "energy/workout_energy.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace veltram {

/// The first day the diary offers.
inline const QDate firstEnergyDay{2000, 1, 1};

/// "0 мин", "45 мин", "1 ч", "1 ч 30 мин", "24 ч".
QString energyMinutesLabel(qint64 minutes);

/// What a number field of the diary reads: exactly "0" as 0, else a positive number (with
/// `decimals` a decimal one), trimmed; none for anything else.
std::optional<double> readEnergyNumber(const QString& text, bool decimals);
/// "Введите число от 0 до 30000" unless the value is present, finite and within min..max.
QString energyBoundsMessage(std::optional<double> value, qint64 min, qint64 max);

/// Where the weight of a day comes from, in this order of preference.
enum class EnergyWeightSource { day, measurements, profile };

struct EnergyWeight {
    double kg = 0;
    EnergyWeightSource source = EnergyWeightSource::day;
};

/// The newest measurement (by date, then creation time, then id) dated on or before `date`.
std::optional<BodyMeasurement> energyMeasurementOn(const QList<BodyMeasurement>& measurements,
                                                   QDate date);
/// The weight of that measurement when it lies within 30..350 kg; older ones are not searched.
std::optional<double> energyMeasuredWeight(const std::optional<BodyMeasurement>& measurement);
/// The day's own weight, else the measured one, else the profile's reserve weight.
std::optional<EnergyWeight> energyWeightFor(const EnergyDay& day,
                                            std::optional<double> measuredWeight,
                                            const std::optional<EnergyProfile>& profile);

/// The day's journal workouts as `energyWorkoutsOn` lists them.
QList<EnergyWorkout> energyWorkoutsFor(const EnergyDay& day, const QList<WorkoutSession>& sessions);
/// Their activities with the day's corrections.
QList<EnergyActivity> energyWorkoutActivitiesFor(const EnergyDay& day,
                                                 const QList<WorkoutSession>& sessions);
/// The day's sum; none without a profile or a weight, or when the day or the weight is refused.
std::optional<EnergySummary> energySummaryFor(const EnergyDay& day,
                                              const QList<EnergyActivity>& journalActivities,
                                              const std::optional<EnergyProfile>& profile,
                                              std::optional<EnergyWeight> weight);

/// "Учесть" or "Исключить" of a journal workout: a plain exclusion taken back leaves no
/// correction; any other correction keeps what it corrects.
WorkoutEnergyOverrides toggledWorkout(const WorkoutEnergyOverrides& overrides, const QString& id);
/// The correction after the activity form of a journal workout returned `edited`, where the form
/// showed `shownMinutes`; none when nothing changed. Only changed minutes count as typed.
std::optional<WorkoutEnergyOverride>
editedWorkout(const std::optional<WorkoutEnergyOverride>& stored, qint64 shownMinutes,
              const EnergyActivity& edited);

/// The shown day with the previous day's routine and its sleep and rest activities of kinds the
/// shown day lacks.
EnergyDay reusedRoutine(const EnergyDay& shown, const EnergyDay& previous);

/// "Занятие удалено" when an activity went, "Значение удалено" when an intake, a weight or steps
/// went; none otherwise.
std::optional<QString> energyUndoText(const EnergyDay& previous, const EnergyDay& next);

/// The first-week and last-week mean weight of the 21 days ending on `date`, in tenths of a
/// kilogram, and their change; none unless each of the two weeks has two weighing days.
struct EnergyWeightTrend {
    double first = 0;
    double last = 0;
    double change = 0;

    bool operator==(const EnergyWeightTrend&) const = default;
};
std::optional<EnergyWeightTrend> energyWeightTrend(QDate date,
                                                   const QList<BodyMeasurement>& measurements);

/// A whole number of kilocalories, halves away from zero, never -0: "2885".
QString energyKcal(double kcal);
/// `energyKcal` with "+" from 1 on and " ккал": "+12 ккал", "0 ккал", "-5 ккал".
QString energySignedKcal(double kcal);

} // namespace veltram
