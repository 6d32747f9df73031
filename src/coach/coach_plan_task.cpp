#include "coach/coach_plan_task.h"

#include "workouts/workout_format.h"

#include <cmath>

namespace veltram {

QString planSetLabel(const WorkoutExercise& exercise, const WorkoutSet& set) {
    QStringList parts;
    if (set.kg() != 0 || exercise.kind() == LoadKind::bodyweight)
        parts << workoutSetLabel(set, exercise.kind());
    else
        parts << QString::number(set.reps()) + " повт · вес на выбор";
    if (set.warmup())
        parts << "разминка";
    return parts.join(" · ");
}

bool planSetsAcceptable(const QList<WorkoutSet>& sets) {
    if (sets.size() > PlanLimits::sets)
        return false;
    return std::ranges::all_of(sets, [](const WorkoutSet& set) {
        return set.reps() >= PlanLimits::minReps && set.reps() <= PlanLimits::maxReps
               && std::isfinite(set.kg()) && set.kg() >= 0 && set.kg() <= PlanLimits::maxKg;
    });
}

qsizetype codePoints(const QString& text) {
    return text.toUcs4().size();
}

std::optional<QString> planTaskWorkoutProblem(const CoachTask& task) {
    const bool fits = task.exercises.size() <= PlanLimits::exercises
                      && std::ranges::all_of(task.exercises, [](const WorkoutExercise& exercise) {
                             return planSetsAcceptable(exercise.sets());
                         });
    if (fits)
        return std::nullopt;
    return "Задание не подходит для тренировки: допустимо до 24 упражнений, до 20 подходов, от 1 "
           "до 1000 повторений и до 3000 кг. Попросите тренера исправить задание";
}

QDate repeatedPlanDate(QDate date) {
    return date.addDays(7);
}

} // namespace veltram
