#pragma once

// Workouts as plain text for sharing and copying.

#include "workouts/workout_models.h"

#include <vector>

namespace veltram {

/// The most UTF-16 code units of one workout message, its part heading not counted.
inline constexpr qsizetype workoutMessageLimit = 3900;

/// One workout as chat messages: the head (title, start, totals, the energy report of a finished
/// workout, the muscle breakdown), then every exercise with its done sets, runs of equal sets in
/// one row. A message is closed before an exercise or a row that would take it past
/// `workoutMessageLimit`; an exercise carried over repeats its heading with " (продолжение)". With
/// several messages each starts "Тренировка · часть i из n" and a blank line. The head is never
/// split.
std::vector<QString> workoutShareMessages(const WorkoutSession& workout,
                                          const std::optional<QString>& energyReport = {});

/// The text blocks of one journal entry, for `showPersonalDataShare`: the head, the energy report
/// of a finished workout, the muscle breakdown and every exercise of the athlete's own with all its
/// sets, marked done or planned.
std::vector<QString> workoutEntryShareRecords(const WorkoutSession& workout,
                                              const std::optional<QString>& energyReport = {});

/// One text per finished workout, in the given order: its entry blocks joined by blank lines.
std::vector<QString> workoutHistoryShareRecords(const QList<WorkoutSession>& workouts);

/// One exercise with all its sets, one line each; planned exercises of a program day too. With
/// `showDone` each set says whether it was done.
QString workoutPlannedExerciseText(const WorkoutExercise& exercise, bool showDone = false);

} // namespace veltram
