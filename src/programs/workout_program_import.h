#pragma once

// A program day as the workout tools use it: planned exercises for the day editor and a new open
// workout that carries the day as its source. A catalog day is the author's free text, read line by
// line with a small grammar of gym notation; what does not read as an exercise is left out of the
// plan but stays in the workout's source note.

#include "programs/training_program.h"
#include "workouts/workout_models.h"

#include <optional>

namespace veltram {

/// The day's prescribed exercises, or else the exercises read from its text, in order.
QList<WorkoutExercise> plannedExercisesFromTrainingDay(const TrainingDay& day);

/// A new open workout for the day. `exercises` and `title` come from the athlete's saved plan of
/// the day; the source note keeps the day's text and the prescriptions the plan left unchanged.
WorkoutSession sessionFromTrainingDay(const TrainingProgram& program, const QString& dayId,
                                      const TrainingDay& day,
                                      std::optional<QList<WorkoutExercise>> exercises = {},
                                      std::optional<QString> title = {},
                                      std::optional<Instant> now = {});

/// The exercise with planned sets as it is added to a day plan (three sets of ten), or as it takes
/// the place of `replacing` (one set per set of that one), counted per side when its guide is.
WorkoutExercise exerciseForTrainingPlan(const WorkoutExercise& exercise,
                                        const std::optional<WorkoutExercise>& replacing = {});

namespace detail {

/// The candidate lines of a day's text, empty ones included.
QStringList trainingDayLines(const QString& text);
/// The exercise one candidate line names, or none.
std::optional<WorkoutExercise> trainingDayLine(const QString& line);

} // namespace detail

} // namespace veltram
