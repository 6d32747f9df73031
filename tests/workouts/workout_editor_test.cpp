/*
 * Runs the workout editor through its real widgets: a test starts a launch from a home page, taps
 * and types by widget key, then compares what the editor, the live workout and the journal hold.
 * The fixture keeps one journal in a temporary folder, one live workout bound to the navigator,
 * and the task of the running launch. Writes are asynchronous, so a test that reads the stored
 * draft first waits for the pending saves. After a finish the launch goes on to a summary page,
 * and its task ends only when that page is closed.
 */
#include "body/measurement_journal.h"
#include "data/browser_records_native.h"
#include "engine/runtime/async.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "scopes/privacy.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"
#include "tests/workouts/workout_window_fixture.h"
#include "workouts/hold_to_finish.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workout_exercise_picker.h"
#include "workouts/workout_launch.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

/// A privacy host that only counts the requests to hide.
class OpenPrivacy : public PrivacyScope {
public:
    // Reports the same state however often hide() is called, so a request shows up in the counter
    // alone.
    bool isHidden() const override { return false; }
    void hide(Navigator*) override { ++requests; }

    // Read through a cast of the window at the end of the app bar test, where one tap on the
    // privacy button must give exactly one request.
    int requests = 0;
};

/// The recording flow driven through the widgets, against a journal in a temporary folder.
class WorkoutEditorTest : public WorkoutWindowFixture {
protected:
    void SetUp() override { openHome(); }

    // The navigator was given a raw pointer to the live workout, so the live workout is released
    // only after the base teardown has run.
    void TearDown() override {
        WindowFixture::TearDown();
        live.reset();
    }

    // Also called in the middle of a test to stand for a new start of the program. The assignment
    // below destroys the earlier live workout, to which the old navigator still points, so such a
    // test resets the window first. The journal stays the same across the calls.
    void openHome(bool privacy = false, QSize size = {1280, 2200}) {
        live = std::make_unique<LiveWorkout>(*journal);
        if (privacy) {
            // As the application puts its privacy host above the root navigator.
            auto* scope = new OpenPrivacy;
            auto* messenger = new SnackBarMessenger;
            auto* root = new Navigator(messenger);
            messenger->setChild(root);
            scope->setChild(messenger);
            root->push(std::make_unique<PageRoute>(keyed("home"), "/"));
            // Makes the privacy host the window's root widget; the app bar test relies on this
            // when it casts the window to OpenPrivacy.
            open(scope, size);
        } else {
            openPage(keyed("home"), size);
        }
        // There is a navigator to bind to only once one of the branches above has opened the
        // window. A draft already stored may reach the live workout later than start() returns, so
        // a test that needs it waits for draft() to get a value.
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    /// Starts the launch from the home page; it runs until the editor and what follows end.
    void launch(const WorkoutSession& session, WorkoutLaunch with = {}) {
        // The task is kept in the fixture because it outlives this call; a second launch in the
        // same test replaces it.
        launched = openWorkoutEditor(visible("home"), session, std::move(with), *journal);
        // The wait ends in three ways: the editor is open, the launch ended without one, or the
        // question about an older draft is shown. A failed assertion here leaves only this helper,
        // not the test, so tests that need the editor assert it again.
        ASSERT_TRUE(
            waitUntil([this] { return editor() || launched->isDone() || visible("resumeBack"); }));
        settle();
    }

    /// Adds the catalog exercise of that name or alias through the picker.
    void addExercise(const QString& name) {
        tap("addExercise");
        type("exerciseQuery", name);
        // The picker's rows are keyed by preset, not by the typed text, so the name or alias is
        // resolved first. A name without a preset stops the helper before the tap.
        const WorkoutPreset* preset = matchWorkoutPreset(name);
        ASSERT_TRUE(preset) << name.toStdString();
        tap("pick:" + preset->key());
    }

    // Null both when there is no picker and when one exists but is hidden, so a test can treat the
    // two alike.
    WorkoutExercisePicker* picker() const {
        auto* found = window->findChild<WorkoutExercisePicker*>();
        return found && found->isVisible() ? found : nullptr;
    }

    /// Records sets through the set dialog of the expanded card.
    void addSets(int index, const QString& kg, const QString& reps, const QString& count,
                 bool done) {
        // The index counts exercises from zero. One pass through the dialog makes several equal
        // sets: "60", "8", "3" gives three sets of 60 kg with 8 repetitions.
        tap("exercise" + QString::number(index) + "_add");
        type("setWeight", kg);
        type("setReps", reps);
        type("setCount", count);
        // For new sets the primary button records them as done and the secondary one as planned.
        // When the dialog edits an existing set, the primary button stores the edit and leaves the
        // done mark as it was.
        tap(done ? "setPrimary" : "setSecondary");
    }

    /// The finished workout's summary follows the editor; the launch ends when it is closed.
    bool closeSummary() {
        // Returns false instead of asserting, so that the caller's ASSERT_TRUE can end the whole
        // test and not just this helper.
        if (!waitUntil([this] { return visible("workoutDetail") != nullptr; }))
            return false;
        navigator().pop();
        return waitUntil([&] { return launched->isDone(); });
    }

    // Presses, waits and releases as separate steps, because a plain click is too short to count
    // as a hold.
    void holdToFinish() {
        QWidget* button = visible("gym-finish");
        ASSERT_TRUE(button);
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        // qWait keeps events running, so the button can follow the hold while the test waits. The
        // 150 ms on top keep the release behind the threshold even if a timer fires a little late.
        QTest::qWait(HoldToFinish::holdMilliseconds + 150);
        QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
        settle();
    }

    // A closed editor counts as having nothing pending. A refused write also brings the count back
    // to zero, so this tells that writing has ended, not that it succeeded; saveFailed() tells the
    // two apart.
    void waitForSaves() {
        ASSERT_TRUE(waitUntil([this] { return !editor() || editor()->pendingSaves() == 0; }));
        settle();
    }

    // Asks the journal rather than the editor, so comparing the result with the editor's draft
    // proves that the write arrived. A missing draft gives "(none)" instead of failing.
    QString storedDraft() {
        const auto draft = await(journal->draft());
        return draft ? textOf(*draft) : "(none)";
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // launch, the live workout and the journal go before the store, the scope and the folder they
    // work with.
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    platform::ScopedService<WorkoutJournal> journal;
    std::unique_ptr<LiveWorkout> live;
    // Empty until launch() has been called; tests that push the editor as a page of their own
    // leave it so.
    std::optional<Task<>> launched;
};

// Follows three equal sets to the history: one is marked done, one is edited with its weight
// carried over, and the two left open are dropped at the finish, so a single set is stored.
TEST_F(WorkoutEditorTest, RecordsAWholeWorkoutAndFinishesItByHolding) {
    launch(WorkoutSession::start());
    ASSERT_TRUE(editor());
    EXPECT_EQ(live->editor(), editor());
    // The draft is written as soon as the editor opens, before it has any exercise.
    EXPECT_NE(storedDraft(), "(none)");
    EXPECT_TRUE(findText(*window, "Добавьте упражнение и запишите первый подход"));
    saveScreenshot("workout_editor_empty", *window);

    addExercise("Жим лёжа");
    ASSERT_EQ(editor()->draft().exercises().size(), 1);
    // A new exercise opens its own card, which addSets() needs for its add button.
    EXPECT_EQ(editor()->expanded(), 0);
    addSets(0, "60", "8", "3", false);
    ASSERT_EQ(editor()->draft().exercises()[0].sets().size(), 3);
    EXPECT_FALSE(editor()->draft().exercises()[0].sets()[0].done());

    // Marking the first set done starts the rest and offers the finish.
    tap("exercise0_set0_check");
    EXPECT_TRUE(editor()->draft().exercises()[0].sets()[0].done());
    EXPECT_TRUE(live->restUntil());
    EXPECT_TRUE(findText(*window, "Завершить тренировку"));

    // Editing the second set and carrying the weight over to the open third one.
    tap("exercise0_set1");
    // Keys count sets from zero and labels from one, so set1 is shown as "Подход 2".
    EXPECT_TRUE(findText(*window, "Подход 2"));
    // The weight is typed with a decimal comma and must come back as 62.5.
    type("setWeight", "62,5");
    tap("applyWeight");
    tap("setPrimary");
    const auto sets = editor()->draft().exercises()[0].sets();
    EXPECT_EQ(sets[1].kg(), 62.5);
    EXPECT_EQ(sets[2].kg(), 62.5);
    // Storing the edit through the primary button must not mark the set done; otherwise the count
    // of open sets asked about below would be one instead of two.
    EXPECT_FALSE(sets[1].done());
    waitForSaves();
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
    // Finishing takes the workout out of the draft place as well as putting it into the history; a
    // draft left behind would be offered again at the next start.
    EXPECT_EQ(storedDraft(), "(none)");
    EXPECT_FALSE(live->draft());
    const WorkoutHistory history = await(journal->readHistory());
    // The session was stored once, and of its three sets only the one marked done remains.
    ASSERT_EQ(history.sessions.size(), 1);
    EXPECT_EQ(history.sessions[0].exercises()[0].sets().size(), 1);
    EXPECT_EQ(history.sessions[0].exercises()[0].name(), "Жим лёжа");
}

// Destroys the window right after an edit without waiting for saves, then reads the draft back
// twice: through a new journal and through a newly opened editor.
TEST_F(WorkoutEditorTest, ClosingInTheMiddleLosesNothingAndARestartRestoresIt) {
    launch(WorkoutSession::start());
    addExercise("Присед");
    addSets(0, "100", "5", "2", true);
    tap("exercise0_set1");
    type("setReps", "4");
    tap("setPrimary");
    // Closed at once, with the last write perhaps still under way.
    const QString expected = textOf(editor()->draft());
    // The expected text was taken just above because the editor goes away with the window. The
    // write it started must still reach the disk, which the polling below waits for.
    window.reset();
    drainEvents();
    ASSERT_TRUE(waitUntil([&] { return storedDraft() == expected; }));

    // A new start of the program: a fresh journal and live workout read the same folder.
    WorkoutJournal restarted;
    const auto draft = await(restarted.draft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(textOf(*draft), expected);
    openHome();
    // The new live workout loads the stored draft after openHome() has returned, so the value has
    // to be waited for before it is dereferenced.
    ASSERT_TRUE(waitUntil([&] { return live->draft().has_value(); }));
    launch(*live->draft());
    ASSERT_TRUE(editor());
    EXPECT_EQ(textOf(editor()->draft()), expected);
    // Both sets were recorded as 100 kg for 5 repetitions, and the edit turned the second into 4;
    // this line shows that the last edit survived, not just the sets as first added.
    EXPECT_TRUE(findText(*window, "100 кг × 4 повт."));
}

TEST_F(WorkoutEditorTest, OverlappingWritesEndWithTheNewestDraftOnDisk) {
    // The sets weigh 40 to 49 kg, so no two of them are alike in the stored text.
    QList<WorkoutSet> planned;
    for (int i = 0; i < 10; ++i)
        planned.append(plannedSet(40 + i, 10));
    launch(workout({exercise("Тяга", planned)}));
    ASSERT_TRUE(editor());
    // Each mark is written while the ones before it are still pending.
    for (int i = 0; i < 10; ++i) {
        // Clicks go straight to the window, without a wait for saves between them, so that the
        // writes pile up. As the window receives the event, the centre of the check box has to be
        // mapped to window coordinates.
        QWidget* check = visible("exercise0_set" + QString::number(i) + "_check");
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          check->mapTo(window.get(), check->rect().center()));
    }
    // Guards the test itself: with one write or none pending, there would be no overlap to prove
    // anything about.
    EXPECT_GT(editor()->pendingSaves(), 1);
    waitForSaves();
    EXPECT_FALSE(editor()->saveFailed());
    EXPECT_EQ(std::ranges::count_if(editor()->draft().exercises()[0].sets(),
                                    [](const WorkoutSet& set) { return set.done(); }),
              10);
    // Had an older write landed last, the stored text would show fewer than ten done sets.
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
}

// Thirteen marks make thirteen steps but only twelve are kept, so the step of set 0 falls out.
// Twelve undos then take back sets 12 down to 1, which leaves set 0 done and set 1 open.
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
    // With the stack empty the undo button goes away, so a thirteenth undo cannot even be tried.
    EXPECT_FALSE(visible("gymUndo"));
    const auto sets = editor()->draft().exercises()[0].sets();
    EXPECT_TRUE(sets[0].done());
    EXPECT_FALSE(sets[1].done());
    // The oldest step kept was made during the rest that the first mark started.
    EXPECT_TRUE(live->restUntil());
    waitForSaves();
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
}

// Once a write has failed, the normal ways out are shut, so that unsaved changes are not lost
// unnoticed; only leaving after a confirmation closes the editor.
TEST_F(WorkoutEditorTest, AFailedWriteBlocksFinishingUntilItIsLeftOrRetried) {
    launch(workout({exercise("Жим", {doneSet(), plannedSet()})}));
    waitForSaves();
    // Finished behind the editor's back: the next write is refused.
    await(journal->finish(editor()->draft()));
    // The mark changes the draft in the editor and so starts a write, which the journal refuses
    // because this workout is already finished.
    tap("exercise0_set1_check");
    waitForSaves();
    EXPECT_TRUE(editor()->saveFailed());
    EXPECT_TRUE(visible("saveFailed"));
    EXPECT_FALSE(visible("gym-finish")->isEnabled());
    // Back is blocked, and so is minimising.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_TRUE(editor());
    EXPECT_FALSE(visible("workoutMinimize")->isEnabled());
    // The reason for the refusal still holds, so the retry fails too and the editor has to stay in
    // the failed state.
    tap("retrySave");
    waitForSaves();
    EXPECT_TRUE(editor()->saveFailed());
    tap("leaveUnsaved");
    tap("dialogConfirm");
    EXPECT_FALSE(editor());
    // Leaving this way shows no summary: the launch has already ended, without closeSummary().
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
    // Put into the journal directly, so that each launch below meets a draft it did not make
    // itself.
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
    // The editor shows the stored session, not the one handed to the launch.
    EXPECT_EQ(editor()->draft().id(), stored.id());
    EXPECT_TRUE(findText(*window, "План Divarivu"));

    // A second start while the editor is open does nothing more.
    const Task<> second = openWorkoutEditor(editor(), stored, {}, *journal);
    settle();
    EXPECT_TRUE(second.isDone());
}

// Finishes a workout without a source first and one from a program day second, in the same store,
// so the mark found at the end can only come from the second.
TEST_F(WorkoutEditorTest, AFinishMarksTheProgramDayButNeverACoachTask) {
    const WorkoutSource day{.programId = "full-body", .dayId = "a"};
    launch(workout({exercise("Жим", {doneSet()})}));
    // A free workout marks nothing.
    holdToFinish();
    ASSERT_TRUE(closeSummary());
    // Looks through the whole store for the key prefix, since a wrong mark might stand under a
    // program id the test does not expect.
    for (const auto& [key, text] : store->records)
        EXPECT_FALSE(key.contains("veltram.training.days.v1.")) << key.toStdString();

    launch(WorkoutSession::start({.source = day, .exercises = {exercise("Жим", {doneSet()})}}));
    holdToFinish();
    ASSERT_TRUE(closeSummary());
    // The key ends in the program id, and the value is a JSON list of the finished day ids, here
    // just "a".
    EXPECT_EQ(store->records[browserRecordKey("veltram.training.days.v1.full-body")], R"(["a"])");
}

// The task carries a program id and a day id just as a program day does, yet no mark may be
// written for it; the message sends the user to the coach's page instead.
TEST_F(WorkoutEditorTest, ACoachTaskIsNotMarkedAsAProgramDay) {
    const WorkoutSource task{.programId = "coach-room1", .dayId = "f1"};
    launch(WorkoutSession::start({.source = task, .exercises = {exercise("Жим", {doneSet()})}}));
    holdToFinish();
    ASSERT_TRUE(closeSummary());
    EXPECT_FALSE(store->records.contains(browserRecordKey("veltram.training.days.v1.coach-room1")));
    EXPECT_EQ(snackBar(), "Тренировка сохранена. Проверьте отметку в кабинете тренера");
}

// With no draft stored, the launch ends without an editor, a question or a message, and it does
// not store the session it was given.
TEST_F(WorkoutEditorTest, ResumeOnlyDoesNothingWithoutThatDraft) {
    launch(workout(), {.resumeOnly = true});
    EXPECT_TRUE(launched->isDone());
    EXPECT_FALSE(editor());
    EXPECT_EQ(storedDraft(), "(none)");
    EXPECT_EQ(snackBar(), "");
}

// Opens a finished workout for editing. Unlike a recording, it keeps changes in the editor until
// the save is confirmed, and the page's result carries the saved session.
TEST_F(WorkoutEditorTest, EditingAFinishedWorkoutSavesOnlyOnRequest) {
    // A finished workout is made the way the program makes one: stored as the draft first, then
    // finished.
    const WorkoutSession done = [&] {
        const WorkoutSession draft = workout({exercise("Жим", {doneSet(), doneSet()})});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft));
    }();
    // The editor is pushed as a typed page and not through launch(), because the saved session has
    // to be read from the route's result.
    const auto page = pushPage<WorkoutSession>([&](const TypedRoute<WorkoutSession>& route) {
        return new WorkoutEditorScreen(route, {.journal = *journal, .session = done});
    });
    settle();
    ASSERT_TRUE(editor());
    EXPECT_TRUE(findText(*window, "Редактирование"));
    EXPECT_FALSE(visible("gym-save")->isEnabled());
    // The set was done, so this tap takes the mark away; it is the first difference from the
    // opened workout and enables saving.
    tap("exercise0_set1_check");
    EXPECT_TRUE(visible("gym-save")->isEnabled());
    // Leaving asks first.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_TRUE(findText(*window, "Выйти без сохранения?"));
    tap("dialogCancel");
    // Undoing every change brings the opened workout back, and back closes at once.
    tap("workoutUndo");
    // Saving depends on a real difference from the opened workout, not on whether something was
    // ever touched.
    EXPECT_FALSE(visible("gym-save")->isEnabled());
    tap("exercise0_set1_check");
    tap("gym-save");
    EXPECT_TRUE(findText(*window, "Сохранить изменения?"));
    tap("dialogConfirm");
    const auto saved = await(page.result());
    ASSERT_TRUE(saved);
    // Of the two done sets one was unmarked, and saving drops it just as finishing does.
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
    // Spaces around the title are cut off before it is stored.
    EXPECT_EQ(editor()->draft().title(), "Спина");

    tap("readinessButton");
    tap("readiness_tired");
    EXPECT_EQ(editor()->draft().readiness(), WorkoutReadiness::tired);
    EXPECT_TRUE(findText(*window, "Чувствую усталость"));
    // The same choice again changes nothing.
    tap("readinessButton");
    tap("readiness_tired");
    // One step for the title and one for the readiness. Neither the refused blank title nor the
    // repeated choice adds a third.
    EXPECT_EQ(live->undoStack().size(), 2u);

    const Instant start = editor()->draft().startedAt();
    tap("workoutMenu");
    tap("menuDate");
    auto* picker = window->findChild<QCalendarWidget*>("workoutDatePicker");
    ASSERT_TRUE(picker);
    // Only the day is picked. The start moves by three days, while its time of day must not be
    // reset, which the comparison of the minutes shows.
    picker->setSelectedDate(start.localDate().addDays(-3));
    tap("dateChoose");
    const Instant moved = editor()->draft().startedAt();
    EXPECT_EQ(moved.localDate(), start.localDate().addDays(-3));
    EXPECT_EQ(moved.toLocal().time().minute(), start.toLocal().time().minute());
    waitForSaves();
    EXPECT_EQ(storedDraft(), textOf(editor()->draft()));
}

// Checks the bar at widths on both sides of the point where the title changes: 365 still has the
// long title and 364 the short one. The last case goes back to 1280, so the title must also grow
// again.
TEST_F(WorkoutEditorTest, TheAppBarKeepsItsOrderAndItsTitleFollowsTheWidth) {
    // The window from SetUp() has no privacy host. It has to go before openHome() replaces the
    // live workout it is bound to.
    window.reset();
    openHome(true, {1280, 800});
    launch(WorkoutSession::start());
    const struct {
        int width;
        const char* title;
    } cases[] = {
        {1280, "Запись тренировки"}, {700, "Запись тренировки"}, {365, "Запись тренировки"},
        {364, "Тренировка"},         {360, "Тренировка"},        {240, "Тренировка"},
        {1280, "Запись тренировки"},
    };
    for (const auto& [width, title] : cases) {
        resize(width, 800);
        auto* bar = editor()->findChild<AppBar*>();
        ASSERT_TRUE(bar);
        saveScreenshot("workout_editor_bar_" + QString::number(width), *bar);
        EXPECT_TRUE(findText(*bar, title)) << width;
        // Down arrow, privacy, gym tools, the menu: side by side on the bar's middle line.
        QRect previous;
        for (const QString key :
             {"workoutMinimize", "privacyButton", "workoutTools", "workoutMenu"}) {
            QWidget* action = visible(key);
            ASSERT_TRUE(action) << key.toStdString() << " at " << width;
            const QRect place = rectIn(*bar, action);
            EXPECT_EQ(place.size(), QSize(40, 40)) << key.toStdString() << " at " << width;
            EXPECT_EQ(place.center().y(), bar->rect().center().y()) << key.toStdString();
            // A default QRect is not valid, so the first action is not compared with a left
            // neighbour.
            if (previous.isValid()) {
                // QRect::right() is the last column inside the rectangle. A button at 100 with a
                // width of 40 ends at 139, so the next may start at 140 at the earliest.
                EXPECT_GE(place.left(), previous.right() + 1)
                    << key.toStdString() << " at " << width;
            }
            EXPECT_LE(place.right(), bar->width()) << key.toStdString() << " at " << width;
            previous = place;
        }
    }

    resize(360, 800);
    tap("workoutMenu");
    for (const QString key : {"menuDate", "menuRename"}) {
        auto* entry = visible(key);
        ASSERT_TRUE(entry) << key.toStdString();
        const auto* text = entry->findChild<Text*>();
        // A text that wrapped would be taller than its size hint, so equal heights mean that the
        // entry fits on one line at 360.
        EXPECT_EQ(text->height(), text->sizeHint().height()) << key.toStdString() << ": one line";
    }
    saveScreenshot("workout_editor_menu_360", *window);
    press(Qt::Key_Escape);
    tap("privacyButton");
    EXPECT_EQ(static_cast<OpenPrivacy*>(window.get())->requests, 1);
}

TEST_F(WorkoutEditorTest, PreviousResultsAreOfferedAndRemovingMovesTheExpansion) {
    // Started three days ago and finished, so it is in the history before the launch and can serve
    // as the previous result.
    const WorkoutSession earlier = [&] {
        const WorkoutSession draft = WorkoutSession::start(
            {.now = platform::now() - 72h, .exercises = {exercise("Присед", {doneSet(90, 5)})}});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft));
    }();
    launch(workout({exercise("Жим", {doneSet()}), exercise("Присед")}));
    // The first exercise has nothing open, so the card opened is the second one, which has no sets
    // yet.
    EXPECT_EQ(editor()->expanded(), 1);
    EXPECT_TRUE(findText(*window, "В прошлый раз: 90 кг × 5 повт"));
    // Takes over the earlier 90 kg set as a plan: the numbers are copied, the done mark is not.
    tap("exercise1_repeat");
    ASSERT_EQ(editor()->draft().exercises()[1].sets().size(), 1);
    EXPECT_EQ(editor()->draft().exercises()[1].sets()[0].kg(), 90);
    EXPECT_FALSE(editor()->draft().exercises()[1].sets()[0].done());

    tap("exercise1_add");
    saveScreenshot("workout_set_dialog", *window);
    EXPECT_TRUE(findText(*window, "Записать подходы"));
    // The dialog is confirmed without typing, so the values it opened with are enough to add one
    // more set.
    tap("setSecondary");
    EXPECT_EQ(editor()->draft().exercises()[1].sets().size(), 2);

    tap("exercise1_remove");
    EXPECT_TRUE(findText(*window, "Убрать упражнение?"));
    tap("dialogConfirm");
    ASSERT_EQ(editor()->draft().exercises().size(), 1);
    // The expanded card was the one removed. Index 1 no longer exists, so the expansion has to
    // move to the card that is left.
    EXPECT_EQ(editor()->expanded(), 0);
    (void)earlier;
}

// Marking a set removes a button above the rows. If the rows moved up at once, the next tap at the
// same spot would hit another set, so the card keeps the room free until it is built anew.
TEST_F(WorkoutEditorTest, TickingASetLeavesTheOtherRowsWhereTheyStand) {
    const WorkoutSession earlier = WorkoutSession::start(
        {.now = platform::now() - 72h, .exercises = {exercise("Присед", {doneSet(90, 5)})}});
    await(journal->saveDraft(earlier));
    (void)await(journal->finish(earlier));
    const QList<WorkoutSet> planned = {plannedSet(), plannedSet(), plannedSet()};
    launch(workout({exercise("Жим", planned), exercise("Присед", planned)}));
    // The first set done takes the load kind's button away; the second card also shows its
    // earlier results above the rows.
    for (const int index : {0, 1}) {
        const QString card = "exercise" + QString::number(index);
        SCOPED_TRACE(card.toStdString());
        if (index > 0)
            tap(card + "_header");
        ASSERT_EQ(editor()->expanded(), index);
        ASSERT_TRUE(visible(card + "_kind"));
        // Only the second exercise was recorded before, so only its card has the line with earlier
        // results.
        EXPECT_EQ(visible(card + "_previous") != nullptr, index == 1);
        // Positions are taken in window coordinates before the first mark, to be compared after
        // each one.
        const QRect second = rectIn(*window, visible(card + "_set1_check"));
        const QRect third = rectIn(*window, visible(card + "_set2"));

        tap(card + "_set0_check");
        ASSERT_TRUE(editor()->draft().exercises()[index].sets()[0].done());
        EXPECT_FALSE(visible(card + "_kind"));
        EXPECT_EQ(rectIn(*window, visible(card + "_set1_check")), second);
        EXPECT_EQ(rectIn(*window, visible(card + "_set2")), third);
        tap(card + "_set1_check");
        EXPECT_TRUE(editor()->draft().exercises()[index].sets()[1].done());
        EXPECT_EQ(rectIn(*window, visible(card + "_set2")), third);

        // Built anew, the card lets the room go.
        tap(card + "_header");
        tap(card + "_header");
        ASSERT_EQ(editor()->expanded(), index);
        EXPECT_FALSE(visible(card + "_kindRoom"));
        // With the reserved room gone the rows finally move up, so the third set stands higher
        // than at the start.
        EXPECT_LT(rectIn(*window, visible(card + "_set2")).top(), third.top());
    }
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
    EXPECT_EQ(editor()->draft().exercises()[0].sets()[0].rir(), 2);
    // The two scales add up to ten: with 2 repetitions in reserve the exertion is 8.
    EXPECT_TRUE(findText(*window, "RIR 2 · RPE 8"));
    tap("exercise0_set0_effort");
    tap("effortPickerClear");
    // Clearing leaves the value empty and not zero, which would mean a set with nothing in
    // reserve.
    EXPECT_FALSE(editor()->draft().exercises()[0].sets()[0].rir());
    EXPECT_TRUE(findText(*window, "Усилие"));
}

TEST_F(WorkoutEditorTest, ThePickerOffersRecentAndCatalogExercisesAndCreatesOwnOnes) {
    // The same name is recorded twice, once with a machine. The machine is part of the key, so the
    // picker has to list both as separate rows.
    const WorkoutExercise own = exercise("Мой жим", {doneSet()});
    const WorkoutSession earlier = WorkoutSession::start(
        {.now = platform::now() - 72h, .exercises = {own, own.copyWith({.machine = machine()})}});
    await(journal->saveDraft(earlier));
    await(journal->finish(earlier));
    launch(WorkoutSession::start());

    tap("addExercise");
    ASSERT_TRUE(picker());
    EXPECT_TRUE(findText(*window, "Выбрать упражнение"));
    auto* list = window->findChild<QWidget*>("pickerList");
    ASSERT_TRUE(list);
    // Direct children only, so that a tile nested inside a row is not counted as a row.
    const auto rows = list->findChildren<ListTile*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(rows.size(), 3);
    // Own exercise first with an empty query, then the two recorded ones, newest order kept.
    EXPECT_EQ(rows[0]->objectName(), "pickerCreate");
    EXPECT_EQ(rows[0]->title(), "Своё упражнение");
    EXPECT_EQ(rows[1]->objectName(), "pick:" + own.key());
    EXPECT_EQ(rows[2]->objectName(), "pick:" + own.copyWith({.machine = machine()}).key());
    EXPECT_TRUE(findText(*window, "Из ваших тренировок"));
    saveScreenshot("workout_picker", *window);
    // A narrow page names the field shortly and marks no plain choice.
    const auto fieldLabel = [this] {
        auto* field = window->findChild<TextField*>("exerciseQuery");
        return field ? field->editor()->accessibleName() : QString();
    };
    EXPECT_EQ(fieldLabel(), "Название или группа мышц");
    resize(280, 900);
    settle();
    EXPECT_EQ(fieldLabel(), "Поиск");
    saveScreenshot("workout_picker_narrow", *window);
    resize(1280, 2200);
    settle();
    EXPECT_EQ(fieldLabel(), "Название или группа мышц");

    // An alias names a preset among the choices: nothing to create.
    type("exerciseQuery", "жим штанги лежа");
    EXPECT_FALSE(visible("pickerCreate"));
    // The double space is typed on purpose: it is reduced to one in the offer and in the name that
    // is stored.
    type("exerciseQuery", "Зашагивания  с подвохом");
    EXPECT_TRUE(findText(*window, "Создать «Зашагивания с подвохом»"));
    EXPECT_TRUE(visible("pickerNothing"));
    tap("pickerCreate");
    EXPECT_TRUE(findText(*window, "Своё упражнение"));
    EXPECT_TRUE(findText(*window, "Как учитывать вес"));
    tap("customKind_bodyweight");
    saveScreenshot("workout_picker_custom", *window);
    tap("customAdd");
    ASSERT_EQ(editor()->draft().exercises().size(), 1);
    const WorkoutExercise added = editor()->draft().exercises()[0];
    EXPECT_EQ(added.name(), "Зашагивания с подвохом");
    EXPECT_EQ(added.kind(), LoadKind::bodyweight);

    // The same again is present: not with that load kind, but with another one.
    tap("addExercise");
    type("exerciseQuery", "Зашагивания с подвохом");
    tap("pickerCreate");
    // Looked up again after the load kind changes below, so that the check does not use a pointer
    // to a button that may have been replaced.
    auto* adding = window->findChild<QWidget*>("customAdd");
    ASSERT_TRUE(adding);
    EXPECT_TRUE(adding->isEnabled());
    tap("customKind_bodyweight");
    adding = window->findChild<QWidget*>("customAdd");
    EXPECT_FALSE(adding->isEnabled());
    tap("customBack");
    // Going back from the form keeps the query, so the user need not type the name again.
    EXPECT_EQ(picker()->query(), "Зашагивания с подвохом");

    // The muscle filter: a new group clears the region chip.
    type("exerciseQuery", "");
    tap("muscleFilter");
    ASSERT_TRUE(visible("muscleSheet"));
    tap("muscleSchemeToggle");
    ASSERT_TRUE(visible("muscleFigures"));
    saveScreenshot("workout_picker_muscles", *window);
    tap("muscle_chest");
    EXPECT_EQ(picker()->filterGroup(), MuscleGroup::chest);
    tap("region_upperChest");
    EXPECT_EQ(picker()->filterRegion(), MuscleFocus::upperChest);
    tap("muscleFilter");
    tap("muscle_shoulders");
    EXPECT_EQ(picker()->filterGroup(), MuscleGroup::shoulders);
    // The upper chest region belongs to the group just left. Kept, it would filter the shoulders
    // by a region they do not have.
    EXPECT_FALSE(picker()->filterRegion());
    EXPECT_TRUE(visible("region_sideDelts"));
    tap("pickerBack");
    EXPECT_FALSE(picker());
    // Leaving the picker adds nothing: the one exercise is the custom one from before.
    EXPECT_EQ(editor()->draft().exercises().size(), 1);
}

// Own and partner's sets live side by side in the same exercise, and the current turn decides
// which of them the rows and the dialog act on.
TEST_F(WorkoutEditorTest, APairedWorkoutTakesTurnsAndIsStoredInTheOwnTurn) {
    launch(workout({exercise("Жим лёжа", {plannedSet(60, 8), plannedSet(60, 8)})}));
    tap("workoutTools");
    ASSERT_TRUE(visible("gymTools"));
    EXPECT_TRUE(findText(*window, "Зал, замены и группы доступны в меню самого упражнения."));
    saveScreenshot("workout_gym_tools", *window);
    tap("tool_partner");
    EXPECT_TRUE(findText(*window, "Начать вдвоём"));
    tap("dialogConfirm");
    ASSERT_TRUE(editor()->draft().paired());
    EXPECT_FALSE(editor()->draft().partnerTurn());
    // The partner gets as many sets as the own plan has, but with a weight of 0, as the own 60 kg
    // say nothing about the partner.
    const auto partner = editor()->draft().exercises()[0].partnerSets();
    ASSERT_EQ(partner.size(), 2);
    EXPECT_EQ(partner[0].kg(), 0);
    ASSERT_TRUE(visible("athleteSwitch"));
    EXPECT_TRUE(findText(*window, "Мои подходы"));
    const auto steps = live->undoStack().size();

    // The own set done, the turn passes to the partner within that step.
    tap("exercise0_set0_check");
    EXPECT_TRUE(editor()->draft().exercises()[0].sets()[0].done());
    EXPECT_TRUE(editor()->draft().partnerTurn());
    EXPECT_TRUE(findText(*window, "Подходы напарника"));
    // The mark and the change of turn together add one step, not two.
    EXPECT_EQ(live->undoStack().size(), steps + 1);
    saveScreenshot("workout_partner_turn", *window);
    // The same key as the own first set, but in the partner's turn it opens the partner's set; the
    // own one is still 60 kg below.
    tap("exercise0_set0");
    type("setWeight", "40");
    tap("setPrimary");
    tap("exercise0_set0_check");
    EXPECT_EQ(editor()->draft().exercises()[0].partnerSets()[0].kg(), 40);
    EXPECT_TRUE(editor()->draft().exercises()[0].partnerSets()[0].done());
    // The partner's set done, the turn comes back.
    EXPECT_FALSE(editor()->draft().partnerTurn());
    EXPECT_EQ(editor()->draft().exercises()[0].sets()[0].kg(), 60);

    // A turn change through the switch is no undo step.
    const auto before = live->undoStack().size();
    tap("athletePartner");
    EXPECT_TRUE(editor()->draft().partnerTurn());
    tap("athleteSelf");
    EXPECT_FALSE(editor()->draft().partnerTurn());
    tap("athletePartner");
    EXPECT_TRUE(editor()->draft().partnerTurn());
    EXPECT_EQ(live->undoStack().size(), before);

    // With a done partner set there is no going on alone.
    tap("workoutTools");
    EXPECT_TRUE(findText(*window, "Управление очередью"));
    EXPECT_TRUE(findText(*window, "Сейчас напарник"));
    tap("tool_partner");
    // Going on alone would drop the partner's plan and with it a recorded set, so the choice is
    // gone once a partner set is done, and sharing is offered instead.
    EXPECT_FALSE(visible("partnerSolo"));
    EXPECT_TRUE(visible("partnerShare"));
    tap("partnerSwitch");
    EXPECT_FALSE(editor()->draft().partnerTurn());
    // Goes to the partner's turn on purpose, so the finish has to bring the stored workout back to
    // the own turn.
    tap("athletePartner");
    ASSERT_TRUE(editor()->draft().partnerTurn());

    waitForSaves();
    holdToFinish();
    tap("dialogConfirm");
    ASSERT_TRUE(closeSummary());
    const WorkoutHistory history = await(journal->readHistory());
    ASSERT_EQ(history.sessions.size(), 1);
    const WorkoutSession& stored = history.sessions[0];
    EXPECT_TRUE(stored.paired());
    EXPECT_FALSE(stored.partnerTurn());
    // Both athletes had two sets and did one; the finish drops the open set on either side.
    ASSERT_EQ(stored.exercises()[0].sets().size(), 1);
    EXPECT_EQ(stored.exercises()[0].sets()[0].kg(), 60);
    ASSERT_EQ(stored.exercises()[0].partnerSets().size(), 1);
    EXPECT_EQ(stored.exercises()[0].partnerSets()[0].kg(), 40);
}

TEST_F(WorkoutEditorTest, ABodyWeightSetTakesTheMeasuredWeightOnlyInTheOwnTurn) {
    // Weights of 77.5 kg two days ago and 90 kg tomorrow frame the workout, so the value taken
    // shows which measurement was chosen.
    MeasurementJournal& measurements = platform::service<MeasurementJournal>();
    await(measurements.add({.values = {{BodyMetric::weight, 77.5}, {BodyMetric::height, 180}},
                            .date = platform::now().localDate().addDays(-2)}));
    // A later measurement of another day does not count.
    await(measurements.add({.values = {{BodyMetric::weight, 90}, {BodyMetric::height, 180}},
                            .date = platform::now().localDate().addDays(1)}));
    const WorkoutExercise pullups = WorkoutExercise(
        {.name = "Подтягивания", .kind = LoadKind::bodyweight, .sets = {plannedSet(0, 8)}});
    launch(pairedWorkout({pullups.copyWith({.partnerSets = QList{plannedSet(0, 6)}})}));
    tap("exercise0_set0_check");
    EXPECT_EQ(editor()->draft().exercises()[0].sets()[0].bodyWeightKg(), 77.5);
    // The partner's turn follows; the own measurements are not the partner's.
    ASSERT_TRUE(editor()->draft().partnerTurn());
    tap("exercise0_set0_check");
    EXPECT_TRUE(editor()->draft().exercises()[0].partnerSets()[0].done());
    // The field stays empty instead of taking the own 77.5 kg, although both sets belong to the
    // same exercise.
    EXPECT_FALSE(editor()->draft().exercises()[0].partnerSets()[0].bodyWeightKg());
}

// The counterpart to a partner with a done set: nothing of the partner's has been recorded, so
// going on alone is offered and sharing is not.
TEST_F(WorkoutEditorTest, GoingOnAloneDropsThePartnersPlan) {
    launch(workout({exercise("Жим лёжа", {plannedSet(60, 8)})}));
    tap("gymToolsChip");
    tap("tool_partner");
    tap("dialogConfirm");
    ASSERT_TRUE(editor()->draft().paired());
    tap("workoutTools");
    tap("tool_partner");
    EXPECT_FALSE(visible("partnerShare"));
    tap("partnerSolo");
    EXPECT_TRUE(findText(*window, "Продолжить одному?"));
    tap("dialogConfirm");
    EXPECT_FALSE(editor()->draft().paired());
    EXPECT_FALSE(visible("athleteSwitch"));
    // The partner's sets are removed from the exercise itself, not just hidden, while the own plan
    // keeps its set.
    EXPECT_TRUE(editor()->draft().exercises()[0].partnerSets().isEmpty());
    EXPECT_EQ(editor()->draft().exercises()[0].sets().size(), 1);
}

TEST_F(WorkoutEditorTest, FocusModeShowsOneSetAtATimeAndBackReturnsToTheList) {
    launch(workout({exercise("Жим", {plannedSet(), plannedSet(), plannedSet()})}));
    ASSERT_TRUE(editor());
    tap("gym-mode");
    EXPECT_TRUE(editor()->focusMode());
    EXPECT_FALSE(visible("workoutBack"));
    EXPECT_FALSE(visible("workoutList"));
    // The weight buttons change the set on show, here the first one, which is still open.
    tap("gym-kg-plus");
    EXPECT_EQ(editor()->draft().exercises()[0].sets()[0].kg(), 62.5);
    // One tap marks the set done, starts the rest and moves on to the second of three.
    tap("gym-complete");
    EXPECT_TRUE(editor()->draft().exercises()[0].sets()[0].done());
    EXPECT_TRUE(live->restUntil());
    EXPECT_TRUE(findText(*window, "Подход 2 из 3"));
    // The bar inside focus mode offers undo and no way into focus mode.
    EXPECT_FALSE(visible("gym-mode"));
    ASSERT_TRUE(visible("gymUndo"));
    waitForSaves();
    saveScreenshot("workout_focus_rest", *window);
    tap("gymUndo");
    EXPECT_FALSE(editor()->draft().exercises()[0].sets()[0].done());
    // The undo step covers the rest as well as the mark, so the rest that the mark started ends
    // with it, while focus mode stays on.
    EXPECT_FALSE(live->restUntil());
    EXPECT_TRUE(editor()->focusMode());

    // Back leaves focus mode, not the page; so does the arrow.
    press(Qt::Key_Escape);
    settle();
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->focusMode());
    // The live workout keeps its own note of focus mode, from which a minimised workout is
    // reopened, so it has to follow the editor.
    EXPECT_FALSE(live->focus());
    EXPECT_TRUE(visible("workoutList"));
    tap("gym-mode");
    EXPECT_TRUE(live->focus());
    tap("gym-exit");
    EXPECT_FALSE(editor()->focusMode());
    EXPECT_TRUE(visible("gym-mode"));
}

// Closing the editor by minimising must leave the draft, focus mode and the running rest in the
// live workout, from which the second launch restores them.
TEST_F(WorkoutEditorTest, AMinimisedWorkoutReopensInFocusModeWithItsRest) {
    launch(workout({exercise("Жим", {plannedSet(), plannedSet()}), exercise("Тяга")}));
    tap("gym-mode");
    // Minimising waits until the draft is written; as the click returns, its write is on its way.
    click(visible("gym-complete"));
    // Checked before the saves are waited for: while the write is pending, the button to minimise
    // is not shown.
    EXPECT_FALSE(visible("gym-minimize"));
    waitForSaves();
    tap("gym-minimize");
    EXPECT_FALSE(editor());
    ASSERT_TRUE(live->draft());
    EXPECT_TRUE(live->focus());
    EXPECT_TRUE(live->restUntil());

    launch(*live->draft());
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->focusMode());
    EXPECT_TRUE(findText(*window, "Подход 2 из 2"));
    // The rest went on while the editor was closed. The label must still show between one and two
    // minutes, so the rest was neither lost nor ended.
    EXPECT_TRUE(static_cast<Button*>(visible("gym-rest"))->label().startsWith("Отдых  1:"));
}

// The notice with its ways out belongs to the normal page, so a refused write has to lead out of
// focus mode for the user to see it.
TEST_F(WorkoutEditorTest, AFailedWriteEndsFocusMode) {
    launch(workout({exercise("Жим", {doneSet(), plannedSet()})}));
    waitForSaves();
    // Finishes the same workout directly in the journal, so that the write started by completing
    // the next set is refused.
    await(journal->finish(editor()->draft()));
    tap("gym-mode");
    tap("gym-complete");
    waitForSaves();
    EXPECT_TRUE(editor()->saveFailed());
    EXPECT_FALSE(editor()->focusMode());
    EXPECT_TRUE(visible("saveFailed"));
}

} // namespace
} // namespace veltram::test
