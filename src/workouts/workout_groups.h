#pragma once

// Blocks (supersets, circuits, drop sets) and partner training. An index must lie in its list.

#include "workouts/workout_models.h"

namespace veltram {

/// A position in a workout: an exercise and whose turn it is.
struct WorkoutStation {
    qsizetype index = 0;
    bool partnerTurn = false;

    bool operator==(const WorkoutStation&) const = default;
};

/// Links the chosen exercises into a new block that stands, in the order they were chosen, where
/// the first of them stood. That one's earlier block is dissolved. An ArgumentError when the choice
/// does not fit the kind or takes from another block.
QList<WorkoutExercise> groupExercises(const QList<WorkoutExercise>& exercises,
                                      const QList<qsizetype>& indexes, BlockKind kind);

/// Dissolves the block of the exercise at `index`, if it has one.
QList<WorkoutExercise> unlinkBlock(QList<WorkoutExercise> exercises, qsizetype index);

/// The exercise's place in its block, such as "Круг · 2 из 3".
std::optional<QString> stationLabel(const QList<WorkoutExercise>& exercises, qsizetype index);

/// Where the work goes on after a set of the exercise at `index` was recorded.
WorkoutStation nextStation(const WorkoutSession& workout, qsizetype index);

/// Gives the partner the athlete's plan of repetitions, without the weights.
WorkoutExercise seedPartner(const WorkoutExercise& exercise);

/// The workout in partner mode.
WorkoutSession beginPair(const WorkoutSession& workout);

/// The partner's own record of a paired workout.
WorkoutSession partnerRecord(const WorkoutSession& workout);

} // namespace veltram
