/*
 * Drives the workout editor through its real widgets, from launch to finish, and checks each
 * result both in the editor's draft and in the journal on disk. A test calls launch(), which keeps
 * the running task in `launched`, then works with keyed taps and typed text, and usually calls
 * waitForSaves() before it compares storedDraft() with the editor, because writes run
 * asynchronously. The journal, the live workout and the window are shared by the helpers, so a
 * workout finished or stored in one step is what the next launch in the same test meets.
 */
#include "athlete/gym/hold_to_finish.h"
#include "athlete/gym/workout_editor_screen.h"
#include "athlete/gym/workout_launch.h"
#include "data/browser_records_native.h"
#include "engine/runtime/async.h"
#include "engine/ui/text_field.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/window_fixture.h"
#include "tests/training/workout_samples.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

/// The recording flow driven through the widgets, against a journal in a temporary folder.
class WorkoutEditorTest : public WindowFixture {
protected:
    void SetUp() override { openHome(); }

    // The base teardown comes first because the navigator was given a raw pointer to `live` in
    // openHome(). Resetting `live` earlier would leave that pointer dangling while pages are still
    // being taken down.
    void TearDown() override {
        WindowFixture::TearDown();
        live.reset();
    }

    // Also serves as a program restart inside a test: assigning `live` destroys the previous one,
    // so a caller must have dropped the old window first. The page is opened before bind() because
    // the navigator belongs to it, and start() follows bind().
    void openHome() {
        live = std::make_unique<LiveWorkout>(*journal);
        openPage(keyed("home"), {1280, 2200});
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    /// Starts the launch from the home page; it runs until the editor and what follows end.
    void launch(const WorkoutSession& session, WorkoutLaunch with = {}) {
        // The task is a member, so it goes on running after this helper returns; a later launch
        // replaces it. The wait accepts three outcomes: the editor is shown, the launch ended
        // without one, or the question about a stored draft appeared. A failed ASSERT leaves only
        // this helper, which is why tests assert editor() again before they use it.
        launched = openWorkoutEditor(visible("home"), session, std::move(with), *journal);
        ASSERT_TRUE(
            waitUntil([this] { return editor() || launched->isDone() || visible("resumeBack"); }));
        settle();
    }

    // Null both when no editor exists and when one exists but is hidden. It reads `window` without
    // a check, so it must not be called between window.reset() and the next openHome().
    WorkoutEditorScreen* editor() const {
        auto* found = window->findChild<WorkoutEditorScreen*>();
        return found && found->isVisible() ? found : nullptr;
    }

    // Settles after the click, so the effects of one tap are in place before the next line looks
    // for a widget. A test that needs taps to overlap has to click by itself.
    void tap(const QString& key) {
        QWidget* widget = visible(key);
        ASSERT_TRUE(widget) << key.toStdString();
        click(widget);
        settle();
    }

    void type(const QString& key, const QString& text) {
        auto* field = window->findChild<TextField*>(key);
        ASSERT_TRUE(field && field->isVisible()) << key.toStdString();
        // Dialog fields can open with a value already in them; selecting all and deleting makes
        // the typed text replace it instead of being added to it.
        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        // Typed as the keyboard gives characters; Cyrillic has no key codes of its own.
        for (const QChar character : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field->editor(), &key);
        }
    }

    // The name goes into the picker's search field and is added from there as typed, so the tests
    // need no particular catalog entry.
    void addExercise(const QString& name) {
        tap("addExercise");
        saveScreenshot("workout_picker", *window);
        type("exerciseQuery", name);
        tap("exerciseAdd");
    }

    /// Records sets through the set dialog of the expanded card.
    void addSets(int index, const QString& kg, const QString& reps, const QString& count,
                 bool done) {
        // `index` is the card's position from zero. The primary button records the sets as done,
        // the secondary one as still open: addSets(0, "60", "8", "3", false) gives three open sets
        // of 60 kg by 8.
        tap("exercise" + QString::number(index) + "_add");
        type("setWeight", kg);
        type("setReps", reps);
        type("setCount", count);
        tap(done ? "setPrimary" : "setSecondary");
    }

    /// The finished workout's summary follows the editor; the launch ends when it is closed.
    bool closeSummary() {
        // Returns a bool instead of asserting, so that the calling test itself stops when the
        // summary does not come or the launch does not end. The pop is needed for the second wait:
        // the launch stays unfinished while the summary is open.
        if (!waitUntil([this] { return visible("workoutDetail") != nullptr; }))
            return false;
        navigator().pop();
        return waitUntil([&] { return launched->isDone(); });
    }

    void holdToFinish() {
        QWidget* button = visible("gym-complete");
        ASSERT_TRUE(button);
        // A plain click would not finish the workout. The button stays pressed 150 ms beyond the
        // required time, and qWait() keeps the event loop running meanwhile, so the hold can
        // progress before the release.
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        QTest::qWait(HoldToFinish::holdMilliseconds + 150);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }

    void waitForSaves() {
        // Also ends when the editor has closed. No pending saves means only that the writes are
        // over, not that they succeeded; tests that care ask saveFailed() too.
        ASSERT_TRUE(waitUntil([this] { return !editor() || editor()->pendingSaves() == 0; }));
        settle();
    }

    QString storedDraft() {
        // Reads through the journal rather than from the editor, so it shows what has really been
        // written. Drafts are compared as text, and "(none)" stands for no draft, which lets one
        // string comparison cover both cases.
        const auto draft = await(journal->draft());
        return draft ? textOf(*draft) : "(none)";
    }

    // Members are built in this order and destroyed in reverse, so the temporary paths, the record
    // scope and the fake store exist before the journal and outlive it.
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    platform::ScopedService<WorkoutJournal> journal;
    std::unique_ptr<LiveWorkout> live;
    // Empty until the first launch(), so helpers that read it, such as closeSummary(), need a
    // launch before them.
    std::optional<Task<>> launched;
};

TEST_F(WorkoutEditorTest, RecordsAWholeWorkoutAndFinishesItByHolding) {
    launch(WorkoutSession::start());
    ASSERT_TRUE(editor());
    EXPECT_EQ(live->editor(), editor());
    // An empty workout is stored as soon as the editor opens, before any exercise is added.
    EXPECT_NE(storedDraft(), "(none)");
    EXPECT_TRUE(findText(*window, "Добавьте упражнение и запишите первый подход"));
    saveScreenshot("workout_editor_empty", *window);

    addExercise("Жим лёжа");
    ASSERT_EQ(editor()->draft().exercises().size(), 1);
    EXPECT_EQ(editor()->expanded(), 0);
    addSets(0, "60", "8", "3", false);
    ASSERT_EQ(editor()->draft().exercises()[0].sets().size(), 3);
    EXPECT_FALSE(editor()->draft().exercises()[0].sets()[0].done());

    // Marking the first set done starts the rest and offers the finish.
    tap("exercise0_set0_check");
    EXPECT_TRUE(editor()->draft().exercises()[0].sets()[0].done());
    // restUntil() is optional and holds a value only while a rest has been started.
    EXPECT_TRUE(live->restUntil());
    EXPECT_TRUE(findText(*window, "Завершить тренировку"));

    // Editing the second set and carrying the weight over to the open third one.
    tap("exercise0_set1");
    // Keys count sets from zero while the title counts from one, so `set1` opens "Подход 2".
    EXPECT_TRUE(findText(*window, "Подход 2"));
    // The decimal comma of the Russian keyboard is accepted and read as 62.5.
    type("setWeight", "62,5");
    tap("applyWeight");
    // On an existing open set the primary button stores the edit without marking the set done, as
    // the check of sets[1] below shows.
    tap("setPrimary");
    const auto sets = editor()->draft().exercises()[0].sets();
    EXPECT_EQ(sets[1].kg(), 62.5);
    EXPECT_EQ(sets[2].kg(), 62.5);
    EXPECT_FALSE(sets[1].done());
    waitForSaves();
    // Valid only after waitForSaves(); before it, the disk may still hold an older draft.
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
    saveScreenshot("workout_editor_recording", *window);

    holdToFinish();
    // Two sets are still open: the editor asks before it drops them.
    EXPECT_TRUE(findText(*window, "Завершить тренировку?"));
    EXPECT_TRUE(findText(*window, "Неотмеченных подходов: 2. В истории останутся выполненные"));
    tap("dialogConfirm");
    ASSERT_TRUE(closeSummary());
    launched->result();
    EXPECT_FALSE(editor());
    // Finishing has to clear the draft in both places, on disk and in the live workout, or the
    // next start would offer to resume a finished one.
    EXPECT_EQ(storedDraft(), "(none)");
    EXPECT_FALSE(live->draft());
    const WorkoutHistory history = await(journal->readHistory());
    ASSERT_EQ(history.sessions.size(), 1);
    // Three sets were planned and one was marked, so the two open ones are dropped and one reaches
    // the history.
    EXPECT_EQ(history.sessions[0].exercises()[0].sets().size(), 1);
    EXPECT_EQ(history.sessions[0].exercises()[0].name(), "Жим лёжа");
}

// The second set is recorded as 100 kg by 5 and then edited to 4 repetitions; that last edit is
// the one at risk when the window goes away.
TEST_F(WorkoutEditorTest, ClosingInTheMiddleLosesNothingAndARestartRestoresIt) {
    launch(WorkoutSession::start());
    addExercise("Присед");
    addSets(0, "100", "5", "2", true);
    tap("exercise0_set1");
    type("setReps", "4");
    tap("setPrimary");
    // Closed at once, with the last write perhaps still under way.
    const QString expected = textOf(editor()->draft());
    // The expected text is taken before this line because the editor is destroyed with the window.
    // There is deliberately no waitForSaves() here: the write has to complete without its editor.
    window.reset();
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return storedDraft() == expected; }));

    // A new start of the program: a fresh journal and live workout read the same folder.
    WorkoutJournal restarted;
    // A second journal object has nothing in memory from the first, so a draft it returns must
    // come from the files.
    const auto draft = await(restarted.draft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(textOf(*draft), expected);
    openHome();
    // The new live workout loads the stored draft asynchronously, so its draft is awaited before
    // it is dereferenced for the launch.
    ASSERT_TRUE(waitUntil([&] { return live->draft().has_value(); }));
    launch(*live->draft());
    ASSERT_TRUE(editor());
    EXPECT_EQ(textOf(editor()->draft()), expected);
    EXPECT_TRUE(findText(*window, "100 кг × 4 повт."));
}

// Ten planned sets weigh 40 to 49 kg. Marking them in quick succession queues several writes, and
// an older one landing last would leave fewer than ten marks on disk.
TEST_F(WorkoutEditorTest, OverlappingWritesEndWithTheNewestDraftOnDisk) {
    QList<WorkoutSet> planned;
    for (int i = 0; i < 10; ++i)
        planned.append(plannedSet(40 + i, 10));
    launch(workout({exercise("Тяга", planned)}));
    ASSERT_TRUE(editor());
    // Each mark is written while the ones before it are still pending.
    for (int i = 0; i < 10; ++i) {
        // tap() is avoided because it settles after each click, which would give every write time
        // to end and leave nothing overlapping.
        QWidget* check = visible("exercise0_set" + QString::number(i) + "_check");
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          check->mapTo(window.get(), check->rect().center()));
    }
    // Guards the test itself: without at least two saves in flight the checks below would not
    // exercise the overlap.
    EXPECT_GT(editor()->pendingSaves(), 1);
    waitForSaves();
    EXPECT_FALSE(editor()->saveFailed());
    EXPECT_EQ(std::ranges::count_if(editor()->draft().exercises()[0].sets(),
                                    [](const WorkoutSet& set) { return set.done(); }),
              10);
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
}

// Thirteen marks make thirteen steps, but the stack holds twelve, so the step of the first mark is
// pushed out. Twelve undos therefore reopen sets 1 to 12 and leave set 0 done.
TEST_F(WorkoutEditorTest, UndoKeepsTwelveStepsAndRestoresTheRest) {
    QList<WorkoutSet> planned;
    for (int i = 0; i < 13; ++i)
        planned.append(plannedSet(40, 10));
    launch(workout({exercise("Тяга", planned)}));
    for (int i = 0; i < 13; ++i)
        tap("exercise0_set" + QString::number(i) + "_check");
    EXPECT_EQ(live->undoStack().size(), 12u);
    for (int i = 0; i < 12; ++i)
        tap("gymUndo");
    // With the stack empty the undo button is gone, not merely disabled.
    EXPECT_FALSE(visible("gymUndo"));
    const auto sets = editor()->draft().exercises()[0].sets();
    EXPECT_TRUE(sets[0].done());
    EXPECT_FALSE(sets[1].done());
    // The oldest step kept was made during the rest that the first mark started.
    EXPECT_TRUE(live->restUntil());
    waitForSaves();
    // Undoing is saved like any other change, so the disk must follow it back.
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
}

TEST_F(WorkoutEditorTest, AFailedWriteBlocksFinishingUntilItIsLeftOrRetried) {
    launch(workout({exercise("Жим", {doneSet(), plannedSet()})}));
    waitForSaves();
    // Finished behind the editor's back: the next write is refused.
    await(journal->finish(editor()->draft()));
    tap("exercise0_set1_check");
    waitForSaves();
    EXPECT_TRUE(editor()->saveFailed());
    EXPECT_TRUE(visible("saveFailed"));
    EXPECT_FALSE(visible("gym-complete")->isEnabled());
    // Back is blocked, and so is minimising.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_TRUE(editor());
    EXPECT_FALSE(visible("workoutMinimize")->isEnabled());
    // The workout is still finished in the journal, so the retry is refused as well and the
    // failure has to stay visible.
    tap("retrySave");
    waitForSaves();
    EXPECT_TRUE(editor()->saveFailed());
    // Leaving is the one way out after a lasting failure and needs a confirmation. No summary
    // follows, so the launch is done without closeSummary().
    tap("leaveUnsaved");
    tap("dialogConfirm");
    EXPECT_FALSE(editor());
    ASSERT_TRUE(launched->isDone());
}

TEST_F(WorkoutEditorTest, TheLaunchContinuesTheDraftOnlyAsItMay) {
    const WorkoutSource legs{.programId = "full-body",
                             .dayId = "a",
                             .programTitle = "Программа",
                             .dayTitle = "День A",
                             .text = "Присед 3×8"};
    const WorkoutSource arms{
        .programId = "full-body", .dayId = "b", .programTitle = "Программа", .dayTitle = "День B"};
    // Only the journal gets this draft; no editor has been opened for it, so the launches below
    // meet it as one left from an earlier run.
    const WorkoutSession stored = WorkoutSession::start({.title = "Ноги", .source = legs});
    await(journal->saveDraft(stored));

    // Another day asks; "Назад" opens nothing and leaves the draft.
    launch(WorkoutSession::start({.source = arms}));
    EXPECT_TRUE(findText(*window, "«Ноги» сохранена в дневнике. Продолжить её?"));
    tap("resumeBack");
    EXPECT_TRUE(launched->isDone());
    EXPECT_EQ(storedDraft(), textOf(stored));

    // The same day opens the draft at once, unless the caller wants it the same.
    launch(WorkoutSession::start({.source = legs}), {.requireSameDraft = true});
    EXPECT_TRUE(visible("resumeContinue"));
    tap("resumeBack");
    launch(WorkoutSession::start({.source = legs}));
    ASSERT_TRUE(editor());
    // The id is that of the stored draft: the session passed to launch() served only to find it
    // and is not opened.
    EXPECT_EQ(editor()->draft().id(), stored.id());
    EXPECT_TRUE(findText(*window, "План Divarivu"));

    // A second start while the editor is open does nothing more.
    const Task<> second = openWorkoutEditor(editor(), stored, {}, *journal);
    settle();
    EXPECT_TRUE(second.isDone());
}

TEST_F(WorkoutEditorTest, AFinishMarksTheProgramDayButNeverACoachTask) {
    const WorkoutSource day{.programId = "full-body", .dayId = "a"};
    launch(workout({exercise("Жим", {doneSet()})}));
    // A free workout marks nothing.
    holdToFinish();
    ASSERT_TRUE(closeSummary());
    // Every stored key is searched, not one expected key, so a mark under whatever program name
    // would be caught.
    for (const auto& [key, text] : store->records)
        EXPECT_FALSE(key.contains("veltram.training.days.v1.")) << key.toStdString();

    launch(WorkoutSession::start({.source = day, .exercises = {exercise("Жим", {doneSet()})}}));
    holdToFinish();
    ASSERT_TRUE(closeSummary());
    // The record is a JSON array of day ids kept per program; finishing day "a" leaves exactly
    // that one id in it.
    EXPECT_EQ(store->records[browserRecordKey("veltram.training.days.v1.full-body")], R"(["a"])");
}

TEST_F(WorkoutEditorTest, ACoachTaskIsNotMarkedAsAProgramDay) {
    // The task reaches the launch in the same fields as a program day and differs only in their
    // values, here the program id "coach-room1". The message then sends the athlete to check the
    // mark with the coach.
    const WorkoutSource task{.programId = "coach-room1", .dayId = "f1"};
    launch(WorkoutSession::start({.source = task, .exercises = {exercise("Жим", {doneSet()})}}));
    holdToFinish();
    ASSERT_TRUE(closeSummary());
    EXPECT_FALSE(store->records.contains(browserRecordKey("veltram.training.days.v1.coach-room1")));
    EXPECT_EQ(snackBar(), "Тренировка сохранена. Проверьте отметку в кабинете тренера");
}

TEST_F(WorkoutEditorTest, ResumeOnlyDoesNothingWithoutThatDraft) {
    // With nothing stored, resumeOnly ends the launch silently: the passed workout is neither
    // opened nor saved, and no message is shown.
    launch(workout(), {.resumeOnly = true});
    EXPECT_TRUE(launched->isDone());
    EXPECT_FALSE(editor());
    EXPECT_EQ(storedDraft(), "(none)");
    EXPECT_EQ(snackBar(), "");
}

TEST_F(WorkoutEditorTest, EditingAFinishedWorkoutSavesOnlyOnRequest) {
    // A workout is finished only from a stored draft, so it is saved first; the value kept is the
    // finished session that the journal returns.
    const WorkoutSession done = [&] {
        const WorkoutSession draft = workout({exercise("Жим", {doneSet(), doneSet()})});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft));
    }();
    // The editor is pushed as a route of its own instead of through openWorkoutEditor(), so
    // `launched` stays empty and the saved workout arrives as the page's result.
    const auto page = pushPage<WorkoutSession>([&](const TypedRoute<WorkoutSession>& route) {
        return new WorkoutEditorScreen(route, {.journal = *journal, .session = done});
    });
    settle();
    ASSERT_TRUE(editor());
    EXPECT_TRUE(findText(*window, "Редактирование"));
    EXPECT_FALSE(visible("gym-save")->isEnabled());
    tap("exercise0_set1_check");
    EXPECT_TRUE(visible("gym-save")->isEnabled());
    // Leaving asks first.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_TRUE(findText(*window, "Выйти без сохранения?"));
    tap("dialogCancel");
    // Undoing every change brings the opened workout back, and back closes at once.
    tap("workoutUndo");
    // The button follows the difference from the opened workout: once the undo has restored it,
    // there is nothing to save again.
    EXPECT_FALSE(visible("gym-save")->isEnabled());
    tap("exercise0_set1_check");
    tap("gym-save");
    EXPECT_TRUE(findText(*window, "Сохранить изменения?"));
    tap("dialogConfirm");
    const auto saved = await(page.result());
    ASSERT_TRUE(saved);
    // Two sets were done, one was unmarked, and saving drops open sets just as finishing does, so
    // one remains.
    EXPECT_EQ(saved->exercises()[0].sets().size(), 1);
}

TEST_F(WorkoutEditorTest, RenamesRedatesAndChecksInAsOneStepEach) {
    launch(WorkoutSession::start());
    tap("workoutMenu");
    tap("menuRename");
    type("workoutTitleField", "   ");
    tap("titleSave");
    // A blank title is not taken.
    EXPECT_TRUE(visible("workoutTitleField"));
    type("workoutTitleField", "  Спина  ");
    tap("titleSave");
    // The spaces around the typed title are trimmed before it is stored.
    EXPECT_EQ(editor()->draft().title(), "Спина");

    tap("readinessButton");
    tap("readiness_tired");
    EXPECT_EQ(editor()->draft().readiness(), WorkoutReadiness::tired);
    EXPECT_TRUE(findText(*window, "Чувствую усталость"));
    // The same choice again changes nothing.
    tap("readinessButton");
    tap("readiness_tired");
    // Two steps, the rename and the readiness. The refused blank title and the repeated choice
    // added none, so an undo never appears to do nothing.
    EXPECT_EQ(live->undoStack().size(), 2u);

    const Instant start = editor()->draft().startedAt();
    tap("workoutMenu");
    tap("menuDate");
    auto* picker = window->findChild<QCalendarWidget*>("workoutDatePicker");
    ASSERT_TRUE(picker);
    picker->setSelectedDate(start.localDate().addDays(-3));
    tap("dateChoose");
    const Instant moved = editor()->draft().startedAt();
    // The date moves back three days and the time of day is carried over. Only the minute is
    // compared; a clock change within those days could shift the hour.
    EXPECT_EQ(moved.localDate(), start.localDate().addDays(-3));
    EXPECT_EQ(moved.toLocal().time().minute(), start.toLocal().time().minute());
    waitForSaves();
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
}

TEST_F(WorkoutEditorTest, PreviousResultsAreOfferedAndRemovingMovesTheExpansion) {
    const WorkoutSession earlier = [&] {
        // Started 72 hours ago and finished before the launch, so the editor finds it in the
        // history as the previous result for "Присед".
        const WorkoutSession draft = WorkoutSession::start(
            {.now = platform::now() - 72h, .exercises = {exercise("Присед", {doneSet(90, 5)})}});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft));
    }();
    launch(workout({exercise("Жим", {doneSet()}), exercise("Присед")}));
    // The first exercise has only a done set, so the second, which has no sets yet, is the one
    // expanded.
    EXPECT_EQ(editor()->expanded(), 1);
    EXPECT_TRUE(findText(*window, "В прошлый раз: 90 кг × 5 повт"));
    // Repeating copies the earlier set of 90 kg as a plan, so it comes in open even though it was
    // done last time.
    tap("exercise1_repeat");
    ASSERT_EQ(editor()->draft().exercises()[1].sets().size(), 1);
    EXPECT_EQ(editor()->draft().exercises()[1].sets()[0].kg(), 90);
    EXPECT_FALSE(editor()->draft().exercises()[1].sets()[0].done());

    tap("exercise1_add");
    saveScreenshot("workout_set_dialog", *window);
    EXPECT_TRUE(findText(*window, "Записать подходы"));
    // Nothing is typed: the dialog's own starting values are enough to add one more set.
    tap("setSecondary");
    EXPECT_EQ(editor()->draft().exercises()[1].sets().size(), 2);

    tap("exercise1_remove");
    EXPECT_TRUE(findText(*window, "Убрать упражнение?"));
    tap("dialogConfirm");
    ASSERT_EQ(editor()->draft().exercises().size(), 1);
    // The expanded card at index 1 was the one removed, so the expansion must move to a card that
    // still exists.
    EXPECT_EQ(editor()->expanded(), 0);
    (void)earlier;
}

TEST_F(WorkoutEditorTest, TheEffortOfADoneSetIsRatedAndRemoved) {
    launch(workout({exercise("Жим", {doneSet(), warmup(doneSet(20, 10))})}));
    // Nothing is left to do, so no card is open until it is tapped.
    EXPECT_EQ(editor()->expanded(), -1);
    tap("exercise0_header");
    EXPECT_FALSE(visible("exercise0_set1_effort")); // no effort on a warm-up
    tap("exercise0_set0_effort");
    ASSERT_TRUE(visible("effortPicker"));
    tap("effort2");
    // Repetitions in reserve and RPE are two views of one value that add up to 10: 2 in reserve is
    // shown as RPE 8.
    EXPECT_EQ(editor()->draft().exercises()[0].sets()[0].rir(), 2);
    EXPECT_TRUE(findText(*window, "RIR 2 · RPE 8"));
    tap("exercise0_set0_effort");
    tap("effortPickerClear");
    // Clearing empties the optional value instead of storing zero, which would mean a set taken to
    // the limit.
    EXPECT_FALSE(editor()->draft().exercises()[0].sets()[0].rir());
    EXPECT_TRUE(findText(*window, "Усилие"));
}

} // namespace
} // namespace veltram::test
