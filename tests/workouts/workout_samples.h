/*
 * Builds the workout records that the tests share, so that a test names just the values it checks.
 * The set and exercise helpers feed workout(), pairedWorkout() builds on that, and textOf() turns
 * the results into JSON text for comparing.
 */
#pragma once

#include "tests/support/fake_clock.h"
#include "tests/support/testing.h"
#include "workouts/workout_models.h"

namespace veltram::test {

inline WorkoutSet doneSet(double kg = 60, qint64 reps = 8) {
    return WorkoutSet({.kg = kg, .reps = reps, .done = true});
}

inline WorkoutSet plannedSet(double kg = 60, qint64 reps = 8) {
    return WorkoutSet({.kg = kg, .reps = reps});
}

// The passed set stays as it is; the warm-up is a changed copy.
inline WorkoutSet warmup(const WorkoutSet& set) {
    return set.copyWith({.warmup = true});
}

inline WorkoutExercise exercise(QString name, QList<WorkoutSet> sets = {},
                                QList<WorkoutSet> partnerSets = {}) {
    return WorkoutExercise({.name = name, .sets = sets, .partnerSets = partnerSets});
}

// With the default id, exercises linked in separate calls land in the same block.
inline WorkoutExercise linked(const WorkoutExercise& exercise, BlockKind kind, QString id = "b") {
    return exercise.copyWith({.block = TrainingBlock{id, kind}});
}

inline MachineStamp machine(QString id = "m1") {
    return MachineStamp({.id = id, .gym = "Зал", .name = "Смит"});
}

/// An open workout that starts now.
inline WorkoutSession workout(QList<WorkoutExercise> exercises = {exercise("Жим", {doneSet()})}) {
    return WorkoutSession::start({.exercises = exercises});
}

inline WorkoutSession pairedWorkout(QList<WorkoutExercise> exercises, bool partnerTurn = false) {
    return workout(exercises).copyWith({.paired = true, .partnerTurn = partnerTurn});
}

/// The written text, by which records are compared.
template <typename Record>
QString textOf(const Record& record) {
    return encodeJson(record.toJson());
}

// One record per line, so a difference in order or in number shows as well.
template <typename Record>
QString textOf(const QList<Record>& records) {
    QStringList texts;
    for (const Record& record : records)
        texts.append(textOf(record));
    return texts.join('\n');
}

} // namespace veltram::test
