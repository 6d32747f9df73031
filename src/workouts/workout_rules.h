#pragma once

// What the journal accepts and how it turns a draft into a record. Pure, so usable on workers.

#include "workouts/workout_models.h"

namespace veltram::workout_rules {

/// Whether the two are written as the same text.
bool isSameRecord(const WorkoutSession& first, const WorkoutSession& second);

/// A FormatError for a workout that may not be stored even as a draft.
void validate(const WorkoutSession& session);

/// A FormatError for a workout that may not be stored as a finished one.
void validateArchive(const WorkoutSession& session);

/// A FormatError for a finished workout that keeps one of the athlete's own sets not done, which
/// no finished record may: every write of a finished workout passes here.
void validateDone(const WorkoutSession& session);

/// The finished record of a workout: only what was done. A StateError without a working set.
WorkoutSession completed(const WorkoutSession& session, Instant finishedAt);

/// The athlete's planned working sets that are not marked, by exercise.
QList<WorkoutPlanGap> planGaps(const QList<WorkoutExercise>& exercises);

[[noreturn]] void failDamagedRecord();

} // namespace veltram::workout_rules
