/*
 * Links exercises into blocks, decides where a workout goes after a recorded set, and derives the
 * partner's side of a paired workout. A block is no object of its own: its members are the
 * exercises that carry the same block id, so each question about it starts with a scan by
 * blockMembers. Functions take lists and sessions and return changed copies, which the caller has
 * to keep. For a pair, beginPair seeds the partner's sets, nextStation alternates the turns, and
 * partnerRecord extracts the partner's result.
 */
#include "workouts/workout_groups.h"

#include "data/identifiers.h"
#include "engine/runtime/errors.h"

#include <QSet>

#include <algorithm>

namespace veltram {
namespace {

/// The indexes of the exercises in the block of the one at `index`, itself included.
QList<qsizetype> blockMembers(const QList<WorkoutExercise>& exercises, qsizetype index) {
    const auto& block = exercises[index].block();
    QList<qsizetype> members;
    // Without a block the loop never starts, so the result is empty rather than the exercise
    // alone; unlinkBlock and nextInBlock then have nothing to do.
    for (qsizetype i = 0; block && i < exercises.size(); ++i) {
        if (exercises[i].block() && exercises[i].block()->id == block->id)
            members.append(i);
    }
    return members;
}

/// No sets yet is work too: the athlete adds them there.
bool hasWork(const WorkoutExercise& exercise, bool partnerTurn) {
    const QList<WorkoutSet> sets = exercise.forTurn(partnerTurn).sets();
    return sets.isEmpty() || !std::ranges::all_of(sets, &WorkoutSet::done);
}

/// The first of the block's other members with work left, going round from `index`.
std::optional<WorkoutStation> nextInBlock(const WorkoutSession& workout, qsizetype index) {
    const QList<qsizetype> members = blockMembers(workout.exercises(), index);
    const qsizetype position = members.indexOf(index);
    // Step 0 would be the exercise itself, so counting starts at 1. With members 2, 3, 4 and index
    // 3 the position is 1, and the steps visit 4 and then 2. On each member the athlete's turn is
    // tried before the partner's.
    for (qsizetype step = 1; step < members.size(); ++step) {
        const qsizetype member = members[(position + step) % members.size()];
        if (hasWork(workout.exercises()[member], false))
            return WorkoutStation{member, false};
        if (workout.paired() && hasWork(workout.exercises()[member], true))
            return WorkoutStation{member, true};
    }
    return std::nullopt;
}

} // namespace

QList<WorkoutExercise> groupExercises(const QList<WorkoutExercise>& exercises,
                                      const QList<qsizetype>& indexes, BlockKind kind) {
    const QSet<qsizetype> chosen(indexes.begin(), indexes.end());
    // The set drops duplicates, so a smaller size means that an index was chosen twice.
    if (chosen.size() != indexes.size() || !fitsBlock(kind, indexes.size()))
        throw ArgumentError("Проверьте состав группы");
    // Unlinking the first exercise's block before the check lets its members be regrouped; a block
    // still found on a chosen exercise is another one. Members of the old block that are not
    // chosen stay in the list unlinked.
    const QList<WorkoutExercise> base = unlinkBlock(exercises, indexes.first());
    if (std::ranges::any_of(indexes, [&](qsizetype i) { return base[i].block().has_value(); }))
        throw ArgumentError("Сначала разъедините другую группу");

    const TrainingBlock block{.id = newRecordId(), .kind = kind};
    QList<WorkoutExercise> grouped;
    // From A, B, C, D with the choice 2, 0: A is skipped at 0, B is copied, C and A go in together
    // at 2, and D follows, giving B, C, A, D.
    for (qsizetype i = 0; i < base.size(); ++i) {
        if (i == indexes.first()) {
            for (const qsizetype member : indexes)
                grouped.append(base[member].copyWith({.block = block}));
        } else if (!chosen.contains(i)) {
            grouped.append(base[i]);
        }
    }
    return grouped;
}

QList<WorkoutExercise> unlinkBlock(QList<WorkoutExercise> exercises, qsizetype index) {
    // The member list is complete before the first block is cleared, so the clearing cannot
    // shorten it.
    for (const qsizetype member : blockMembers(exercises, index))
        exercises[member] = exercises[member].copyWith({.clearBlock = true});
    return exercises;
}

std::optional<QString> stationLabel(const QList<WorkoutExercise>& exercises, qsizetype index) {
    const auto& block = exercises[index].block();
    if (!block)
        return std::nullopt;
    // A drop set shows its kind alone, without a position.
    if (block->kind == BlockKind::drop)
        return label(block->kind);
    const QList<qsizetype> members = blockMembers(exercises, index);
    return QStringLiteral("%1 · %2 из %3")
        .arg(label(block->kind))
        .arg(members.indexOf(index) + 1)
        .arg(members.size());
}

WorkoutStation nextStation(const WorkoutSession& workout, qsizetype index) {
    const WorkoutExercise& exercise = workout.exercises()[index];
    const bool turn = workout.partnerTurn();
    const bool isDropSet = exercise.block() && exercise.block()->kind == BlockKind::drop;

    // One athlete does a drop set to its end before anything else moves.
    if (workout.finishedAt() || (isDropSet && hasWork(exercise, turn)))
        return {index, turn};
    // The partner follows on the same exercise before the block moves on. In a paired superset of
    // A and B with sets left the order is A athlete, A partner, B athlete, B partner, then A
    // again.
    if (workout.paired() && !turn && hasWork(exercise, true))
        return {index, true};
    if (const auto next = isDropSet ? std::nullopt : nextInBlock(workout, index))
        return *next;
    // Nothing else in the block has work left, so the exercise stays and only the turn changes;
    // without a partner it is the athlete's.
    return {index, workout.paired() && !turn};
}

WorkoutExercise seedPartner(const WorkoutExercise& exercise) {
    QList<WorkoutSet> sets = exercise.sets();
    // The list is a copy, so the athlete's own sets keep their weights and marks.
    for (WorkoutSet& set : sets)
        set = set.asPlanned().copyWith({.kg = 0});
    return exercise.copyWith({.partnerSets = sets});
}

WorkoutSession beginPair(const WorkoutSession& workout) {
    // Seeding again would replace the sets the partner has already recorded.
    if (workout.paired())
        return workout;
    QList<WorkoutExercise> exercises = workout.exercises();
    for (WorkoutExercise& exercise : exercises)
        exercise = seedPartner(exercise);
    return workout.copyWith({.exercises = exercises, .paired = true});
}

WorkoutSession partnerRecord(const WorkoutSession& workout) {
    QList<WorkoutExercise> exercises;
    for (const WorkoutExercise& exercise : workout.exercises()) {
        if (exercise.partnerSets().isEmpty())
            continue;
        // The machine's settings are the athlete's.
        exercises.append(exercise.copyWith({.clearMachine = true,
                                            .sets = exercise.partnerSets(),
                                            .partnerSets = QList<WorkoutSet>()}));
    }
    // Skipped exercises can leave a block short of members, hence the normalizing of the rest. The
    // id stays that of the workout, so the partner's record and the athlete's share it.
    return WorkoutSession({
        .id = workout.id(),
        .title = workout.title() + " · Напарник",
        .startedAt = workout.startedAt(),
        .finishedAt = workout.finishedAt(),
        .exercises = normalizeBlocks(std::move(exercises)),
    });
}

} // namespace veltram
