#include "workouts/live_workout_rules.h"

#include "platform/clock.h"
#include "workouts/workout_statistics.h"

namespace veltram {

namespace {

bool setsOpen(const QList<WorkoutSet>& sets) {
    return std::ranges::any_of(sets, [](const WorkoutSet& set) { return !set.done(); });
}

/// The record the workout, taken as finished now, sets for the exercise key.
std::optional<ExerciseRecord> recordFor(const WorkoutSession& workout, const QString& key,
                                        const QList<WorkoutSession>& history) {
    const WorkoutSession finished =
        workout.copyWith({.finishedAt = std::max(platform::now(), workout.startedAt())});
    for (const ExerciseRecord& record : workoutRecords(finished, history)) {
        if (record.exercise.key() == key)
            return record;
    }
    return std::nullopt;
}

} // namespace

bool hasWorkLeft(const WorkoutExercise& exercise) {
    if (exercise.sets().isEmpty() && exercise.partnerSets().isEmpty())
        return true;
    return setsOpen(exercise.sets()) || setsOpen(exercise.partnerSets());
}

int firstWithWorkLeft(const QList<WorkoutExercise>& exercises) {
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        if (hasWorkLeft(exercises[i]))
            return int(i);
    }
    return -1;
}

bool newGymRecord(const WorkoutSession& before, const WorkoutSession& after, qsizetype index,
                  const QList<WorkoutSession>& history, bool partialHistory) {
    if (partialHistory || history.isEmpty() || before.partnerTurn() || index < 0
        || index >= after.exercises().size())
        return false;
    const QString key = after.exercises()[index].key();
    const auto recordAfter = recordFor(after, key, history);
    if (!recordAfter)
        return false;
    const auto recordBefore = recordFor(before, key, history);
    if (!recordBefore || recordBefore->metric != recordAfter->metric)
        return true;
    return recordAfter->value > recordBefore->value;
}

} // namespace veltram
