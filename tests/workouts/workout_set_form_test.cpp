/*
 * Checks how the set form turns typed text into workout sets and how an edited set is put back
 * among the others. Text goes into form.input, submit() gives either the sets or a message for
 * each wrong field, and outcome() flattens both into one string that a table can hold. The other
 * form tests follow the labels, the side line and the apply choices as the mode and the input
 * change. replaceWorkoutSet() and the two number readers are called directly, without a form.
 */
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_set_dialog.h"

namespace veltram::test {
namespace {

WorkoutExercise ofKind(LoadKind kind, QList<WorkoutSet> sets = {}) {
    return WorkoutExercise({.name = "Жим", .kind = kind, .sets = sets});
}

// No row is given, so the form adds new sets instead of editing one.
WorkoutSetForm adding(LoadKind kind = LoadKind::external) {
    return WorkoutSetForm({.exercise = ofKind(kind), .initial = WorkoutSet({})});
}

// planCount fills the count field in advance: this form starts with "3" there.
WorkoutSetForm planning(LoadKind kind = LoadKind::external) {
    return WorkoutSetForm({.exercise = ofKind(kind),
                           .initial = WorkoutSet({}),
                           .planCount = 3,
                           .askBodyWeight = false});
}

/// What a submit gave: the errors, or the sets in one line.
QString outcome(WorkoutSetForm form, bool done) {
    // The form is taken by value, so submitting leaves the caller's form as it was. The errors
    // must be read after submit(), which fills them in.
    const auto result = form.submit(done);
    if (!result) {
        // All four fields are written, empty ones too, so an extra error on a field that should
        // pass breaks the match.
        const WorkoutSetErrors& e = form.errors;
        return "weight:" + e.weight + "|body:" + e.bodyWeight + "|reps:" + e.reps
               + "|count:" + e.count;
    }
    // One text per set, so the number of sets shows too: a count of 3 gives three texts.
    QStringList sets;
    for (const WorkoutSet& set : result->sets)
        sets.append(textOf(set));
    return sets.join(' ');
}

TEST(WorkoutSetForm, ChecksEveryFieldTogether) {
    struct Case {
        QString name;
        WorkoutSetForm form;
        WorkoutSetInput input;
        // True records the sets, false plans them. A recorded set needs its repetitions, while an
        // empty total in a plan becomes 0.
        bool done;
        QString expected;
    };
    const QString noErrors = "weight:|body:|reps:|count:";
    // An input without .count gives one set, so a missing count has to be written as "". For
    // sides, blank and zero differ: left 5 with right 0 is recorded as 5 repetitions with a
    // skipped right side, but left 5 with a blank right is refused when done. A plan accepts the
    // blank side and leaves it out of the record. Effort stays on a done working set and is
    // dropped from a plan or a warm-up without an error.
    const Case cases[] = {
        {"three like sets",
         adding(),
         {.weight = "60", .reps = "8", .count = "3"},
         true,
         R"({"kg":60.0,"reps":8,"done":true,"warmup":false} {"kg":60.0,"reps":8,"done":true,"warmup":false} {"kg":60.0,"reps":8,"done":true,"warmup":false})"},
        {"comma",
         adding(),
         {.weight = " 12,5 ", .reps = "5"},
         true,
         R"({"kg":12.5,"reps":5,"done":true,"warmup":false})"},
        {"empty weight recorded",
         adding(),
         {.reps = "5"},
         true,
         "weight:Введите положительный вес|body:|reps:|count:"},
        {"empty weight planned",
         planning(),
         {.reps = "5", .count = "3"},
         false,
         R"({"kg":0.0,"reps":5,"done":false,"warmup":false} {"kg":0.0,"reps":5,"done":false,"warmup":false} {"kg":0.0,"reps":5,"done":false,"warmup":false})"},
        {"empty added load",
         adding(LoadKind::bodyweight),
         {.reps = "12"},
         true,
         R"({"kg":0.0,"reps":12,"done":true,"warmup":false})"},
        {"exponent",
         adding(),
         {.weight = "1e3", .reps = "5"},
         true,
         "weight:Введите положительный вес|body:|reps:|count:"},
        {"infinity",
         adding(LoadKind::bodyweight),
         {.weight = "inf", .reps = "5"},
         true,
         "weight:Введите 0 или положительный вес|body:|reps:|count:"},
        {"negative",
         adding(),
         {.weight = "-5", .reps = "5"},
         false,
         "weight:Введите положительный вес|body:|reps:|count:"},
        {"no repetitions",
         adding(),
         {.weight = "60"},
         true,
         "weight:|body:|reps:Введите число повторений больше нуля|count:"},
        {"no repetitions planned",
         adding(),
         {.weight = "60"},
         false,
         R"({"kg":60.0,"reps":0,"done":false,"warmup":false})"},
        {"fractional repetitions",
         adding(),
         {.weight = "60", .reps = "8,5"},
         false,
         "weight:|body:|reps:Введите число повторений больше нуля|count:"},
        {"zero sets",
         adding(),
         {.weight = "60", .reps = "8", .count = "0"},
         true,
         "weight:|body:|reps:|count:От 1 до 99 за раз"},
        {"a hundred sets",
         adding(),
         {.weight = "60", .reps = "8", .count = "100"},
         true,
         "weight:|body:|reps:|count:От 1 до 99 за раз"},
        {"no count",
         adding(),
         {.weight = "60", .reps = "8", .count = ""},
         true,
         "weight:|body:|reps:|count:От 1 до 99 за раз"},
        {"everything wrong",
         adding(LoadKind::bodyweight),
         {.weight = "x", .reps = "-1", .count = "", .bodyWeight = "0"},
         true,
         "weight:Введите 0 или положительный вес|body:Введите положительный вес|reps:Введите "
         "число повторений больше нуля|count:От 1 до 99 за раз"},
        {"body weight",
         adding(LoadKind::bodyweight),
         {.weight = "10", .reps = "8", .bodyWeight = "80,5"},
         true,
         R"({"kg":10.0,"reps":8,"done":true,"warmup":false,"bodyWeightKg":80.5})"},
        {"left only recorded",
         adding(),
         {.weight = "20", .left = "5", .perSide = true},
         true,
         "weight:|body:|reps:Не заполнена правая сторона. Укажите число повторов или 0, если "
         "пропустили её|count:"},
        {"right skipped",
         adding(),
         {.weight = "20", .left = "5", .right = "0", .perSide = true},
         true,
         R"({"kg":20.0,"reps":5,"leftReps":5,"rightReps":0,"done":true,"warmup":false})"},
        {"both sides zero",
         adding(),
         {.weight = "20", .left = "0", .right = "0", .perSide = true},
         true,
         "weight:|body:|reps:Укажите хотя бы один повтор|count:"},
        {"side not a number",
         adding(),
         {.weight = "20", .left = "5", .right = "a", .perSide = true},
         false,
         "weight:|body:|reps:Повторы с каждой стороны — целое число от 0|count:"},
        {"planned sides empty",
         planning(),
         {.count = "3", .perSide = true},
         false,
         "weight:|body:|reps:Запишите повторы хотя бы для одной стороны|count:"},
        {"planned left only",
         planning(),
         {.left = "8", .count = "1", .perSide = true},
         false,
         R"({"kg":0.0,"reps":8,"leftReps":8,"done":false,"warmup":false})"},
        {"effort kept on a done set",
         adding(),
         {.weight = "60", .reps = "8", .rir = 2},
         true,
         R"({"kg":60.0,"reps":8,"done":true,"warmup":false,"rir":2})"},
        {"no effort on a plan",
         adding(),
         {.weight = "60", .reps = "8", .rir = 2},
         false,
         R"({"kg":60.0,"reps":8,"done":false,"warmup":false})"},
        {"no effort on a warm-up",
         adding(),
         {.weight = "60", .reps = "8", .warmup = true, .rir = 2},
         true,
         R"({"kg":60.0,"reps":8,"done":true,"warmup":true})"},
    };
    for (const Case& entry : cases) {
        WorkoutSetForm form = entry.form;
        // Replaces the whole input, including what the constructor filled in. That is why the
        // planning cases give their count again.
        form.input = entry.input;
        EXPECT_EQ(outcome(form, entry.done), entry.expected) << entry.name;
    }
    (void)noErrors;
}

TEST(WorkoutSetForm, TitlesAndButtonsFollowTheMode) {
    const WorkoutSetForm add = adding();
    EXPECT_EQ(add.title(), "Записать подходы");
    EXPECT_EQ(add.secondaryLabel(), "В план");
    EXPECT_EQ(add.primaryLabel(), "Выполнено");
    EXPECT_TRUE(add.recording());

    // Planning has its own title and a cancel button, where adding offers to put the sets into the
    // plan.
    const WorkoutSetForm plan = planning();
    EXPECT_EQ(plan.title(), "План подходов");
    EXPECT_EQ(plan.secondaryLabel(), "Отмена");
    EXPECT_EQ(plan.primaryLabel(), "Сохранить");
    EXPECT_FALSE(plan.recording());
    EXPECT_EQ(plan.input.count, "3");

    // Rows count from 0 and titles from 1, so row 1 is "Подход 2". Editing a planned set does not
    // record it.
    const WorkoutSetForm edit({.exercise = ofKind(LoadKind::external, {plannedSet(), plannedSet()}),
                               .initial = plannedSet(),
                               .row = 1});
    EXPECT_EQ(edit.title(), "Подход 2");
    EXPECT_EQ(edit.primaryLabel(), "Сохранить");
    EXPECT_FALSE(edit.recording());
    // The stored 60.0 comes back as the text "60", without a decimal part.
    EXPECT_EQ(edit.input.weight, "60");

    // markDone turns the edit of a planned set into a recording, and the main button says so.
    const WorkoutSetForm marking({.exercise = ofKind(LoadKind::external, {plannedSet()}),
                                  .initial = plannedSet(),
                                  .row = 0,
                                  .markDone = true});
    EXPECT_EQ(marking.primaryLabel(), "Выполнено");
    EXPECT_TRUE(marking.recording());
    EXPECT_EQ(
        WorkoutSetForm({.exercise = ofKind(LoadKind::dumbbellPair), .initial = WorkoutSet({})})
            .weightLabel(),
        "Вес одной гантели");
}

TEST(WorkoutSetForm, TheSideLineTellsWhatIsMissing) {
    // The set holds a total of 10 and no sides, so there is nothing to fill the side fields from.
    WorkoutSetForm form({.exercise = ofKind(LoadKind::external, {plannedSet(20, 10)}),
                         .initial = plannedSet(20, 10),
                         .row = 0});
    // The total is not split in two: the line shows the 10 and asks for both sides.
    form.setPerSide(true);
    EXPECT_EQ(form.sideStatus(),
              "В записи 10 повт. всего. Укажите, сколько сделали с каждой стороны");
    form.input.left = "5";
    EXPECT_EQ(form.sideStatus(), "Осталось указать правую сторону");
    // A typed 0 is an answer and means the side was skipped; an empty field means it is still
    // missing.
    form.input.right = "0";
    EXPECT_EQ(form.sideStatus(), "Правая сторона пропущена");
    EXPECT_TRUE(form.sideStatusAccent());
    // 5 on the left and 4 on the right make 9. With both sides done the accent goes away.
    form.input.right = "4";
    EXPECT_EQ(form.sideStatus(), "Всего повторов · 9");
    EXPECT_FALSE(form.sideStatusAccent());
    // Going back to one field writes the sum of the sides into it, 9, and not the 10 the set began
    // with.
    form.setPerSide(false);
    EXPECT_EQ(form.input.reps, "9");
}

TEST(WorkoutSetForm, TheWarmUpClearsTheEffortAndTheApplyChoices) {
    // Row 1 is a second open set, so an edit of row 0 has somewhere to go; row 2 is already done.
    const QList<WorkoutSet> sets = {plannedSet(), plannedSet(), doneSet()};
    WorkoutSetForm form({.exercise = ofKind(LoadKind::external, sets),
                         .initial = sets[0],
                         .row = 0,
                         .markDone = true});
    form.input.rir = 2;
    EXPECT_TRUE(form.canApplyToOthers());
    EXPECT_TRUE(form.effortShown());
    // The value itself is cleared, not just hidden, so no effort is left behind in the input.
    form.setWarmup(true);
    EXPECT_FALSE(form.input.rir);
    EXPECT_FALSE(form.effortShown());
    EXPECT_FALSE(form.canApplyToOthers());

    // The same sets and the same row, but inside a drop block, where the apply choices are not
    // offered.
    const WorkoutExercise drop =
        ofKind(LoadKind::external, sets).copyWith({.block = TrainingBlock{"b", BlockKind::drop}});
    EXPECT_FALSE(
        WorkoutSetForm({.exercise = drop, .initial = sets[0], .row = 0}).canApplyToOthers());
    // Here the edited set is the done one, and a done set is not applied to others.
    EXPECT_FALSE(
        WorkoutSetForm({.exercise = ofKind(LoadKind::external, sets), .initial = sets[2], .row = 2})
            .canApplyToOthers());
}

TEST(ReplaceWorkoutSet, CopiesOnlyWhatIsAskedToOpenWorkingSets) {
    // Row 3 is the edited one. Rows 0 and 4 are open working sets, row 1 is done and row 2 is a
    // warm-up, so each kind of neighbour is present, before the edited row as well as after it.
    const QList<WorkoutSet> sets = {plannedSet(50, 10), doneSet(60, 8), warmup(plannedSet(20, 12)),
                                    plannedSet(60, 8), plannedSet(60, 8)};
    const WorkoutSet edited = plannedSet(70, 6);
    // Row 3 becomes the edited set, 70 kg for 6. Rows 0 and 4 take the 70 kg but keep their own 10
    // and 8 repetitions, and rows 1 and 2 stay as they were.
    const auto weightOnly = replaceWorkoutSet(sets, 3, {.applyWeight = true, .sets = {edited}});
    EXPECT_EQ(textOf(weightOnly),
              textOf(QList<WorkoutSet>{plannedSet(70, 10), doneSet(60, 8),
                                       warmup(plannedSet(20, 12)), edited, plannedSet(70, 8)}));
    // With both flags the open working sets end up equal to the edited one, while the done row 1
    // still keeps its 60 kg for 8.
    const auto both =
        replaceWorkoutSet(sets, 3, {.applyReps = true, .applyWeight = true, .sets = {edited}});
    EXPECT_EQ(textOf(both[0]), textOf(edited));
    EXPECT_EQ(textOf(both[4]), textOf(edited));
    EXPECT_EQ(textOf(both[1]), textOf(sets[1]));
    // A done set or a warm-up carries nothing over.
    EXPECT_EQ(textOf(replaceWorkoutSet(sets, 1, {.applyWeight = true, .sets = {edited}})[0]),
              textOf(sets[0]));
    EXPECT_EQ(
        textOf(replaceWorkoutSet(sets, 3, {.applyWeight = true, .sets = {warmup(edited)}})[0]),
        textOf(sets[0]));
}

TEST(WorkoutSetForm, NumbersAreReadByTheNumberModuleAlone) {
    // Zero is a value that was read, distinct from the empty result for text that is not a weight.
    // Whether zero is allowed is left to the form, which refuses it as a body weight.
    EXPECT_EQ(readWorkoutWeight("0"), 0.0);
    EXPECT_EQ(readWorkoutWeight("0,0"), 0.0);
    EXPECT_EQ(readWorkoutWeight("2.5"), 2.5);
    for (const QString text : {"", "1e3", "inf", "nan", "-1", "0x10", "1,2,3"})
        EXPECT_FALSE(readWorkoutWeight(text)) << text.toStdString();
    // Zero is read as a count as well, although the form takes from 1 to 99 sets at a time.
    EXPECT_EQ(readWorkoutCount("0"), 0);
    EXPECT_EQ(readWorkoutCount(" 12 "), 12);
    for (const QString text : {"", "1.5", "-3", "1e2"})
        EXPECT_FALSE(readWorkoutCount(text)) << text.toStdString();
}

} // namespace
} // namespace veltram::test
