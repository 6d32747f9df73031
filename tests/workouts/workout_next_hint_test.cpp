/*
 * Checks the hint shown for an exercise: a line on what was done last time and, when today's sets
 * still allow it, a suggestion for the first working set. The line is built from the done working
 * sets of the previous exercise, and its form depends on how alike those sets are. The suggestion
 * adds one repetition to the previous first set, or refers to the plan, and is withheld when today
 * differs from last time or when the caller asks to hold back. The helpers join both parts into
 * one text, so a withheld suggestion and no hint at all look different.
 */
#include "workouts/workout_next_hint.h"

#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

// Fits a previous first set of 10 repetitions, since the suggestion is one more.
constexpr auto sameWeight = "Если был запас и техника стабильна, можно попробовать 11 повторов в "
                            "первом рабочем подходе с тем же весом";

// The name is the same for every kind, so exercises built here always match by name and the tests
// vary just the load and the sets.
WorkoutExercise of(LoadKind kind, QList<WorkoutSet> sets) {
    return exercise("Жим", sets).copyWith({.kind = kind});
}

WorkoutSet sided(qint64 left, qint64 right, bool done = true) {
    return WorkoutSet({.kg = 20, .leftReps = left, .rightReps = right, .done = done});
}

// "none" means no hint, while a dash after the bar means a hint that has no suggestion.
QString hintText(const std::optional<WorkoutNextHint>& hint) {
    if (!hint)
        return "none";
    return hint->lastTime + " | " + hint->suggestion.value_or("—");
}

QString hint(const WorkoutExercise& today, const WorkoutExercise& previous, bool holdBack = false,
             bool fromPlan = false) {
    // The previous exercise goes last here but second in the helper, and the two flags next to
    // each other are both bool, so swapping them would compile.
    return hintText(workoutNextHint(today, holdBack, fromPlan, previous));
}

TEST(WorkoutNextHint, LastTimeAndOneMoreRepetition) {
    // The warm-up is left out of the line and of the choice of the first set: 10 + 1 = 11 comes
    // from the first set at 80 kg. Fewer repetitions in the last set do not prevent the
    // suggestion.
    const WorkoutExercise previous = exercise(
        "Жим", {warmup(doneSet(40, 10)), doneSet(80, 10), doneSet(80, 10), doneSet(80, 8)});
    EXPECT_EQ(hint(exercise("Жим"), previous), QString("80 кг × 10/10/8 | ") + sameWeight);
    // Names match regardless of case and surrounding blanks. Holding back removes the suggestion
    // and keeps the line about last time.
    EXPECT_EQ(hint(exercise("жим "), previous, true), "80 кг × 10/10/8 | —");
    EXPECT_EQ(hint(exercise("Тяга"), previous), "none");
    // A done warm-up is enough for a hint, though without a suggestion; if nothing at all was
    // done, there is no hint.
    EXPECT_EQ(hint(exercise("Жим"), exercise("Жим", {warmup(doneSet()), plannedSet()})),
              "только разминка | —");
    EXPECT_EQ(hint(exercise("Жим"), exercise("Жим", {plannedSet(), warmup(plannedSet())})), "none");
}

TEST(WorkoutNextHint, RepetitionWords) {
    // The word follows the suggested number, one above the previous count. It depends on the last
    // digit, as in 21, 101 and 122, unless the last two digits are in the teens: 111, 112 and 114
    // take the same form as 11.
    const std::pair<qint64, QString> cases[] = {
        {20, "21 повтор"},     {21, "22 повтора"},   {3, "4 повтора"},    {10, "11 повторов"},
        {110, "111 повторов"}, {24, "25 повторов"},  {100, "101 повтор"}, {111, "112 повторов"},
        {113, "114 повторов"}, {121, "122 повтора"},
    };
    for (const auto& [reps, words] : cases) {
        const QString text = hint(exercise("Жим"), exercise("Жим", {doneSet(80, reps)}));
        EXPECT_TRUE(text.contains("попробовать " + words + " в первом")) << text;
    }
}

TEST(WorkoutNextHint, PreviousWorkForms) {
    const auto lastTime = [](LoadKind kind, QList<WorkoutSet> sets) {
        // Holding back keeps suggestions out of the picture. The result is dereferenced unchecked,
        // so the sets passed must include a done one.
        return workoutNextHint(of(kind, {}), true, false, of(kind, sets))->lastTime;
    };
    // A single set is written out with its effort, where RPE is 10 minus RIR: 10 - 2 = 8.
    EXPECT_EQ(lastTime(LoadKind::external, {doneSet(80, 10).copyWith({.rir = 2})}),
              "80 кг × 10 повт · RIR 2 · RPE 8");
    // Up to six sets of equal weight are listed one by one; with seven the line gives their number
    // and the first set.
    EXPECT_EQ(lastTime(LoadKind::external, QList<WorkoutSet>(7, doneSet(60, 5))),
              "подходов: 7 · первый — 60 кг × 5 повт");
    EXPECT_EQ(lastTime(LoadKind::external, QList<WorkoutSet>(6, doneSet(60, 5))),
              "60 кг × 5/5/5/5/5/5");
    // When weights differ, or repetitions are counted per side, the sets cannot share one weight
    // and a list of counts, so the line gives their number and the last set.
    EXPECT_EQ(lastTime(LoadKind::external, {doneSet(60, 5), doneSet(65, 3)}),
              "подходов: 2 · последний — 65 кг × 3 повт");
    EXPECT_EQ(lastTime(LoadKind::external, {sided(5, 5), sided(5, 4)}),
              "подходов: 2 · последний — 20 кг × Л 5 · П 4");
    EXPECT_EQ(lastTime(LoadKind::dumbbellPair, {doneSet(22.5, 10), doneSet(22.5, 9)}),
              "гантели по 22,5 кг × 10/9");
    EXPECT_EQ(lastTime(LoadKind::bodyweight, {doneSet(0, 12), doneSet(0, 10)}), "свой вес × 12/10");
    EXPECT_EQ(lastTime(LoadKind::bodyweight, {doneSet(10, 6), doneSet(10, 6)}),
              "свой вес + 10 кг × 6/6");
}

TEST(WorkoutNextHint, NoSuggestionWhenTodayDiffersFromLastTime) {
    const WorkoutExercise previous = exercise("Жим", QList<WorkoutSet>(4, doneSet(80, 10)));
    const QString held = "80 кг × 10/10/10/10 | —";
    // The planned weight of 0 counts as not filled in, so what differs here is the number of sets,
    // 3 against 4.
    EXPECT_EQ(hint(exercise("Жим", QList<WorkoutSet>(3, plannedSet(0, 10))), previous), held);
    // The last planned set asks for 12 repetitions where 10 were done.
    EXPECT_EQ(hint(exercise("Жим", {plannedSet(80, 10), plannedSet(0, 0), plannedSet(0, 10),
                                    plannedSet(80, 12)}),
                   previous),
              held);
    // The first working set is already done, so advice about it would come too late.
    EXPECT_EQ(hint(exercise("Жим", {doneSet(80, 10), plannedSet(), plannedSet(), plannedSet()}),
                   previous),
              held);
    // Zeros are blanks that agree with anything, and the done warm-up is not counted. That leaves
    // four working sets with nothing that contradicts 80 kg for 10, so the suggestion appears.
    EXPECT_EQ(hint(exercise("Жим", {plannedSet(80, 10), plannedSet(0, 0), plannedSet(0, 10),
                                    warmup(doneSet(40, 5)), plannedSet(80, 0)}),
                   previous),
              "80 кг × 10/10/10/10 | Если был запас и техника стабильна, можно попробовать 11 "
              "повторов в первом рабочем подходе с тем же весом");
    // Repetitions per side, today or last time, rule the suggestion out, and so do different
    // weights among the previous sets.
    EXPECT_EQ(hint(exercise("Жим", {sided(5, 5, false)}), exercise("Жим", {doneSet(20, 10)})),
              "20 кг × 10 повт | —");
    EXPECT_EQ(hint(exercise("Жим"), exercise("Жим", {sided(5, 5)})), "20 кг × Л 5 · П 5 | —");
    EXPECT_EQ(hint(exercise("Жим"), exercise("Жим", {doneSet(80, 5), doneSet(85, 5)})),
              "подходов: 2 · последний — 85 кг × 5 повт | —");
}

TEST(WorkoutNextHint, PhrasesByLoadAndPlan) {
    const auto suggestion = [](LoadKind kind, QList<WorkoutSet> today, QList<WorkoutSet> previous,
                               bool fromPlan) {
        return workoutNextHint(of(kind, today), false, fromPlan, of(kind, previous))
            ->suggestion.value_or("—");
    };
    // For bodyweight a planned 0 is a real value, no added weight, and differs from the 10 kg of
    // last time. With other loads the same 0 would be a blank.
    EXPECT_EQ(suggestion(LoadKind::bodyweight, {plannedSet(0, 8)}, {doneSet(10, 8)}, false), "—");
    EXPECT_EQ(suggestion(LoadKind::bodyweight, {plannedSet(0, 8)}, {doneSet(0, 8)}, false),
              "Если был запас и техника стабильна, можно попробовать 9 повторов в первом рабочем "
              "подходе без отягощения");
    EXPECT_EQ(suggestion(LoadKind::bodyweight, {}, {doneSet(5, 8)}, false),
              "Если был запас и техника стабильна, можно попробовать 9 повторов в первом рабочем "
              "подходе с тем же отягощением");
    // With a plan the advice is to carry it out, without a number of repetitions, even though the
    // planned set is blank.
    EXPECT_EQ(suggestion(LoadKind::dumbbellPair, {plannedSet(0, 0)}, {doneSet(20, 12)}, true),
              "Если техника стабильна, можно выполнить план с теми же гантелями");
    // The plan flag alone changes nothing when today has no sets: the usual suggestion of 12 + 1 =
    // 13 is given.
    EXPECT_EQ(suggestion(LoadKind::external, {}, {doneSet(20, 12)}, true),
              "Если был запас и техника стабильна, можно попробовать 13 повторов в первом рабочем "
              "подходе с тем же весом");
}

} // namespace
} // namespace veltram::test
