/*
 * Runs openWorkoutEditor inside a real window, with live services and a journal on disk. Resuming
 * goes through the stored draft, so the editor appears just when that draft is the requested
 * workout. Starting a new workout over a damaged draft first asks what to do with the file, and
 * the last test follows both answers. The returned task stays pending while the editor is open, so
 * a test waits for the widget, closes it and then awaits the task.
 */
#include "workouts/workout_launch.h"

#include "data/browser_records.h"
#include "platform/app_paths.h"
#include "tests/support/damaged_files.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/live_workout_services.h"
#include "tests/workouts/workout_samples.h"

#include <QTest>

namespace veltram::test {
namespace {

class WorkoutLaunchTest : public WindowFixture {
protected:
    void SetUp() override {
        // The page comes first because it is the widget the tests later pass to openWorkoutEditor.
        openPage(keyed("home"));
        LiveWorkout::bind(navigator(), &services.live);
        services.live.start();
        settle();
    }

    // With resumeOnly a workout that is not the stored draft opens nothing; without it, as in the
    // last test, a new workout may be started.
    Task<> resume(const WorkoutSession& workout) {
        return openWorkoutEditor(visible("home"), workout, {.resumeOnly = true}, *journal);
    }

    LiveWorkoutServices services;
    platform::ScopedService<WorkoutJournal>& journal = services.journal;
};

TEST_F(WorkoutLaunchTest, ResumingOpensNothingUnlessTheStoredDraftIsTheWorkout) {
    const WorkoutSession draft = workout();
    await(resume(draft));
    EXPECT_FALSE(visible("workoutEditor")) << "no draft is stored";

    // A second call to workout() gives another workout, so a draft now exists but is not the one
    // asked for.
    await(journal->saveDraft(workout()));
    await(resume(draft));
    EXPECT_FALSE(visible("workoutEditor")) << "another workout is";
}

TEST_F(WorkoutLaunchTest, ResumingTheStoredDraftOpensItsEditorUntilItCloses) {
    const WorkoutSession draft = workout();
    await(journal->saveDraft(draft));
    const auto opened = resume(draft);
    // The draft is read off the UI thread.
    EXPECT_TRUE(QTest::qWaitFor([this] { return visible("workoutEditor") != nullptr; }));
    EXPECT_FALSE(opened.isDone());
    navigator().pop();
    await(opened);
    EXPECT_FALSE(visible("workoutEditor"));
}

TEST_F(WorkoutLaunchTest, ADamagedDraftIsOfferedToBeSetAsideBeforeANewWorkout) {
    // This must be the folder the journal itself uses, or the damaged file would go unnoticed. No
    // draft has been saved yet, so the folder is created by hand.
    const QString folder =
        services.paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    platform::createPrivateFolder(folder);
    const QString draftFile = folder + "/draft.json";
    putDamage(draftFile, Damage::truncated, textOf(workout()).toUtf8(), {});
    const QString before = standing(draftFile);
    const WorkoutSession fresh = workout();

    // Going back ends the attempt: no editor opens and the damaged file stays exactly as it stood,
    // so the same question comes up again on the second attempt.
    const auto kept = openWorkoutEditor(visible("home"), fresh, {}, *journal);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("damagedDraftBack") != nullptr; }));
    EXPECT_TRUE(findText(*window, "Черновик тренировки повреждён"));
    click(visible("damagedDraftBack"));
    await(kept);
    EXPECT_FALSE(visible("workoutEditor"));
    EXPECT_EQ(standing(draftFile), before);

    const auto started = openWorkoutEditor(visible("home"), fresh, {}, *journal);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("damagedDraftAside") != nullptr; }));
    click(visible("damagedDraftAside"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutEditor") != nullptr; }));
    const auto stored = await(journal->draft());
    ASSERT_TRUE(stored);
    // The new workout is already stored as the draft once its editor is visible, which requires
    // the damaged file to have left that name.
    EXPECT_EQ(stored->id(), fresh.id());
    // The damaged draft is renamed, not deleted: one file with a part added between the old name
    // and .damaged, and the same state as before. Its exact name is read from the folder because
    // the message shown to the user has to contain it.
    const QStringList aside =
        QDir(folder).entryList({"draft.json.*.damaged"}, QDir::AllEntries | QDir::System);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(standing(folder + '/' + aside[0]), before);
    EXPECT_EQ(snackBar(), "Файл отложен в папке дневника: " + aside[0]);
    navigator().pop();
    await(started);
}

} // namespace
} // namespace veltram::test
