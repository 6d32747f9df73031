#pragma once

#include "platform/instant.h"
#include "workouts/workout_models.h"

#include <QDate>
#include <QTime>

#include <chrono>

namespace veltram::test {

/// A finished workout of the local clock: started on `day` at `start`, `length` long.
inline WorkoutSession finishedWorkout(const QString& id, QDate day, QTime start,
                                      std::chrono::seconds length,
                                      QList<WorkoutExercise> exercises = {}) {
    const Instant started = Instant::fromLocal(day, start);
    return WorkoutSession({.id = id,
                           .title = "Тренировка " + id,
                           .startedAt = started,
                           .finishedAt = started + length,
                           .exercises = std::move(exercises)});
}

} // namespace veltram::test
