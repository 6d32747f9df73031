#include "workouts/workout_launch.h"

#include "tests/support/window_fixture.h"
#include "tests/workouts/gym_services.h"
#include "tests/workouts/workout_samples.h"

#include <QTest>

namespace veltram::test {
namespace {

class WorkoutLaunchTest : public WindowFixture {
protected:
    void SetUp() override {
        openPage(keyed("home"));
        LiveWorkout::bind(navigator(), &services.live);
        services.live.start();
        settle();
    }

    Task<> resume(const WorkoutSession& workout) {
        return openWorkoutEditor(visible("home"), workout, {.resumeOnly = true}, *journal);
    }

    GymServices services;
    platform::ScopedService<WorkoutJournal>& journal = services.journal;
};

TEST_F(WorkoutLaunchTest, ResumingOpensNothingUnlessTheStoredDraftIsTheWorkout) {
    const WorkoutSession draft = workout();
    await(resume(draft));
    EXPECT_FALSE(visible("workoutEditor")) << "no draft is stored";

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

} // namespace
} // namespace veltram::test
