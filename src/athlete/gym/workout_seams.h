#pragma once

// What the workout editor takes from the workout texts, histories, records and reviews. Until
// those land, each of these gives the least the editor needs, and is the one place to point at
// the real one.

#include "engine/runtime/task.h"
#include "training/workout_models.h"

#include <QDate>
#include <QStringList>

class QWidget;

namespace veltram {

/// A day as "12 мая", without the year.
QString dayMonthSeam(QDate day);

/// The best the workout reached in one way for an exercise key: 0 heavier at equal repetitions,
/// 1 more repetitions at equal weight.
struct GymRecordMark {
    int metric = 0;
    double value = 0;
};

/// The first record of the finished `workout` for `key` against the workouts that started
/// before it, or none.
std::optional<GymRecordMark> gymRecordSeam(const WorkoutSession& workout, const QString& key,
                                           const QList<WorkoutSession>& history);

/// What the exercise did the last time, for "В прошлый раз: ".
std::optional<QString> previousWorkSeam(const WorkoutExercise& previous);

/// The text blocks of one diary entry for sharing.
QStringList entryShareSeam(const WorkoutSession& workout);

/// The body weight measured on or before the day of `at`.
Task<std::optional<double>> measuredBodyWeightSeam(Instant at);

/// Shows the finished workout; completes when the user is done with it.
Task<> showWorkoutDetailSeam(QWidget* context, WorkoutSession saved);

} // namespace veltram
