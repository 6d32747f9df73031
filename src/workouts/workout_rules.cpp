#include "workouts/workout_rules.h"

#include "data/text.h"
#include "engine/runtime/errors.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace veltram::workout_rules {
namespace {

bool isValid(const WorkoutSet& set, LoadKind kind) {
    const auto bodyWeight = set.bodyWeightKg();
    return std::isfinite(set.kg()) && set.kg() >= 0
           && (!bodyWeight || (std::isfinite(*bodyWeight) && *bodyWeight > 0)) && set.reps() >= 0
           && set.leftReps().value_or(0) >= 0 && set.rightReps().value_or(0) >= 0
           && (!set.done() || set.canComplete(kind));
}

QList<WorkoutSet> doneSets(QList<WorkoutSet> sets) {
    sets.removeIf([](const WorkoutSet& set) { return !set.done(); });
    return sets;
}

} // namespace

bool isSameRecord(const WorkoutSession& first, const WorkoutSession& second) {
    // A copy of a record is the same record, whose text need not be written twice to know it.
    if (!first.identity().owner_before(second.identity())
        && !second.identity().owner_before(first.identity()))
        return true;
    return encodeJsonUtf8(first.toJson()) == encodeJsonUtf8(second.toJson());
}

void validate(const WorkoutSession& session) {
    if (session.id().isEmpty())
        throw FormatError("Неизвестная тренировка");
    for (const WorkoutExercise& exercise : session.exercises()) {
        if (isBlank(exercise.name()))
            throw FormatError("Введите название упражнения");
        if (!session.paired() && !exercise.partnerSets().isEmpty())
            throw FormatError("Нет второго участника");
        const auto valid = [&](const WorkoutSet& set) { return isValid(set, exercise.kind()); };
        if (!std::ranges::all_of(exercise.sets(), valid)
            || !std::ranges::all_of(exercise.partnerSets(), valid))
            throw FormatError("Проверьте вес и число повторений");
    }
}

void validateArchive(const WorkoutSession& session) {
    validate(session);
    // The sets and the tonnage of `WorkoutSession::totals`, summed in its order, without its
    // count of distinct exercises: that compares their names, the most of what checking every
    // file of a read costs here.
    qsizetype sets = 0;
    double tonnage = 0;
    for (const WorkoutExercise& exercise : session.exercises()) {
        const WorkoutTotals part = exercise.totals();
        sets += part.sets;
        tonnage += part.tonnage;
    }
    if (!session.finishedAt() || *session.finishedAt() < session.startedAt() || sets == 0
        || !std::isfinite(tonnage))
        failDamagedRecord();
}

void validateDone(const WorkoutSession& session) {
    for (const WorkoutExercise& exercise : session.exercises()) {
        if (std::ranges::any_of(exercise.sets(), [](const WorkoutSet& set) { return !set.done(); }))
            throw FormatError("В завершённой тренировке остался невыполненный подход");
    }
}

WorkoutSession completed(const WorkoutSession& session, Instant finishedAt) {
    validate(session);
    const WorkoutTotals totals = session.totals();
    if (totals.sets == 0)
        throw StateError("Отметьте хотя бы один выполненный рабочий подход");
    // Valid sets can still overflow together, and such a record could never be read again.
    if (!std::isfinite(totals.tonnage))
        throw FormatError("Проверьте вес и число повторений");

    QList<WorkoutExercise> kept;
    for (const WorkoutExercise& exercise : session.exercises()) {
        const QList<WorkoutSet> sets = doneSets(exercise.sets());
        const QList<WorkoutSet> partnerSets = doneSets(exercise.partnerSets());
        if (!sets.isEmpty() || !partnerSets.isEmpty())
            kept.append(
                exercise.copyWith({.deferred = false, .sets = sets, .partnerSets = partnerSets}));
    }
    return session.copyWith({.finishedAt = finishedAt,
                             .exercises = normalizeBlocks(std::move(kept)),
                             .partnerTurn = false});
}

QList<WorkoutPlanGap> planGaps(const QList<WorkoutExercise>& exercises) {
    QStringList keys;
    QList<WorkoutPlanGap> gaps;
    for (const WorkoutExercise& exercise : exercises) {
        const auto pending = std::ranges::count_if(
            exercise.sets(), [](const WorkoutSet& set) { return !set.done() && !set.warmup(); });
        if (pending == 0)
            continue;
        const QString key = exercise.key();
        if (const qsizetype known = keys.indexOf(key); known >= 0) {
            gaps[known] = {gaps[known].exerciseName(), gaps[known].pendingSets() + pending};
        } else {
            keys.append(key);
            gaps.emplaceBack(trim(exercise.name()), pending);
        }
    }
    return gaps;
}

void failDamagedRecord() {
    throw FormatError("Повреждена запись тренировки");
}

} // namespace veltram::workout_rules
