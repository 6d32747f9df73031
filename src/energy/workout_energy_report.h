#pragma once

// The energy of a workout's day, as the workout share dialog offers it beside the workout.

#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/task.h"
#include "workouts/workout_models.h"

#include <optional>

namespace veltram {

/// `energyReportText` of the local day on which the finished `workout` started, counted with the
/// workout itself and `history`; none for an open workout, a day without entries, without a stored
/// profile or without a usable weight (the day's, else the measured one on the workout's start,
/// else the profile's), and when anything read or counted fails as an `Error`. Reads only.
Task<std::optional<QString>>
readWorkoutEnergyReport(WorkoutSession workout, QList<WorkoutSession> history, bool partialHistory,
                        DailyEnergyJournal& journal, MeasurementJournal& measurements);

} // namespace veltram
