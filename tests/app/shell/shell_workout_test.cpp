#include "athlete/gym/workout_editor_screen.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/await.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"

namespace veltram::test {
namespace {

class ShellWorkoutTest : public ShellFixture {
protected:
    WorkoutEditorScreen* editor() const {
        auto* found = window->findChild<WorkoutEditorScreen*>();
        return found && found->isVisible() ? found : nullptr;
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    platform::ScopedService<WorkoutJournal> journal;
};

TEST_F(ShellWorkoutTest, TheUsefulSectionStartsAWorkoutThatStaysThereWhenMinimised) {
    openShell();
    choose(AppSection::useful);
    click(visible("workoutCard"));
    ASSERT_TRUE(waitUntil([&] { return visible("startWorkout") != nullptr; }));
    EXPECT_TRUE(findText(*window, "Начать тренировку"));
    settle();
    saveScreenshot("shell_workout_start", *window);
    click(visible("startWorkout"));
    ASSERT_TRUE(waitUntil([&] { return editor() != nullptr; }));
    settle();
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
    ASSERT_TRUE(waitUntil([&] { return live.draft() && !live.editor(); }));
}

} // namespace
} // namespace veltram::test
