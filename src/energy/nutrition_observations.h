#pragma once

// What the person's own journals say for one nutrition calculation: the diary days, measurements
// and finished workouts of the last four weeks, and whether the activity of the first and the last
// week of a period can be compared.

#include "body/body_measurement.h"
#include "energy/daily_energy.h"
#include "workouts/workout_journal.h"

#include <QDate>
#include <QList>

#include <chrono>
#include <functional>

namespace veltram {

/// Where the observations are read. `application()` reads the application's journals; each read
/// fails on its own.
struct NutritionSources {
    std::function<Task<QList<EnergyDay>>(QDate first, QDate last)> energy;
    std::function<Task<QList<BodyMeasurement>>()> measurements;
    std::function<Task<WorkoutHistory>()> history;
    /// How long a read may take before it counts as failed.
    std::chrono::milliseconds limit = std::chrono::seconds(6);

    static NutritionSources application();
};

/// The journals of the 29 days that end on the local day of the calculation.
struct NutritionObservations {
    QDate today;
    QList<EnergyDay> energyDays;
    /// Newest first, as the journal keeps them.
    QList<BodyMeasurement> measurements;
    /// Finished workouts that overlap the window.
    QList<WorkoutSession> sessions;
    bool energyUnavailable = false;
    bool measurementsUnavailable = false;
    /// The history could not be read, or some of its records could not.
    bool workoutsUnavailable = false;

    /// A read that fails with the project's own error or takes longer than the limit sets its flag;
    /// a cancellation gives the whole read up. Each read keeps the record scope of the call.
    static Task<NutritionObservations>
    read(Instant now, NutritionSources sources = NutritionSources::application());
};

/// Whether the activity of the first and the last week of a period differs enough that a weight
/// trend says little about maintenance.
struct NutritionActivityReview {
    int recordedDays = 0;
    int trainingDays = 0;
    bool dailyChanged = false;
    bool trainingChanged = false;
    bool partial = false;

    /// The period from `start` to `end` must span 14, 21 or 28 days, else the ArgumentError
    /// "Выберите период 14, 21 или 28 дней".
    static NutritionActivityReview from(const QList<EnergyDay>& energyDays, QDate end, Instant now,
                                        bool workoutsUnavailable,
                                        const QList<WorkoutSession>& sessions, QDate start);
};

/// The activity of one day in activity units (MET-minutes above rest).
struct NutritionLoad {
    bool described = false;
    bool walking = false;
    /// Everyday activity; none when the day does not describe it.
    std::optional<double> daily;
    double training = 0;
    double journalTraining = 0;

    /// The day model's ArgumentErrors pass through.
    static NutritionLoad from(const EnergyDay& day, const QList<WorkoutSession>& sessions);
};

} // namespace veltram
