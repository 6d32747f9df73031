/*
 * Checks how exercises are joined into blocks and parted again, which station comes next during a
 * workout, and how a partner's side is opened and later split off as a record. Grouping takes a
 * list and gives back a new one, which the tests flatten to a line of names and labels so that
 * order and membership are compared together. The order of the chosen indexes matters throughout,
 * since the first one decides both the place of the block and which older block may be broken up.
 */
#include "workouts/workout_groups.h"

#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using enum BlockKind;

// Shared by the grouping tests and const, so each of them starts from four unlinked exercises.
const QList<WorkoutExercise> abcd = {exercise("A"), exercise("B"), exercise("C"), exercise("D")};

/// Every exercise's name and station label.
QString outline(const QList<WorkoutExercise>& exercises) {
    QStringList parts;
    for (qsizetype i = 0; i < exercises.size(); ++i) {
        // Empty for an exercise outside a block, which is then listed by name alone.
        const auto station = stationLabel(exercises, i);
        parts.append(exercises[i].name() + (station ? " (" + *station + ")" : QString()));
    }
    return parts.join(", ");
}

TEST(WorkoutGroups, BlockStandsWhereTheFirstChosenExerciseStood) {
    // Members follow the order of choice, not of the list. C is chosen first and stands after B,
    // so A is taken from the front and put behind C: B, C, A, D.
    EXPECT_EQ(outline(groupExercises(abcd, {2, 0}, superset)),
              "B, C (Суперсет · 1 из 2), A (Суперсет · 2 из 2), D");
    EXPECT_EQ(outline(groupExercises(abcd, {0, 3, 2}, circuit)),
              "A (Круг · 1 из 3), D (Круг · 2 из 3), C (Круг · 3 из 3), B");
    // A drop set has a single member, so its label carries no position.
    EXPECT_EQ(outline(groupExercises(abcd, {1}, drop)), "A, B (Дроп-сет), C, D");
}

TEST(WorkoutGroups, RefusesAChoiceThatDoesNotFitTheKind) {
    // The same index twice doesn't make a pair, three are too many for a superset, one is too few
    // for a circuit, and a drop set takes neither two nor none.
    const std::pair<QList<qsizetype>, BlockKind> cases[] = {
        {{1, 1}, superset}, {{0, 1, 2}, superset}, {{1}, circuit}, {{0, 1}, drop}, {{}, drop}};
    for (const auto& each : cases) {
        EXPECT_EQ(failureOf<ArgumentError>([&] { groupExercises(abcd, each.first, each.second); }),
                  "Проверьте состав группы");
    }
}

TEST(WorkoutGroups, OnlyTheFirstChosenExercisesBlockGivesWay) {
    const auto ab = groupExercises(abcd, {0, 1}, superset);
    // A is chosen first, so its block with B is dissolved and B is left on its own.
    EXPECT_EQ(outline(groupExercises(ab, {0, 2}, superset)),
              "A (Суперсет · 1 из 2), C (Суперсет · 2 из 2), B, D");
    // The same two exercises in the other order fail: C comes first and is free, so A's block
    // counts as somebody else's.
    EXPECT_EQ(failureOf<ArgumentError>([&] {
                  groupExercises(ab, {2, 0}, superset);
              }),
              "Сначала разъедините другую группу");
}

TEST(WorkoutGroups, UnlinkingDissolvesOneBlock) {
    // Index 1 is B, the second member: a block can be named by a member other than its first, and
    // the circuit beside it stays whole.
    const auto two = groupExercises(groupExercises(abcd, {0, 1}, superset), {2, 3}, circuit);
    EXPECT_EQ(outline(unlinkBlock(two, 1)), "A, B, C (Круг · 1 из 2), D (Круг · 2 из 2)");
    // An exercise outside a block leaves the list as it was.
    EXPECT_EQ(textOf(unlinkBlock(abcd, 1)), textOf(abcd));
}

TEST(NextStation, FollowsTheFirstRuleThatApplies) {
    // An empty list counts as open: in the "round" case the member with no sets is chosen, whereas
    // one with all sets done is passed over.
    const QList<WorkoutSet> none;
    // One undone set is enough to keep an exercise open, even after a done one.
    const QList todo = {doneSet(), plannedSet()};
    const QList done = {doneSet()};
    const auto in = [](BlockKind kind, QList<WorkoutSet> own, QList<WorkoutSet> partner = {}) {
        return linked(exercise("x", own, partner), kind);
    };
    // Each row starts at exercise "from", with the second argument of pairedWorkout telling
    // whether it is the partner's turn. In a block the partner goes before the next member: from 0
    // on the own turn comes {0, true}, then from 0 on the partner's turn {1, false}. The search
    // runs forward first and then wraps inside the block: from 1 of three it takes 2, and from 2
    // it skips the foreign block at 0 and takes 1.
    const struct {
        const char* rule;
        WorkoutSession workout;
        qsizetype from;
        WorkoutStation next;
    } cases[] = {
        {"alone", workout({exercise("x", done), exercise("y", todo)}), 0, {0, false}},
        {"finished",
         pairedWorkout({in(superset, todo), in(superset, todo)}, true)
             .copyWith({.finishedAt = Instant()}),
         0,
         {0, true}},
        {"drop set goes on", pairedWorkout({in(drop, todo, todo)}), 0, {0, false}},
        {"partner's drop set goes on", pairedWorkout({in(drop, done, none)}, true), 0, {0, true}},
        {"drop set passes to partner", pairedWorkout({in(drop, done, todo)}), 0, {0, true}},
        {"drop set passes back", pairedWorkout({in(drop, todo, done)}, true), 0, {0, false}},
        {"partner first",
         pairedWorkout({in(superset, todo, none), in(superset, todo)}),
         0,
         {0, true}},
        {"then the next member",
         pairedWorkout({in(superset, todo, todo), in(superset, todo, todo)}, true),
         0,
         {1, false}},
        {"member left to the partner",
         pairedWorkout({in(superset, todo, done), in(superset, done, todo)}),
         0,
         {1, true}},
        {"done member is passed over",
         workout({in(circuit, todo), in(circuit, done), in(circuit, todo)}),
         0,
         {2, false}},
        {"onwards before round",
         workout({in(circuit, todo), in(circuit, todo), in(circuit, todo)}),
         1,
         {2, false}},
        {"round, past another block",
         workout({linked(exercise("y"), drop, "other"), in(circuit, none), in(circuit, todo)}),
         2,
         {1, false}},
        {"block is done", workout({in(superset, todo), in(superset, done)}), 0, {0, false}},
        {"turn passes though all is done",
         pairedWorkout({exercise("x", done, done)}),
         0,
         {0, true}},
        {"turn passes back", pairedWorkout({exercise("x", done, todo)}, true), 0, {0, false}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(nextStation(each.workout, each.from), each.next) << each.rule;
}

TEST(PartnerTraining, PartnerStartsWithThePlanOfRepetitions) {
    // Weight, body weight, effort and the done mark are all set, so that their absence from the
    // partner's plan below proves something. Only the counts 6 and 5 pass over, and the first set
    // keeps its warm-up mark.
    const WorkoutSet recorded(
        {.kg = 20, .leftReps = 6, .rightReps = 5, .done = true, .bodyWeightKg = 80, .rir = 2});
    const QList own = {warmup(doneSet(60, 8)), recorded};
    const WorkoutSession pair = beginPair(workout({exercise("Жим", own)}));

    EXPECT_TRUE(pair.paired());
    EXPECT_FALSE(pair.partnerTurn());
    EXPECT_EQ(
        textOf(pair.exercises()),
        textOf(exercise("Жим", own,
                        {warmup(plannedSet(0, 8)), WorkoutSet({.leftReps = 6, .rightReps = 5})})));

    // A workout that is already paired comes back unchanged, with the partner's done set and turn
    // kept, so a second call loses nothing.
    const WorkoutSession underWay = pairedWorkout({exercise("Жим", own, {doneSet()})}, true);
    EXPECT_EQ(textOf(beginPair(underWay)), textOf(underWay));
}

TEST(PartnerTraining, PartnersRecordHoldsOnlyWhatIsTheirs) {
    // Kept apart because these three settings must reach the partner's record, and the expected
    // value reuses them. The machine and the superset link are added separately and must not.
    const WorkoutExercise::Changes shared{
        .deferred = true, .primaryMuscle = MuscleGroup::chest, .restSeconds = 90};
    const WorkoutExercise press = linked(exercise("Жим", {doneSet(60)}, {doneSet(40)}), superset)
                                      .copyWith(shared)
                                      .copyWith({.machine = machine()});
    const Instant start = instant("2025-03-01T10:00Z");
    const Instant end = instant("2025-03-01T11:00Z");
    // Source, readiness and the plan gaps are filled in so that the comparison can show them being
    // dropped. The second exercise has no sets for the partner and disappears from the record.
    const WorkoutSession pair({
        .id = "a",
        .title = "Тренировка",
        .startedAt = start,
        .finishedAt = end,
        .source = WorkoutSource(),
        .readiness = WorkoutReadiness::fresh,
        .unfinishedPlan = QList<WorkoutPlanGap>(),
        .exercises = {press, linked(exercise("Тяга", {doneSet()}), superset)},
        .paired = true,
        .partnerTurn = true,
    });

    // The id and both times are kept, the title gains a suffix, and the partner's 40 kg set
    // becomes the exercise's own in a workout that is no longer paired.
    EXPECT_EQ(textOf(partnerRecord(pair)),
              textOf(WorkoutSession({
                  .id = "a",
                  .title = "Тренировка · Напарник",
                  .startedAt = start,
                  .finishedAt = end,
                  .exercises = {exercise("Жим", {doneSet(40)}).copyWith(shared)},
              })));
}

} // namespace
} // namespace veltram::test
