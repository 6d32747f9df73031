#pragma once

// The athlete's own version of a program day: changed exercises, a title of their own, or both.
// It applies to workouts started afterwards; a finished workout keeps its own copy.

#include "engine/runtime/task.h"
#include "workouts/workout_exercise.h"

#include <optional>

namespace veltram {

/// A saved plan of one day. At least one of the two is there when it was saved here.
struct TrainingDayEdit {
    std::optional<QList<WorkoutExercise>> exercises;
    std::optional<QString> title;
};

/// Holds nothing itself: every value works on the records of the current scope.
class TrainingPlanStore {
public:
    /// None when the day has no plan of its own. A stored plan of another form is a FormatError,
    /// "Не удалось прочитать личный план дня"; a member of the wrong type a JsonTypeError.
    Task<std::optional<TrainingDayEdit>> readEdit(QString programId, QString dayId) const;
    /// Stores the plan: the athlete's own sets copied undone, without the partner's. A title blank
    /// after trimming is an ArgumentError and changes nothing; with neither part the plan is reset.
    Task<> saveDay(QString programId, QString dayId,
                   std::optional<QList<WorkoutExercise>> exercises,
                   std::optional<QString> title) const;
    /// The day returns to the program's own plan.
    Task<> resetDay(QString programId, QString dayId) const;

    /// "veltram.training.plan.v1." and the content key of [program id, day id], before scoping;
    /// the same on every device.
    static QString key(const QString& programId, const QString& dayId);
};

} // namespace veltram
