#pragma once

// Which finished journal workouts belong to a diary day and how many of their minutes count there,
// and the share text of a day's energy. Overlapping workouts count their common minutes once, and
// a duration the user typed is counted before the journal's times.
//
// How the diary and the workout share dialog compose them: `energyWorkoutsOn` lists the day's
// workouts; `journalWorkoutActivities` turns them into strength activities with the day's
// corrections; `summarizeEnergy` adds those to the day at the chosen weight; `energyReportText`
// writes the result.

#include "energy/daily_energy.h"
#include "workouts/workout_models.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace veltram {

/// One journal workout as one day sees it.
struct EnergyWorkout {
    QString id;
    QString title;
    /// Counted on this day; 0 when none count.
    qint64 minutes = 0;
    /// Why the minutes are not the whole workout, when they are not.
    std::optional<QString> note;

    /// A strength activity of the counted minutes at the correction's intensity (moderate
    /// without one); none for an excluded workout or one that counts no minute.
    std::optional<EnergyActivity> asActivity(const WorkoutEnergyOverride* correction) const;

    bool operator==(const EnergyWorkout&) const = default;
};

/// "Совпадающие минуты уже учтены в другой тренировке".
extern const QString energyOverlapNote;
/// "Учтено время до полуночи. Следующий день заполняется отдельно".
extern const QString energyMidnightNote;
/// "Только часть тренировки за этот день".
extern const QString energyPartNote;
/// "Уточните длительность. Время из дневника не учтено".
extern const QString energyDurationNote;

/// The finished workouts of `sessions` (any order, repeats of an id after the first ignored) that
/// belong to the local day `date`, by start time and then id. A day is the minutes from its local
/// midnight to the next one: 1380 or 1500 when the clock changes. Workouts with a duration typed
/// in `corrections` claim their minutes first; the others count only minutes nobody claimed.
QList<EnergyWorkout> energyWorkoutsOn(QDate date, const QList<WorkoutSession>& sessions,
                                      const WorkoutEnergyOverrides& corrections);

/// The sessions of `sessions` that `energyWorkoutsOn(date, …)` counts, by start time and then id:
/// the finished ones that belong to the day, each id as the list first names it. The day's
/// workouts come the same from this short list as from the whole history.
QList<WorkoutSession> energySessionsOn(QDate date, const QList<WorkoutSession>& sessions);

/// The activities `summarizeEnergy` takes for the day's journal workouts, in their order.
QList<EnergyActivity> journalWorkoutActivities(const QList<EnergyWorkout>& workouts,
                                               const WorkoutEnergyOverrides& corrections);

/// The share text of a day's energy: the heading with the date, the expenditure and, with an
/// intake, the intake and the balance, whole kilocalories grouped by thousands. `partial` says some
/// workouts could not be read; such a text is an estimate even for a finished day.
QString energyReportText(const EnergyDay& day, const EnergySummary& summary, bool partial);

} // namespace veltram
