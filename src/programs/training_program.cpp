/*
 * Gives the goals their Russian wording and works out what a day plans: its exercises, and which
 * of its prescriptions still apply to a changed list. A prescription is matched by exercise key
 * first and by its sets second, so it is dropped once the sets differ.
 */
#include "programs/training_program.h"

#include <QHash>

namespace veltram {
namespace {

// Sets are compared by position, in repetitions, sides, weight and warm-up. Three planned sets of
// 8 at 0 kg no longer match once one of them has 20 kg or a fourth is added.
bool samePlannedSets(const QList<WorkoutSet>& planned, const QList<WorkoutSet>& given) {
    if (planned.size() != given.size())
        return false;
    for (qsizetype at = 0; at < planned.size(); ++at) {
        const WorkoutSet& a = planned[at];
        const WorkoutSet& b = given[at];
        if (a.reps() != b.reps() || a.leftReps() != b.leftReps() || a.rightReps() != b.rightReps()
            || a.kg() != b.kg() || a.warmup() != b.warmup())
            return false;
    }
    return true;
}

} // namespace

QString label(TrainingGoal goal) {
    // Without a default case, a compiler that checks enum switches can point out a goal added
    // without a label.
    switch (goal) {
    case TrainingGoal::muscleGain:
        return "Набор массы";
    case TrainingGoal::weightLoss:
        return "Снижение веса";
    case TrainingGoal::maintenance:
        return "Поддержание веса";
    case TrainingGoal::strength:
        return "Развитие силы";
    }
    Q_UNREACHABLE();
}

QString genitive(TrainingGoal goal) {
    switch (goal) {
    case TrainingGoal::muscleGain:
        return "набора массы";
    case TrainingGoal::weightLoss:
        return "снижения веса";
    case TrainingGoal::maintenance:
        return "поддержания веса";
    case TrainingGoal::strength:
        return "развития силы";
    }
    Q_UNREACHABLE();
}

std::optional<QList<WorkoutExercise>> TrainingDay::exercises() const {
    if (prescriptions().isEmpty())
        return std::nullopt;
    QList<WorkoutExercise> exercises;
    exercises.reserve(prescriptions().size());
    for (const TrainingPrescription& prescription : prescriptions())
        exercises.append(prescription.exercise);
    return exercises;
}

QList<TrainingPrescription> TrainingDay::targetsFor(const QList<WorkoutExercise>& exercises) const {
    // The pointers lead into the caller's list, so the hash must not outlive this call.
    QHash<QString, const WorkoutExercise*> byKey;
    for (const WorkoutExercise& exercise : exercises)
        byKey.insert(exercise.key(), &exercise);
    QList<TrainingPrescription> kept;
    for (const TrainingPrescription& prescription : prescriptions()) {
        const auto found = byKey.constFind(prescription.exercise.key());
        if (found != byKey.cend()
            && samePlannedSets(prescription.exercise.sets(), (*found)->sets()))
            kept.append(prescription);
    }
    return kept;
}

} // namespace veltram
