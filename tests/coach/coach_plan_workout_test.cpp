// A plan task run as a workout in the real workout editor, left open, and finished after the
// program started again: the completion still reaches the room, once.

#include "coach/coach_feature.h"
#include "coach/coach_plan_task.h"
#include "coach/coach_room_page.h"
#include "engine/runtime/async.h"
#include "engine/ui/lifecycle.h"
#include "platform/service.h"
#include "progress/progress_feature.h"
#include "tests/coach/demo_sign_in.h"
#include "tests/support/demo/demo_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "workouts/live_workout.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workout_launch.h"
#include "workouts/workouts_feature.h"

namespace veltram::test {
namespace {

using namespace engine;

class CoachPlanWorkoutTest : public WindowFixture {
protected:
    void SetUp() override {
        signInAsCoach(coachClient);
        signInAsAthlete(athleteClient);
        coach.emplace(coachClient);
        const CoachApi athlete(athleteClient);
        roomId = await(athlete.join(await(coach->invite()).code)).id;
        const CoachRoom room = await(coach->open(roomId, CoachRole::coach));
        const CoachTask planned{
            .title = "Ноги",
            .date = QDate::currentDate(),
            .exercises = {WorkoutExercise(
                {.name = "Присед со штангой",
                 .sets = QList<WorkoutSet>(2, WorkoutSet({.kg = 80, .reps = 5}))})}};
        task = await(coach->update(room, "task", {{"task", planned.toJson()}})).tasks.last();
        Lifecycle::instance().report(LifecycleState::resumed);
    }

    void TearDown() override {
        WindowFixture::TearDown();
        live.reset();
        platform::installService<FinishedWorkoutFollowUps>(nullptr);
        demo.service().dropConnections();
    }

    /// The program as it starts: a window, its journal and its live workout, and the coach's
    /// follow-up of finished workouts for the client signed in then.
    void start(AppBackend& client) {
        journal.emplace();
        platform::service<FinishedWorkoutFollowUps>().add(planProgramId({}),
                                                          coachWorkoutFollowUp(client));
        live = std::make_unique<LiveWorkout>(**journal);
        openPage(keyed("home"), {1280, 1600});
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    /// The program ends: the window, the live workout and every store instance go; only what
    /// is stored stays.
    void stop() {
        window.reset();
        engine::settleQueuedWork();
        live.reset();
        platform::installService<FinishedWorkoutFollowUps>(nullptr);
        journal.reset();
    }

    WorkoutEditorScreen* editor() const {
        auto* found = window->findChild<WorkoutEditorScreen*>();
        return found && found->isVisible() ? found : nullptr;
    }

    void tap(const QString& key) {
        settle();
        QWidget* target = visible(key);
        ASSERT_TRUE(target) << key.toStdString();
        click(target);
        settle();
    }

    /// Finishes the workout from the keyboard, which asks before it finishes.
    void finishByKeyboard() {
        QWidget* button = visible("gym-finish");
        ASSERT_TRUE(button);
        button->setFocus();
        press(Qt::Key_Return);
        settle();
        tap("holdConfirm");
    }

    /// Starts the task from the athlete's plan and leaves its workout open.
    void runAndLeave() {
        const CoachApi athlete(athleteClient);
        const CoachRoom room = await(athlete.open(roomId, CoachRole::athlete));
        closed = showCoachRoom(visible("home"), athlete, room);
        settle();
        tap("coachLaunchTask");
        ASSERT_TRUE(waitUntil([this] { return editor() != nullptr; }));
        settle();
        navigator().pop();
        settle();
        ASSERT_TRUE(waitUntil([this] { return visible("coachLaunchTask") != nullptr; }));
        ASSERT_TRUE(visible("coachLaunchTask")->isEnabled());
    }

    /// Resumes the open workout as the dock does, marks a set and finishes it.
    void resumeAndFinish() {
        const std::optional<WorkoutSession> draft = await((*journal)->draft());
        ASSERT_TRUE(draft);
        resumed = openWorkoutEditor(visible("home"), *draft, {.resumeOnly = true}, **journal);
        ASSERT_TRUE(waitUntil([this] { return editor() != nullptr; }));
        settle();
        tap("exercise0_set0_check");
        tap("exercise0_set1_check");
        ASSERT_TRUE(waitUntil([this] { return editor()->pendingSaves() == 0; }));
        finishByKeyboard();
        ASSERT_TRUE(waitUntil([this] { return visible("workoutDetail") != nullptr; }));
        navigator().pop();
        settle();
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    platform::ScopedService<WorkoutViews, WorkoutWidgets> workouts;
    platform::ScopedService<ProgressViews, ProgressWidgets> progress;
    DemoService demo{{}};
    AppBackend coachClient{demo.service().endpoint()};
    AppBackend athleteClient{demo.service().endpoint()};
    std::optional<CoachApi> coach;
    QString roomId;
    CoachTask task;
    std::optional<platform::ScopedService<WorkoutJournal>> journal;
    std::unique_ptr<LiveWorkout> live;
    std::optional<Task<std::optional<QString>>> closed;
    std::optional<Task<>> resumed;
};

TEST_F(CoachPlanWorkoutTest, AWorkoutFinishedAfterARestartMarksTheTaskOnce) {
    start(athleteClient);
    runAndLeave();
    EXPECT_FALSE(findText(*window, "Отметить выполнение?")) << "the workout is still open";
    const std::optional<WorkoutSession> open = await((*journal)->draft());
    ASSERT_TRUE(open);
    EXPECT_TRUE(await((*journal)->followUp(open->id())));
    stop();

    // The program starts again; the athlete signs in anew on a client of its own.
    AppBackend again{demo.service().endpoint()};
    signInAsAthlete(again);
    start(again);
    resumeAndFinish();
    ASSERT_TRUE(waitUntil([this] { return findText(*window, "Отметить выполнение?") != nullptr; }));
    tap("coachConfirmTask");
    await(*resumed);
    ASSERT_TRUE(await(coach->open(roomId, CoachRole::coach)).tasks[0].done);
    EXPECT_EQ(demo.coachService().requests("check"), 1);

    // The follow-up went with the draft: nothing is left to resume or to send again.
    EXPECT_FALSE(await((*journal)->draft()));
    stop();
    start(again);
    await(openWorkoutEditor(visible("home"), *open, {.resumeOnly = true}, **journal));
    settle();
    EXPECT_FALSE(editor());
    EXPECT_EQ(demo.coachService().requests("check"), 1);
    stop();
}

TEST_F(CoachPlanWorkoutTest, AfterARestartAChangedPlanSendsNothing) {
    start(athleteClient);
    runAndLeave();
    stop();
    // The coach adds a task meanwhile: the room's revision moves on.
    const CoachRoom room = await(coach->open(roomId, CoachRole::coach));
    const CoachTask other{.title = "Спина", .date = QDate::currentDate()};
    await(coach->update(room, "task", {{"task", other.toJson()}}));

    start(athleteClient);
    resumeAndFinish();
    await(*resumed);
    EXPECT_EQ(snackBar(), "План изменился. Проверьте задание в кабинете тренера");
    EXPECT_FALSE(findText(*window, "Отметить выполнение?"));
    EXPECT_EQ(demo.coachService().requests("check"), 0);
    stop();
}

TEST_F(CoachPlanWorkoutTest, AfterARestartUnderAnotherAccountNothingIsSent) {
    start(athleteClient);
    runAndLeave();
    stop();
    // Another account is signed in when the workout is finished.
    start(coachClient);
    resumeAndFinish();
    await(*resumed);
    EXPECT_EQ(snackBar(), "Тренировка сохранена. Проверьте отметку в кабинете тренера");
    EXPECT_FALSE(findText(*window, "Отметить выполнение?"));
    EXPECT_EQ(demo.coachService().requests("check"), 0);
    stop();
}

} // namespace
} // namespace veltram::test
