/*
 * Drives WorkoutGroupChoice on small sample workouts, without a window, and checks what it shows,
 * accepts and saves. A test builds a choice from a session and the index of the anchor exercise,
 * changes it through choose, tap, setSteps or unlink, then reads it back as a row outline or as
 * the saved items. tap takes an index into the workout's exercises, not into the rows, and the two
 * differ because chosen rows come first.
 */
#include "gym/group_choice.h"

#include "tests/workouts/workout_samples.h"
#include "workouts/workout_groups.h"

namespace veltram::test {
namespace {

using enum BlockKind;

/// The rows as "1 A•" (position, title, anchor mark), "+ B" for one not chosen, "- C" disabled.
QString outline(const WorkoutGroupChoice& choice) {
    QStringList parts;
    for (const WorkoutGroupRow& row : choice.rows()) {
        // Disabled is tested first, so such a row shows "-" whatever its position. The position is
        // optional and is read only when set.
        const QString lead =
            row.disabled ? "-" : (row.position ? QString::number(*row.position) : "+");
        parts.append(lead + " " + row.title + (row.anchor ? "•" : ""));
    }
    return parts.join(", ");
}

WorkoutSession abc() {
    return workout({exercise("A", {plannedSet()}), exercise("B"), exercise("C")});
}

TEST(GroupChoice, AWorkoutOfOneOpensOnADropSet) {
    WorkoutGroupChoice choice(workout({exercise("A", {plannedSet()})}), 0);
    EXPECT_EQ(choice.kind(), drop);
    EXPECT_TRUE(choice.canSave());
    choice.choose(superset);
    EXPECT_FALSE(choice.canSave());
    EXPECT_EQ(choice.missing(), "Сначала добавьте ещё одно упражнение в тренировку.");
    // With three exercises the choice opens on a superset, and the message asks to pick one of
    // them instead of adding one to the workout.
    EXPECT_EQ(WorkoutGroupChoice(abc(), 1).kind(), superset);
    EXPECT_EQ(WorkoutGroupChoice(abc(), 1).missing(), "Выберите ещё одно упражнение без группы.");
}

TEST(GroupChoice, ASupersetKeepsTheAnchorAndTheLastTapped) {
    WorkoutGroupChoice choice(abc(), 0);
    choice.tap(1);
    EXPECT_EQ(outline(choice), "1 A•, 2 B, + C");
    // A superset holds two: with A and B chosen, tapping C puts it in B's place instead of making
    // a third member.
    choice.tap(2);
    EXPECT_EQ(outline(choice), "1 A•, 2 C, + B");
    choice.tap(0);
    EXPECT_EQ(outline(choice), "1 A•, 2 C, + B") << "the anchor stays";
    const WorkoutGroupResult saved = choice.save();
    EXPECT_EQ(saved.focus, 0);
    EXPECT_EQ(stationLabel(saved.items, 0), "Суперсет · 1 из 2");
    // Saving also reorders the workout. C moves up next to A, so A, B, C becomes A, C, B, and B at
    // index 2 belongs to no block.
    EXPECT_EQ(saved.items[1].name(), "C");
    EXPECT_EQ(stationLabel(saved.items, 1), "Суперсет · 2 из 2");
    EXPECT_FALSE(saved.items[2].block());
}

TEST(GroupChoice, ACircuitTakesTheOrderOfTheTaps) {
    WorkoutGroupChoice choice(abc(), 0);
    choice.choose(circuit);
    choice.tap(2);
    choice.tap(1);
    EXPECT_EQ(outline(choice), "1 A•, 2 C, 3 B");
    // Tapping a chosen exercise takes it out and the later ones close up: B goes from 3 to 2.
    // Index 2 is C in the workout, although B stands in that row.
    choice.tap(2);
    EXPECT_EQ(outline(choice), "1 A•, 2 B, + C");
    choice.choose(circuit);
    EXPECT_EQ(choice.order().size(), 2) << "choosing the kind shown changes nothing";
    // A real change of kind drops the picks and leaves just the anchor.
    choice.choose(superset);
    EXPECT_EQ(outline(choice), "1 A•, + B, + C");
}

TEST(GroupChoice, DropStepsStartFromTheWorkingSets) {
    const auto sets = [](int working) {
        // The warm-up is there to be left out of the count: sets(3) holds four sets, of which
        // three are existing steps.
        QList<WorkoutSet> list{warmup(plannedSet())};
        for (int i = 0; i < working; ++i)
            list.append(plannedSet());
        return list;
    };
    // Steps start at the number of working sets, held between 2 and 8: 1 gives 2, 3 gives 3, 10
    // gives 8. The choices run from that start up to 8, so existing sets are not cut, and the list
    // is empty once there are 8 or more.
    const struct {
        int working;
        int steps;
        QList<int> choices;
    } cases[] = {
        {1, 2, {2, 3, 4, 5, 6, 7, 8}},
        {3, 3, {3, 4, 5, 6, 7, 8}},
        {8, 8, {}},
        {10, 8, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.working);
        const WorkoutGroupChoice choice(workout({exercise("A", sets(each.working))}), 0);
        EXPECT_EQ(choice.existing(), each.working);
        EXPECT_EQ(choice.steps(), each.steps);
        EXPECT_EQ(choice.stepChoices(), each.choices);
    }
    // The anchor stands at index 1 here, so the focus and the label can be told from those of the
    // first exercise.
    WorkoutGroupChoice three(workout({exercise("X"), exercise("A", sets(3))}), 1);
    three.choose(drop);
    three.setSteps(5);
    const WorkoutGroupResult saved = three.save();
    EXPECT_EQ(saved.focus, 1);
    const WorkoutExercise& steps = saved.items[1];
    EXPECT_EQ(stationLabel(saved.items, 1), "Дроп-сет");
    ASSERT_EQ(steps.sets().size(), 6) << "a warm-up, three sets and two empty steps";
    EXPECT_EQ(steps.sets()[5].kg(), 0);
    EXPECT_EQ(steps.sets()[5].reps(), 0);
    EXPECT_FALSE(steps.sets()[5].warmup());
}

TEST(GroupChoice, DropStepsCompleteThePartnerOnlyInAPairedWorkout) {
    const WorkoutExercise shared =
        seedPartner(exercise("A", {plannedSet(), plannedSet()})).copyWith({});
    // Both workouts get the same exercise, partner sets included, so the difference in the results
    // comes from the session being paired or not.
    WorkoutGroupChoice paired(pairedWorkout({shared}), 0);
    paired.setSteps(4);
    const WorkoutExercise steps = paired.save().items[0];
    // Raising the steps from 2 to 4 fills up the partner's list as well, which keeps both lists
    // equally long.
    EXPECT_EQ(steps.sets().size(), 4);
    EXPECT_EQ(steps.partnerSets().size(), 4);
    // Left over from an earlier pairing, the partner's sets go.
    WorkoutGroupChoice alone(workout({shared}), 0);
    EXPECT_TRUE(alone.save().items[0].partnerSets().isEmpty());
}

TEST(GroupChoice, OpensOnItsGroupAndDissolvesIt) {
    const QList<WorkoutExercise> linked = groupExercises(
        {exercise("A"), exercise("B"), exercise("C"), exercise("D")}, {2, 3}, superset);
    // "C, D" stand at position 2 and 3; the anchor is the second member.
    WorkoutGroupChoice choice(workout(linked), 3);
    EXPECT_EQ(choice.kind(), superset);
    EXPECT_TRUE(choice.linked());
    // Members are numbered in the order of the group, not from the anchor, so D keeps its mark at
    // position 2.
    EXPECT_EQ(outline(choice), "1 C, 2 D•, + A, + B");
    const WorkoutGroupResult unlinked = choice.unlink();
    EXPECT_EQ(unlinked.focus, 3);
    for (const WorkoutExercise& each : unlinked.items)
        EXPECT_FALSE(each.block());
}

TEST(GroupChoice, ADropSetOfASupersetMemberLeavesThePartnerAlone) {
    const QList<WorkoutExercise> linked = groupExercises(
        {exercise("A", {plannedSet()}), exercise("B"), exercise("C")}, {0, 1}, superset);
    WorkoutGroupChoice choice(workout(linked), 0);
    choice.choose(drop);
    const WorkoutGroupResult saved = choice.save();
    EXPECT_EQ(stationLabel(saved.items, 0), "Дроп-сет");
    // Without A the superset would have a single member left, so B loses its block too, while the
    // exercise itself stays.
    EXPECT_FALSE(saved.items[1].block());
    EXPECT_EQ(saved.items[1].name(), "B");
}

TEST(GroupChoice, AnotherGroupsMemberIsDisabled) {
    const QList<WorkoutExercise> linked = groupExercises(
        {exercise("A"), exercise("B"), exercise("C").copyWith({.machine = machine()})}, {0, 1},
        circuit);
    WorkoutGroupChoice choice(workout(linked), 2);
    const QList<WorkoutGroupRow> rows = choice.rows();
    EXPECT_EQ(outline(choice), "1 C•, - A, - B");
    EXPECT_EQ(rows[0].subtitle, "Зал · Смит");
    EXPECT_EQ(rows[1].subtitle, "Уже в группе · Круг");
    // A tap on a disabled row is ignored. C remains alone in the order, and one member is too few
    // to save.
    choice.tap(0);
    EXPECT_EQ(choice.order().size(), 1);
    EXPECT_FALSE(choice.canSave());
}

} // namespace
} // namespace veltram::test
