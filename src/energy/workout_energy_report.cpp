#include "energy/workout_energy_report.h"

#include "data/calendar_dates.h"
#include "energy/workout_energy.h"

#include <cmath>

namespace veltram {
namespace {

bool usableWeight(std::optional<double> kg) {
    return kg && std::isfinite(*kg) && *kg >= 30 && *kg <= 350;
}

} // namespace

Task<std::optional<QString>>
readWorkoutEnergyReport(WorkoutSession workout, QList<WorkoutSession> history, bool partialHistory,
                        DailyEnergyJournal& journal, MeasurementJournal& measurements) {
    if (!workout.finishedAt())
        co_return std::nullopt;
    try {
        const QDate date = civil(workout.startedAt());
        const std::optional<EnergyDay> day = co_await journal.readDay(date);
        if (!day || !day->hasEntries())
            co_return std::nullopt;
        const std::optional<EnergyProfile> profile = co_await journal.readProfile();
        if (!profile)
            co_return std::nullopt;
        std::optional<double> weight = day->weightKg();
        if (!weight)
            weight = co_await measurements.weightOn(workout.startedAt());
        if (!usableWeight(weight))
            weight = profile->weightKg();
        if (!weight)
            co_return std::nullopt;

        // The shared workout first, so that it counts even before the history holds it.
        QList<WorkoutSession> sessions{workout};
        sessions.append(history);
        const QList<EnergyWorkout> workouts =
            energyWorkoutsOn(date, sessions, day->workoutOverrides());
        const QList<EnergyActivity> activities =
            journalWorkoutActivities(workouts, day->workoutOverrides());
        const double resting = profile->restingKcal(*weight);
        const EnergySummary summary = summarizeEnergy(*day, activities, resting, *weight);
        co_return energyReportText(*day, summary, partialHistory);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

} // namespace veltram
