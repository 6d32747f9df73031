#include "tests/workouts/workout_samples.h"
#include "workouts/workout_editor_model.h"
#include "workouts/workout_format.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

/// A model over its own undo steps, as the live workout would keep them.
struct Editor {
    explicit Editor(WorkoutSession session, QList<WorkoutSession> history = {},
                    bool sharedLive = true)
        : model({.session = std::move(session),
                 .history = std::move(history),
                 .sharedLive = sharedLive},
                undo) {}

    /// Makes the edit, and ends its write at once when one starts.
    void make(const std::optional<WorkoutEdit>& edit, std::optional<Instant> restUntil = {}) {
        ASSERT_TRUE(edit);
        if (const auto generation = model.commit(*edit, restUntil))
            model.writeEnded(*generation, false);
    }

    std::vector<WorkoutUndoEntry> undo;
    WorkoutEditorModel model;
};

/// A workout finished an hour after it started.
WorkoutSession finishedAt(Instant start, QList<WorkoutExercise> exercises) {
    return WorkoutSession::start({.now = start, .exercises = exercises})
        .copyWith({.finishedAt = start + 1h});
}

QString backName(WorkoutBack back) {
    switch (back) {
    case WorkoutBack::close:
        return "close";
    case WorkoutBack::leaveFocus:
        return "leaveFocus";
    case WorkoutBack::askToLeave:
        return "askToLeave";
    case WorkoutBack::saving:
        return "saving";
    case WorkoutBack::stay:
        return "stay";
    }
    return {};
}

class WorkoutEditorModelTest : public testing::Test {
protected:
    ScopedFakeClock clock;
};

TEST_F(WorkoutEditorModelTest, OnlyTheNewestWriteDecidesWhetherSavingFailed) {
    struct Case {
        QString name;
        /// "w" starts a write; "2+" ends the second one, "2-" fails it.
        QString script;
        bool failed;
        int pending;
    };
    const Case cases[] = {
        {"the newest fails last", "w w 1+ 2-", true, 0},
        {"an older failure ending later changes nothing", "w w 2+ 1-", false, 0},
        {"an older success does not clear the newest failure", "w w 2- 1+", true, 0},
        {"a new write clears a failure at once", "w 1- w", false, 1},
        {"a retry fails again", "w 1- w 2-", true, 0},
        {"every write is pending until it ends", "w w w 3+", false, 2},
    };
    for (const Case& c : cases) {
        Editor editor(workout());
        WorkoutEditorModel& model = editor.model;
        int started = 0;
        for (const QString& step : c.script.split(' ')) {
            if (step == "w") {
                EXPECT_EQ(model.commit(model.rewrite(), std::nullopt), ++started) << c.name;
            } else {
                model.writeEnded(step.left(1).toInt(), step.endsWith('-'));
            }
        }
        EXPECT_EQ(model.saveFailed(), c.failed) << c.name;
        EXPECT_EQ(model.pendingSaves(), c.pending) << c.name;
        // A retry writes the draft as it is: no undo step.
        EXPECT_TRUE(editor.undo.empty()) << c.name;
    }
}

TEST_F(WorkoutEditorModelTest, AFailedWriteEndsFocusModeButNotTheList) {
    Editor editor(workout({exercise("Жим", {plannedSet()})}));
    WorkoutEditorModel& model = editor.model;
    const int first = *model.commit(model.rewrite(), std::nullopt);
    EXPECT_FALSE(model.writeEnded(first, true));
    ASSERT_TRUE(model.setFocus(true));
    const int second = *model.commit(model.rewrite(), std::nullopt);
    EXPECT_TRUE(model.writeEnded(second, true));
    EXPECT_FALSE(model.setFocus(true)); // already on
}

TEST_F(WorkoutEditorModelTest, WhatTheEditorMayDoFollowsItsState) {
    const WorkoutSession done = workout({exercise("Жим", {doneSet(), plannedSet()})});
    const WorkoutSession planned = workout({exercise("Жим", {plannedSet()})});
    const WorkoutSession finished =
        finishedAt(platform::now() - 48h, {exercise("Жим", {doneSet()})});
    struct Case {
        QString name;
        WorkoutSession session;
        bool sharedLive;
        std::function<void(WorkoutEditorModel&)> setUp;
        /// Finish, minimise, back.
        QString expected;
    };
    const auto nothing = [](WorkoutEditorModel&) {};
    const Case cases[] = {
        {"recording", done, true, nothing, "finish minimise close"},
        {"nothing done yet", planned, true, nothing, "- minimise close"},
        {"outside the shell", done, false, nothing, "finish - close"},
        {"a write under way", done, true,
         [](WorkoutEditorModel& model) { model.commit(model.rewrite(), std::nullopt); },
         "- - saving"},
        {"a failed write", done, true,
         [](WorkoutEditorModel& model) {
             model.writeEnded(*model.commit(model.rewrite(), std::nullopt), true);
         },
         "- - stay"},
        {"focus mode", done, true, [](WorkoutEditorModel& model) { model.setFocus(true); },
         "finish minimise leaveFocus"},
        {"focus mode with a write under way", done, true,
         [](WorkoutEditorModel& model) {
             model.setFocus(true);
             model.commit(model.rewrite(), std::nullopt);
         },
         "- - leaveFocus"},
        {"finishing", done, true, [](WorkoutEditorModel& model) { model.setFinishing(true); },
         "- - stay"},
        {"an edit as opened", finished, false, nothing, "finish - close"},
        {"an edit with a change", finished, false,
         [](WorkoutEditorModel& model) { model.commit(*model.renamed("Спина"), std::nullopt); },
         "finish - askToLeave"},
        {"a finished workout cannot enter focus mode", finished, false,
         [](WorkoutEditorModel& model) { EXPECT_FALSE(model.setFocus(true)); }, "finish - close"},
    };
    for (const Case& c : cases) {
        Editor editor(c.session, {}, c.sharedLive);
        c.setUp(editor.model);
        const QString summary = QStringList{editor.model.canFinish() ? "finish" : "-",
                                            editor.model.canMinimize() ? "minimise" : "-",
                                            backName(editor.model.back())}
                                    .join(' ');
        EXPECT_EQ(summary, c.expected) << c.name;
    }
}

TEST_F(WorkoutEditorModelTest, AnEditAsksOnceToBeLeftAndUndoBringsTheOpenedWorkoutBack) {
    const WorkoutSession finished =
        finishedAt(platform::now() - 48h, {exercise("Жим", {doneSet()})});
    Editor editor(finished, {}, false);
    WorkoutEditorModel& model = editor.model;
    EXPECT_EQ(model.expanded(), 0);
    EXPECT_FALSE(model.canSave());
    // An edit writes nothing until it is saved.
    EXPECT_FALSE(model.commit(*model.renamed("Спина"), std::nullopt));
    EXPECT_TRUE(model.canSave());
    EXPECT_TRUE(model.undoShown());
    EXPECT_EQ(model.back(), WorkoutBack::askToLeave);
    EXPECT_EQ(model.back(), WorkoutBack::stay);
    model.leaveQuestionClosed();
    EXPECT_EQ(model.back(), WorkoutBack::askToLeave);
    model.leaveQuestionClosed();

    const auto undone = model.undo(platform::now());
    ASSERT_TRUE(undone);
    model.commit(undone->edit, std::nullopt);
    EXPECT_TRUE(model.isDraft(finished));
    EXPECT_FALSE(model.canSave());
    EXPECT_FALSE(model.undoShown());
    EXPECT_EQ(model.back(), WorkoutBack::close);
}

TEST_F(WorkoutEditorModelTest, UndoKeepsTwelveStepsWithTheirExpansionAndRest) {
    Editor editor(workout({exercise("Жим"), exercise("Тяга")}));
    WorkoutEditorModel& model = editor.model;
    ASSERT_EQ(model.expanded(), 0);
    const Instant rest = platform::now() + 60s;
    for (int i = 1; i <= 13; ++i) {
        if (i == 2)
            model.toggleExpanded(1);
        editor.make(model.renamed("Тренировка " + QString::number(i)), rest);
    }
    ASSERT_EQ(editor.undo.size(), 12u);
    // The draft itself again is no step, even when tracked.
    editor.make(WorkoutEdit{.session = model.draft(), .expanded = model.expanded()});
    ASSERT_EQ(editor.undo.size(), 12u);
    // The oldest step kept is the change from the first title, made with the first card open.
    EXPECT_EQ(editor.undo.front().draft.title(), "Тренировка 1");
    EXPECT_EQ(editor.undo.front().index, 1);

    clock->advance(30s);
    auto undone = model.undo(platform::now());
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->restUntil, rest); // not over yet: it goes on
    EXPECT_FALSE(undone->edit.track);
    editor.make(undone->edit);
    EXPECT_EQ(model.draft().title(), "Тренировка 12");
    EXPECT_EQ(editor.undo.size(), 11u);

    clock->advance(60s);
    undone = model.undo(platform::now());
    ASSERT_TRUE(undone);
    EXPECT_FALSE(undone->restUntil); // over: the rest stops
    editor.make(undone->edit);
    for (int i = 0; i < 10; ++i)
        editor.make(model.undo(platform::now())->edit);
    EXPECT_EQ(model.draft().title(), "Тренировка 1");
    EXPECT_EQ(model.expanded(), 1);
    EXPECT_FALSE(model.undo(platform::now()));

    editor.make(model.renamed("Ещё"));
    model.setFinishing(true);
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.undo(platform::now()));
}

TEST_F(WorkoutEditorModelTest, AMarkedSetMovesTheWorkoutOnAsItsGroupAndPartnerWant) {
    const WorkoutExercise press = exercise("Жим", {plannedSet(), plannedSet()});
    const auto paired = [](WorkoutExercise own, QList<WorkoutSet> partner) {
        return own.copyWith({.partnerSets = partner});
    };
    struct Case {
        QString name;
        WorkoutSession session;
        QList<WorkoutSession> history;
        /// Expanded exercise, turn, and what the live workout hears.
        QString expected;
    };
    const Case cases[] = {
        {"a plain set rests", workout({press, exercise("Тяга")}), {}, "0 own rest"},
        {"a superset moves on without a rest",
         workout({linked(press, BlockKind::superset),
                  linked(exercise("Тяга", {plannedSet()}), BlockKind::superset)}),
         {},
         "1 own no-rest"},
        {"a drop set goes on without a rest",
         workout({linked(press, BlockKind::drop)}),
         {},
         "0 own no-rest"},
        {"the partner's open set follows without a rest",
         pairedWorkout({paired(press, {plannedSet()})}),
         {},
         "0 partner no-rest"},
        {"the partner done already: a rest",
         pairedWorkout({paired(press, {doneSet()})}),
         {},
         "0 partner rest"},
        {"a heavier set than ever is a record",
         workout({press}),
         {finishedAt(platform::now() - 72h, {exercise("Жим", {doneSet(50, 8)})})},
         "0 own rest record"},
        {"an edit of a finished workout does not move on",
         finishedAt(platform::now() - 48h, {press}),
         {},
         "0 own"},
    };
    for (const Case& c : cases) {
        Editor editor(c.session, c.history);
        const WorkoutExercise first = editor.model.visible(0);
        QList<WorkoutSet> sets = first.sets();
        sets[0] = sets[0].copyWith({.done = true});
        const WorkoutEdit edit =
            editor.model.replaceExercise(0, first.copyWith({.sets = sets}), true);
        QStringList summary{QString::number(edit.expanded),
                            edit.session.partnerTurn() ? "partner" : "own"};
        if (edit.completed) {
            summary.append(edit.completed->rest ? "rest" : "no-rest");
            if (edit.completed->record)
                summary.append("record");
            EXPECT_EQ(edit.completed->exercise, "Жим") << c.name;
        }
        // An edit tells the live workout nothing.
        if (edit.doneChange != 0)
            summary.append("done+" + QString::number(edit.doneChange));
        EXPECT_EQ(summary.join(' '), c.expected) << c.name;
        EXPECT_EQ(edit.reveal, edit.expanded != 0) << c.name;
        EXPECT_EQ(edit.session.exercises()[0].sets()[0].done(), true) << c.name;
    }
}

TEST_F(WorkoutEditorModelTest, MarkingChecksTheSetAsItWasTapped) {
    const WorkoutExercise pullups =
        WorkoutExercise({.name = "Подтягивания",
                         .kind = LoadKind::bodyweight,
                         .sets = {plannedSet(0, 8), WorkoutSet({}), warmup(plannedSet(0, 5))}});
    Editor editor(workout({pullups}));
    WorkoutEditorModel& model = editor.model;
    const WorkoutExercise tapped = model.visible(0);
    ASSERT_TRUE(WorkoutEditorModel::needsBodyWeight(LoadKind::bodyweight, tapped.sets()[0]));

    // Done with the suggested weight of the body, and the workout moves on.
    const WorkoutToggle marked = model.toggleSet(0, 0, tapped, 80.5);
    ASSERT_TRUE(marked.edit);
    EXPECT_EQ(marked.edit->session.exercises()[0].sets()[0].bodyWeightKg(), 80.5);
    EXPECT_TRUE(marked.edit->completed);
    // A set without repetitions opens the set dialog instead.
    const WorkoutToggle empty = model.toggleSet(0, 1, tapped, std::nullopt);
    EXPECT_TRUE(empty.opensDialog);
    EXPECT_FALSE(empty.edit);
    // A warm-up is marked without moving on, with the signal of a set.
    const WorkoutToggle warm = model.toggleSet(0, 2, tapped, std::nullopt);
    ASSERT_TRUE(warm.edit);
    EXPECT_FALSE(warm.edit->completed);
    EXPECT_EQ(warm.edit->doneChange, 1);

    // Changed meanwhile: the tap is dropped.
    editor.make(marked.edit);
    const WorkoutToggle late = model.toggleSet(0, 0, tapped, std::nullopt);
    EXPECT_FALSE(late.edit);
    EXPECT_FALSE(late.opensDialog);
    EXPECT_FALSE(model.toggleSet(5, 0, tapped, std::nullopt).edit);
    // Unmarking stops the rest without a signal.
    const WorkoutToggle open = model.toggleSet(0, 0, model.visible(0), std::nullopt);
    ASSERT_TRUE(open.edit);
    EXPECT_FALSE(open.edit->completed);
    EXPECT_EQ(open.edit->doneChange, -1);
}

TEST_F(WorkoutEditorModelTest, RemovingAnExerciseKeepsTheExpansionOnItsPlace) {
    struct Case {
        int expanded;
        int removed;
        int expected;
    };
    const Case cases[] = {{2, 0, 1}, {1, 1, 1}, {2, 2, 1}, {0, 2, 0}, {-1, 0, -1}};
    for (const Case& c : cases) {
        Editor editor(workout({exercise("А"), exercise("Б"), exercise("В")}));
        WorkoutEditorModel& model = editor.model;
        if (c.expanded < 0)
            model.toggleExpanded(model.expanded());
        else
            model.select(c.expanded);
        ASSERT_EQ(model.expanded(), c.expanded);
        editor.make(model.removed(c.removed, std::nullopt));
        EXPECT_EQ(model.expanded(), c.expected) << c.expanded << " " << c.removed;
        EXPECT_EQ(model.draft().exercises().size(), 2);
        // The undo step remembers the expansion before the removal.
        EXPECT_EQ(editor.undo.back().index, c.expanded);
    }
    Editor last(workout({exercise("А")}));
    last.make(last.model.removed(0, std::nullopt));
    EXPECT_EQ(last.model.expanded(), -1);
}

TEST_F(WorkoutEditorModelTest, RemovingAsksWithTheExerciseAndKeepsTheOtherSets) {
    Editor editor(pairedWorkout({exercise("Жим", {doneSet(50), plannedSet(60)}, {plannedSet()})}));
    WorkoutEditorModel& model = editor.model;
    const WorkoutQuestion whole = model.removeQuestion(0, std::nullopt);
    EXPECT_EQ(whole.title, "Убрать упражнение?");
    EXPECT_EQ(whole.text, "Жим и подходы обоих участников");
    EXPECT_EQ(whole.action, "Убрать");
    const WorkoutQuestion one = model.removeQuestion(0, 1);
    EXPECT_EQ(one.title, "Убрать подход 2?");
    EXPECT_EQ(one.text, "Жим");
    editor.make(model.removed(0, 0));
    const WorkoutExercise left = model.draft().exercises()[0];
    ASSERT_EQ(left.sets().size(), 1);
    EXPECT_EQ(left.sets()[0].kg(), 60);
    EXPECT_EQ(left.partnerSets().size(), 1);
}

TEST_F(WorkoutEditorModelTest, PreviousResultsComeFromTheLatestWorkoutBeforeTheStart) {
    const Instant now = platform::now();
    const WorkoutExercise press = exercise("Жим");
    const QList<WorkoutSession> history = {
        finishedAt(now - 80h, {exercise("Жим", {doneSet(80, 5)})}),
        // Two exercises of one key in one workout are one previous exercise.
        finishedAt(now - 48h, {exercise("Жим", {doneSet(85, 5)}),
                               exercise("Жим", {doneSet(85, 4), plannedSet(100, 1)})}),
        // Finished after the draft began: not yet a previous workout.
        finishedAt(now - 30min, {exercise("Жим", {doneSet(120, 1)})}),
        // Nothing done: nothing to offer.
        finishedAt(now - 24h, {exercise("Присед", {plannedSet(100, 5)})}),
    };
    Editor editor(WorkoutSession::start({.now = now, .exercises = {press, exercise("Присед")}}),
                  history);
    WorkoutEditorModel& model = editor.model;
    const auto earlier = model.previousOf(press.key());
    ASSERT_TRUE(earlier);
    EXPECT_EQ(textOf(earlier->sets()),
              textOf(QList{doneSet(85, 5), doneSet(85, 4), plannedSet(100, 1)}));
    EXPECT_FALSE(model.previousOf(exercise("Присед").key()));
    // A new set starts from the last working one of last time.
    EXPECT_EQ(textOf(model.setToEdit(0, std::nullopt)), textOf(doneSet(85, 4)));
    const ExerciseCardModel card = model.card(0, false);
    EXPECT_TRUE(card.previous);
    EXPECT_TRUE(card.hint);
    EXPECT_EQ(card.history, &model.history());
    EXPECT_FALSE(model.card(1, false).previous);

    // "Повторить прошлые подходы": the done sets, all open again.
    editor.make(model.repeated(0, *earlier));
    EXPECT_EQ(textOf(model.draft().exercises()[0].sets()),
              textOf(QList{plannedSet(85, 5), plannedSet(85, 4)}));

    // Moved to three days earlier, the start has only the oldest workout before it, and undo
    // brings the later one back.
    editor.make(model.redated(now.localDate().addDays(-3), platform::now()));
    EXPECT_EQ(textOf(model.previousOf(press.key())->sets()), textOf(QList{doneSet(80, 5)}));
    editor.make(model.undo(platform::now())->edit);
    EXPECT_EQ(model.previousOf(press.key())->sets().size(), 3);
}

TEST_F(WorkoutEditorModelTest, ThePartnersTurnNeitherSeesNorStartsFromTheOwnResults) {
    const Instant now = platform::now();
    const QList<WorkoutSession> history = {finishedAt(now - 48h, {exercise("Жим", {doneSet(85)})})};
    Editor editor(WorkoutSession::start({.now = now, .exercises = {exercise("Жим")}})
                      .copyWith({.paired = true, .partnerTurn = true}),
                  history);
    EXPECT_EQ(textOf(editor.model.setToEdit(0, std::nullopt)), textOf(WorkoutSet({})));
    const ExerciseCardModel card = editor.model.card(0, false);
    EXPECT_TRUE(card.expanded);
    EXPECT_FALSE(card.previous);
    EXPECT_FALSE(card.history);
}

TEST_F(WorkoutEditorModelTest, TheFinishAsksAboutOpenAndOneSidedSets) {
    const WorkoutSet oneSided = WorkoutSet({.kg = 20, .leftReps = 8});
    struct Case {
        QString name;
        WorkoutSession session;
        QString expected;
    };
    const Case cases[] = {
        {"everything marked", workout({exercise("Жим", {doneSet()})}), "(none)"},
        {"open sets of both athletes",
         pairedWorkout({exercise("Жим", {doneSet(), plannedSet()}, {plannedSet()})}),
         "Завершить тренировку?|Неотмеченных подходов: 2. В истории останутся "
         "выполненные|Завершить"},
        {"a side left out", workout({exercise("Жим", {doneSet(), oneSided})}),
         "Завершить тренировку?|Только одна сторона заполнена в 1 подх. Чтобы добавить вторую, "
         "нажмите «Отмена».\n\nНеотмеченных подходов: 1. В истории останутся выполненные|"
         "Завершить"},
        {"an edit", finishedAt(platform::now() - 48h, {exercise("Жим", {doneSet(), plannedSet()})}),
         "Сохранить изменения?|Неотмеченных подходов: 1. В истории останутся выполненные|"
         "Сохранить"},
        {"put off without sets",
         workout({exercise("Жим", {doneSet()}), exercise("Тяга").copyWith({.deferred = true})}),
         "Завершить тренировку?|Остались отложенные упражнения\n• Тяга\n\nЧтобы вернуться к "
         "ним, нажмите «Отмена».|Завершить"},
        {"put off with open sets",
         workout({exercise("Жим", {doneSet()}),
                  exercise("Тяга", {plannedSet()}).copyWith({.deferred = true})}),
         "Завершить тренировку?|Остались отложенные упражнения\n• Тяга\n\nЧтобы вернуться к "
         "ним, нажмите «Отмена».\n\nНеотмеченных подходов: 1. В истории останутся "
         "выполненные|Завершить"},
    };
    for (const Case& c : cases) {
        Editor editor(c.session);
        const auto question = editor.model.finishQuestion();
        const QString shown = question
                                  ? question->title + '|' + question->text + '|' + question->action
                                  : QString("(none)");
        EXPECT_EQ(shown, c.expected) << c.name;
    }

    Editor recording(workout());
    Editor edit(finishedAt(platform::now() - 48h, {exercise("Жим", {doneSet()})}));
    const QString refused = "Тренировка уже изменилась. Откройте её заново";
    EXPECT_EQ(recording.model.finishFailure(refused), WorkoutEditorModel::saveFailedMessage);
    EXPECT_EQ(edit.model.finishFailure(refused), refused);
    EXPECT_EQ(edit.model.finishFailure(std::nullopt), WorkoutEditorModel::saveFailedMessage);
    // No finish while a write is under way, or without a working set.
    Editor empty(workout({exercise("Жим", {plannedSet()})}));
    EXPECT_FALSE(empty.model.mayFinish());
    Editor writing(workout());
    writing.model.commit(writing.model.rewrite(), std::nullopt);
    EXPECT_FALSE(writing.model.mayFinish());
}

TEST_F(WorkoutEditorModelTest, RenamingRedatingAndCheckingInChangeOnlyWhatDiffers) {
    const Instant start = Instant::fromLocal(QDate(2025, 3, 1), QTime(9, 41, 30));
    clock->set(Instant::fromLocal(QDate(2025, 3, 1), QTime(10, 0)));
    Editor editor(WorkoutSession::start({.title = "Спина", .now = start}));
    WorkoutEditorModel& model = editor.model;
    EXPECT_FALSE(model.renamed("Спина"));
    EXPECT_FALSE(model.withReadiness(std::nullopt));
    editor.make(model.withReadiness(WorkoutReadiness::tired));
    EXPECT_FALSE(model.withReadiness(WorkoutReadiness::tired));
    editor.make(model.withReadiness(std::nullopt));
    EXPECT_FALSE(model.draft().readiness());

    // Another day keeps the hour and minute; today at a later time becomes now.
    EXPECT_EQ(model.dateToAsk(platform::now()), QDate(2025, 3, 1));
    const auto earlier = model.redated(QDate(2025, 2, 20), platform::now());
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->session.startedAt(), Instant::fromLocal(QDate(2025, 2, 20), QTime(9, 41)));
    editor.make(model.redated(QDate(2025, 2, 20), platform::now()));
    clock->set(Instant::fromLocal(QDate(2025, 3, 5), QTime(8, 0)));
    const auto today = model.redated(QDate(2025, 3, 5), platform::now());
    ASSERT_TRUE(today);
    EXPECT_EQ(today->session.startedAt(), platform::now());
    EXPECT_FALSE(model.redated(QDate(2025, 2, 20), platform::now()));
    // A start in the future asks from today.
    clock->set(Instant::fromLocal(QDate(2025, 2, 1), QTime(8, 0)));
    EXPECT_EQ(model.dateToAsk(platform::now()), QDate(2025, 2, 1));
    EXPECT_EQ(editor.undo.size(), 3u);
}

TEST_F(WorkoutEditorModelTest, ATurnChangeIsNoUndoStepAndGoingAloneDropsThePartnersPlan) {
    Editor editor(workout({exercise("Жим", {plannedSet()})}));
    WorkoutEditorModel& model = editor.model;
    EXPECT_FALSE(model.turnTo(true));
    editor.make(model.paired());
    ASSERT_TRUE(model.draft().paired());
    EXPECT_EQ(model.draft().exercises()[0].partnerSets().size(), 1);
    EXPECT_FALSE(model.partnerHasDoneSets());
    const auto steps = editor.undo.size();
    editor.make(model.turnTo(true));
    EXPECT_TRUE(model.draft().partnerTurn());
    EXPECT_FALSE(model.turnTo(true));
    EXPECT_EQ(editor.undo.size(), steps);
    // The partner's turn sees the partner's sets, and adds a partner plan to a new exercise.
    EXPECT_EQ(model.visible(0).sets()[0].kg(), 0);
    editor.make(model.added(exercise("Тяга", {plannedSet(70)})));
    EXPECT_EQ(model.expanded(), 1);
    EXPECT_EQ(model.draft().exercises()[1].partnerSets()[0].kg(), 0);
    EXPECT_EQ(model.presentKeys(), (QSet<QString>{exercise("Жим").key(), exercise("Тяга").key()}));

    editor.make(model.alone());
    EXPECT_FALSE(model.draft().paired());
    EXPECT_FALSE(model.draft().partnerTurn());
    EXPECT_TRUE(model.draft().exercises()[0].partnerSets().isEmpty());
    EXPECT_EQ(model.draft().exercises()[1].sets()[0].kg(), 70);
}

TEST_F(WorkoutEditorModelTest, TheKindChangesOnlyBeforeASetIsDoneAndLosesMachineAndBodyWeight) {
    const WorkoutSet weighed = plannedSet(0, 8).copyWith({.bodyWeightKg = 80});
    Editor editor(workout({WorkoutExercise({.name = "Отжимания",
                                            .kind = LoadKind::bodyweight,
                                            .sets = {weighed},
                                            .machine = machine()}),
                           exercise("Жим", {doneSet()})}));
    WorkoutEditorModel& model = editor.model;
    EXPECT_FALSE(model.kindChangeable(1));
    ASSERT_TRUE(model.kindChangeable(0));
    EXPECT_FALSE(model.withKind(0, LoadKind::bodyweight));
    editor.make(model.withKind(0, LoadKind::external));
    const WorkoutExercise changed = model.draft().exercises()[0];
    EXPECT_EQ(changed.kind(), LoadKind::external);
    EXPECT_FALSE(changed.machine());
    EXPECT_FALSE(changed.sets()[0].bodyWeightKg());
    EXPECT_FALSE(model.withPause(0, std::nullopt));
    editor.make(model.withPause(0, 120));
    EXPECT_EQ(model.draft().exercises()[0].restSeconds(), 120);
    model.setFinishing(true);
    EXPECT_FALSE(model.withPause(0, 60));
    EXPECT_FALSE(model.withMuscle(0, MuscleGroup::chest));
}

TEST_F(WorkoutEditorModelTest, TheBodyWeightOfTheNewestSetOfTheTurnIsSuggested) {
    const auto weighed = [](double kg) {
        return WorkoutExercise({.name = "Подтягивания",
                                .kind = LoadKind::bodyweight,
                                .sets = {doneSet(0).copyWith({.bodyWeightKg = kg})},
                                .partnerSets = {doneSet(0).copyWith({.bodyWeightKg = kg - 20})}});
    };
    Editor own(pairedWorkout({weighed(78), exercise("Жим", {doneSet()}), weighed(80)}));
    EXPECT_EQ(own.model.bodyWeightInDraft(), 80);
    Editor partner(pairedWorkout({weighed(78)}, true));
    EXPECT_EQ(partner.model.bodyWeightInDraft(), 58);
    Editor none(workout({exercise("Жим", {doneSet()})}));
    EXPECT_FALSE(none.model.bodyWeightInDraft());
}

TEST_F(WorkoutEditorModelTest, TheSetTextNamesTheLoadAndTheRepetitions) {
    struct Case {
        WorkoutSet set;
        LoadKind kind;
        QString expected;
    };
    const Case cases[] = {
        {plannedSet(62.5, 8), LoadKind::external, "62,5 кг × 8 повт."},
        {plannedSet(0, 8), LoadKind::external, "Вес не указан × 8 повт."},
        {plannedSet(60, 0), LoadKind::dumbbellPair, "60 кг × Повторы не указаны"},
        {WorkoutSet({.kg = 20, .leftReps = 8, .rightReps = 7}), LoadKind::external,
         "20 кг × " + sideRepsLabel(WorkoutSet({.leftReps = 8, .rightReps = 7}))},
        {plannedSet(0, 10), LoadKind::bodyweight, "10 повт."},
        {plannedSet(10, 6), LoadKind::bodyweight, "10 кг дополнительно × 6 повт."},
        {plannedSet(0, 6).copyWith({.bodyWeightKg = 80.5}), LoadKind::bodyweight,
         "80,5 кг тела × 6 повт."},
        {plannedSet(10, 6).copyWith({.bodyWeightKg = 80}), LoadKind::bodyweight,
         "80 кг тела + 10 кг × 6 повт."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exerciseCardSetLabel(c.set, c.kind), c.expected) << c.expected;
}

TEST_F(WorkoutEditorModelTest, TheTitleNarrowsWithTheWidthAndTheTextScale) {
    Editor recording(workout());
    Editor edit(finishedAt(platform::now() - 48h, {exercise("Жим", {doneSet()})}));
    struct Case {
        int width;
        qreal scale;
        QString recording;
        QString edit;
    };
    const Case cases[] = {
        {0, 1, "Запись тренировки", "Редактирование"},
        {249, 1, "Тренировка", "Правка"},
        {250, 1, "Тренировка", "Редактирование"},
        {365, 1, "Запись тренировки", "Редактирование"},
        {365, 1.5, "Тренировка", "Правка"},
        {500, 1.5, "Тренировка", "Редактирование"},
        {548, 1.5, "Запись тренировки", "Редактирование"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recording.model.title(c.width, c.scale), c.recording) << c.width << c.scale;
        EXPECT_EQ(edit.model.title(c.width, c.scale), c.edit) << c.width << c.scale;
    }
}

TEST_F(WorkoutEditorModelTest, AReopenedDraftTakesTheLiveWorkoutsView) {
    const WorkoutSession session =
        workout({exercise("А", {doneSet()}), exercise("Б"), exercise("В")});
    Editor editor(session);
    EXPECT_EQ(editor.model.expanded(), 1); // the first with work left
    EXPECT_TRUE(editor.model.reopened(false, 2));
    EXPECT_EQ(editor.model.expanded(), 2);
    Editor focused(session);
    EXPECT_FALSE(focused.model.reopened(true, 7)); // out of the list: kept; focus: no scroll
    EXPECT_EQ(focused.model.expanded(), 1);
    EXPECT_TRUE(focused.model.focus());
    EXPECT_FALSE(focused.model.select(3));
    EXPECT_TRUE(focused.model.select(0));
    EXPECT_EQ(focused.model.expanded(), 0);
}

} // namespace
} // namespace veltram::test
