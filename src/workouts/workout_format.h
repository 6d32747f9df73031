#pragma once

// The short texts with which the training tools show numbers, dates, sets, efforts, planned
// exercises and the muscle breakdown. Pure; dates are shown in local time.

#include "workouts/workout_muscles.h"

namespace veltram {

/// The repetitions of a set as they follow its load: "10 повт", or with sides "Л 8 · П 7", a
/// missing side written "—".
QString sideRepsLabel(const WorkoutSet& set);

/// A number of the athlete tools: `formatGroupedDecimal`, as in 1 234,5 (U+202F between groups).
QString workoutNumber(double value);

/// "5 мар 2025", or "21 мая" without the year: the local day.
QString workoutDate(Instant at, bool year = true);
/// "07:05" on the local clock.
QString workoutTime(Instant at);

/// The load, " × ", the repetitions and the effort: "2 × 22,5 кг × Л 8 · П 8 · RIR 2 · RPE 8",
/// "Свой вес + 10 кг × 6 повт".
QString workoutSetLabel(const WorkoutSet& set, LoadKind kind);
/// "RIR 2 · RPE 8"; none without repetitions in reserve.
std::optional<QString> workoutEffortLabel(const WorkoutSet& set);

/// A one-line plan: "3 × 10 повт · 60 кг" for equal sets, "Подходов · 5" for differing ones,
/// "Добавьте подходы" for none.
QString plannedExerciseSummary(const WorkoutExercise& exercise);

/// One line per loaded group, "• Грудь — 4 подх · 40 повт", each followed by its loaded regions,
/// "    Середина груди — 4 подх"; empty for an empty summary.
QString workoutMuscleBreakdown(const MuscleSummary& summary);

} // namespace veltram
