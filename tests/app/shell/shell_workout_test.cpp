/*
 * Drives the application shell through the life of a workout: started in the useful section,
 * minimised to a dock, brought back, or left behind as a draft without an editor. Input goes in as
 * clicks and key presses; results are read from visible widgets by name, from LiveWorkout and from
 * the journal. Editors, drafts and pages appear some time after the click that asks for them, so
 * the tests wait for a condition and then settle before they use the next control.
 */
#include "data/browser_records.h"
#include "platform/app_paths.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_editor_screen.h"

namespace veltram::test {
namespace {

// Each test calls openShell() itself, which leaves room to put a damaged draft on disk or a fake
// clock in place first.
class ShellWorkoutTest : public ShellFixture {
protected:
    // An editor that exists but is hidden counts as absent, so null means "not on screen" and not
    // "destroyed". Tests that need to know whether the editor is really gone ask
    // LiveWorkout::editor() instead.
    WorkoutEditorScreen* editor() const {
        auto* found = window->findChild<WorkoutEditorScreen*>();
        return found && found->isVisible() ? found : nullptr;
    }

    /// Starts a workout in the useful section and waits for its editor.
    void startWorkout() {
        choose(AppSection::useful);
        click(visible("workoutCard"));
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(waitUntil([&] { return startButton() != nullptr; }));
        settle();
        click(startButton());
        ASSERT_TRUE(waitUntil([&] { return editor() != nullptr; }));
        settle();
    }

    /// The journal's start button once it takes a click: not while the history is still read.
    QWidget* startButton() const {
        QWidget* start = visible("startWorkout");
        return start && start->isEnabled() ? start : nullptr;
    }

    // A missing dock yields "(none)", so a comparison fails with a readable text instead of
    // dereferencing null. The cast is unchecked: the widget of that name has to be an
    // engine::Text.
    QString dockStatus() const {
        auto* status = static_cast<engine::Text*>(visible("workoutDockStatus"));
        return status ? status->text() : QString("(none)");
    }

    // Members are built in this order and destroyed in reverse, so the temporary folders are there
    // before the journal and outlast it.
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    platform::ScopedService<WorkoutJournal> journal;
};

TEST_F(ShellWorkoutTest, TheUsefulSectionStartsAWorkoutThatStaysThereWhenMinimised) {
    openShell();
    choose(AppSection::useful);
    click(visible("workoutCard"));
    ASSERT_TRUE(waitUntil([&] { return startButton() != nullptr; }));
    EXPECT_TRUE(findText(*window, "Начать тренировку"));
    settle();
    saveScreenshot("shell_workout_start", *window);
    click(startButton());
    ASSERT_TRUE(waitUntil([&] { return editor() != nullptr; }));
    settle();
    // The reference is taken once and read again after minimising and after going back: it must
    // outlive the editor page.
    LiveWorkout& live = *LiveWorkout::of(shell);
    EXPECT_EQ(live.editor(), editor());
    EXPECT_TRUE(live.inShell());
    ASSERT_TRUE(await(journal->draft()));

    click(visible("workoutMinimize"));
    settle();
    EXPECT_EQ(shell->section(), AppSection::news);
    EXPECT_FALSE(editor());
    EXPECT_TRUE(live.draft());
    choose(AppSection::useful);
    settle();
    EXPECT_TRUE(editor());

    // Going back leaves the draft, which the page below offers to continue.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_FALSE(editor());
    ASSERT_TRUE(waitUntil([&] { return findText(*window, "Продолжить тренировку") != nullptr; }));
    // A draft without an editor differs from the minimised state above, where choosing the section
    // was enough to show the editor again. Here a new editor has to be opened for the draft.
    ASSERT_TRUE(waitUntil([&] { return live.draft() && !live.editor(); }));
}

TEST_F(ShellWorkoutTest, TheDockWaitsOutsideTheWorkoutAndBringsItBack) {
    openShell();
    EXPECT_FALSE(visible("activeWorkout"));
    startWorkout();
    // The editor is in view: no dock.
    EXPECT_FALSE(visible("activeWorkout"));
    LiveWorkout& live = *LiveWorkout::of(shell);
    live.beginRest();
    click(visible("workoutMinimize"));
    settle();
    ASSERT_TRUE(visible("activeWorkout"));
    EXPECT_EQ(static_cast<engine::Text*>(visible("workoutDockStatus"))->text(), "Отдых");
    EXPECT_EQ(static_cast<engine::Text*>(visible("workoutDockName"))->text(), "Тренировка");
    EXPECT_EQ(static_cast<engine::Text*>(visible("workoutDockCountdown"))->text(), "1:30");
    saveScreenshot("workout_dock", *window);
    // The card casts its shadow below itself, and it fades out beside it.
    QWidget* card = visible("activeWorkout");
    // The card's rectangle is mapped to window coordinates because the pixels are read from a
    // picture of the whole window. QRect::bottom() is the last row inside the card, so +3 samples
    // the third row below it, and left() - 10 the tenth column beside it. A lower qGray value is
    // darker.
    const QRect onWindow(card->mapTo(window.get(), QPoint(0, 0)), card->size());
    const QImage shot = window->grab().toImage();
    const int below = qGray(shot.pixel(onWindow.center().x(), onWindow.bottom() + 3));
    const int beside = qGray(shot.pixel(onWindow.left() - 10, onWindow.center().y()));
    EXPECT_LT(below, beside);

    // The keyboard reaches it too.
    visible("activeWorkout")->setFocus();
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(shell->section(), AppSection::useful);
    EXPECT_TRUE(editor());
    EXPECT_FALSE(visible("activeWorkout"));

    // Left by going back, the draft reopens from the dock with the launch.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    // Waiting for the editor to be gone matters: otherwise the click on the dock could merely
    // bring the old one back into view, and reopening from the draft would go untested.
    ASSERT_TRUE(waitUntil([&] { return live.draft() && !live.editor(); }));
    settle();
    choose(AppSection::news);
    ASSERT_TRUE(visible("activeWorkout"));
    click(visible("activeWorkout"));
    ASSERT_TRUE(waitUntil([&] { return editor() != nullptr; }));
    // Equal ids show that the dock continued the same draft and did not begin a new workout.
    EXPECT_EQ(editor()->draft().id(), live.draft()->id());
}

TEST_F(ShellWorkoutTest, TheDockLeadsOutOfADraftThatCannotBeRead) {
    const QString folder = paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    platform::createPrivateFolder(folder);
    // The damage has to be in place before openShell(), since the dock's message comes from
    // reading the draft after the shell opens. What stands there is noted now and compared with
    // the entry put aside at the end, which must be unchanged.
    putDamage(folder + "/draft.json", Damage::folder, "{}", {});
    const QString before = standing(folder + "/draft.json");
    openShell();
    // The dock shows once the draft was read, and takes its place in the window at the next
    // layout, which a busy machine may run later.
    ASSERT_TRUE(waitUntil([&] {
        const QWidget* dock = visible("activeWorkout");
        return dock && window->rect().contains(dock->mapTo(window.get(), dock->rect().center()));
    }));
    EXPECT_EQ(dockStatus(), "Черновик тренировки не читается");
    saveScreenshot("workout_dock_damaged_draft", *window);

    click(visible("activeWorkout"));
    ASSERT_TRUE(waitUntil([&] { return visible("damagedDraftAside") != nullptr; }));
    click(visible("damagedDraftAside"));
    ASSERT_TRUE(waitUntil([&] { return visible("activeWorkout") == nullptr; }));
    // AllEntries with System lists folders and special files as well as plain files, so the entry
    // is found whatever kind of damage it is.
    const QStringList aside =
        QDir(folder).entryList({"draft.json.*.damaged"}, QDir::AllEntries | QDir::System);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(standing(folder + '/' + aside[0]), before);

    // With the damaged entry out of the way, a new workout can be started and its draft read from
    // the journal.
    startWorkout();
    EXPECT_TRUE(await(journal->draft()));
}

TEST_F(ShellWorkoutTest, FocusModeTakesTheWholeWindowOnlyInTheUsefulSection) {
    openShell();
    startWorkout();
    ASSERT_TRUE(visible("nav0"));
    click(visible("gym-mode"));
    settle();
    ASSERT_TRUE(editor() && editor()->focusMode());
    // No sidebar: the editor has the window to itself.
    EXPECT_FALSE(visible("nav0"));
    EXPECT_FALSE(visible("activeWorkout"));
    saveScreenshot("shell_focus_mode", *window);

    // Minimised, the sections come back; the dock leads to focus mode again.
    click(visible("gym-minimize"));
    settle();
    EXPECT_EQ(shell->section(), AppSection::news);
    EXPECT_TRUE(visible("nav0"));
    ASSERT_TRUE(visible("activeWorkout"));
    click(visible("activeWorkout"));
    settle();
    EXPECT_EQ(shell->section(), AppSection::useful);
    EXPECT_FALSE(visible("nav0"));

    // Leaving focus mode gives the sections back.
    press(Qt::Key_Escape);
    // Escape leaves focus mode only: the editor stays open, unlike Alt+Left in the tests above,
    // which leaves the editor itself.
    settle();
    ASSERT_TRUE(editor());
    EXPECT_FALSE(editor()->focusMode());
    EXPECT_TRUE(visible("nav0"));
}

TEST_F(ShellWorkoutTest, BackInTheForegroundTheRestIsUpToDateAtOnce) {
    ScopedFakeClock clock;
    openShell();
    startWorkout();
    LiveWorkout& live = *LiveWorkout::of(shell);
    live.beginRest();
    click(visible("workoutMinimize"));
    settle();
    EXPECT_EQ(dockStatus(), "Отдых");
    report(engine::LifecycleState::hidden);
    clock->advance(std::chrono::seconds(40));
    report(engine::LifecycleState::resumed);
    // Nothing is settled between the report and this line, so the countdown has to be refreshed
    // while the resumed state is being reported. The rest began at 1:30, and 90 - 40 seconds
    // leaves 0:50.
    EXPECT_EQ(static_cast<engine::Text*>(visible("workoutDockCountdown"))->text(), "0:50");
    report(engine::LifecycleState::paused);
    // Five minutes is far more than the 50 seconds left, so the rest ends while the application is
    // paused: the status changes and the countdown goes.
    clock->advance(std::chrono::minutes(5));
    report(engine::LifecycleState::resumed);
    EXPECT_EQ(dockStatus(), "Отдых окончен");
    EXPECT_FALSE(visible("workoutDockCountdown"));
}

} // namespace
} // namespace veltram::test
