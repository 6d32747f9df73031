// The plan tab of a room against the demonstration service: the coach writes tasks in the task
// editor, the athlete checks them off, and a task changed meanwhile is not overwritten. Before a
// task becomes a workout the athlete claims the device's shared journals.

#include "backend/service_origin.h"
#include "coach/coach_plan.h"
#include "coach/coach_plan_editor.h"
#include "coach/coach_plan_task.h"
#include "coach/coach_room_page.h"
#include "engine/ui/icons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/service.h"
#include "scopes/personal_sync_scope.h"
#include "sync/personal_sync.h"
#include "tests/coach/demo_sign_in.h"
#include "tests/support/demo/demo_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "widgets/page_layout.h"
#include "workouts/workout_views.h"
#include "workspace/personal_workspace.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace veltram::test {
namespace {

using namespace engine;

/// The workouts' picker and set dialog, answering what the test lines up.
class FakeWorkoutViews : public WorkoutViews {
public:
    std::optional<WorkoutExercise> picked;
    std::optional<WorkoutSetResult> sets;
    std::vector<WorkoutSetDialogParams> dialogs;
    /// What `record` was asked to open, and how.
    std::vector<std::pair<WorkoutSession, WorkoutLaunch>> recorded;
    /// Plays the workout editor: runs while it "is open".
    std::function<Task<>(const WorkoutSession&, const WorkoutLaunch&)> whileOpen;

    Task<> record(QWidget*, WorkoutSession session, WorkoutLaunch launch) override {
        recorded.emplace_back(session, launch);
        if (whileOpen)
            co_await whileOpen(session, launch);
    }
    Task<> showDetail(const QWidget*, WorkoutSession, QList<WorkoutSession>, bool) override {
        co_return;
    }
    Task<std::optional<WorkoutExercise>> pickExercise(const QWidget*, QList<WorkoutSession>,
                                                      QSet<QString>) override {
        co_return picked;
    }
    Task<std::optional<WorkoutSetResult>> editSets(QWidget*,
                                                   WorkoutSetDialogParams params) override {
        dialogs.push_back(params);
        co_return sets;
    }
    QWidget* pauseEditor(WorkoutExercise, std::function<void(std::optional<int>)>) override {
        return new QWidget;
    }
};

WorkoutSetResult planned(int count, double kg, qint64 reps) {
    return {.sets = QList<WorkoutSet>(count, WorkoutSet({.kg = kg, .reps = reps}))};
}

class CoachPlanTest : public WindowFixture {
protected:
    void SetUp() override {
        signInAsCoach(coachClient);
        signInAsAthlete(athleteClient);
        coach.emplace(coachClient);
        athlete.emplace(athleteClient);
        roomId = await(athlete->join(await(coach->invite()).code)).id;
        Lifecycle::instance().report(LifecycleState::resumed);
    }

    void TearDown() override {
        WindowFixture::TearDown();
        demo.service().dropConnections();
    }

    void openPlan(const CoachApi& api, CoachRole role) {
        openPage(keyed("home"), {1280, 1600});
        const CoachRoom room = await(api.open(roomId, role));
        closed = showCoachRoom(visible("home"), api, room);
        settle();
        page = qobject_cast<CoachRoomPage*>(visible("coachRoom"));
        ASSERT_TRUE(page);
        ASSERT_TRUE(visible("coachPlan"));
    }

    void tap(const QString& key) {
        settle();
        QWidget* target = visible(key);
        ASSERT_TRUE(target) << key.toStdString();
        click(target);
        settle();
    }

    void typeTitle(const QString& text) {
        auto* field = qobject_cast<TextField*>(visible("coachTitle"));
        ASSERT_TRUE(field);
        field->editor()->clear();
        // Typed as the keyboard gives it, so the field hears an edit of the user.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(field->editor(), &key);
        settle();
    }

    CoachTask planOnTheService(const QString& title, QList<WorkoutExercise> exercises = {}) {
        const CoachRoom room = await(coach->open(roomId, CoachRole::coach));
        const CoachTask task{.title = title, .date = QDate::currentDate(), .exercises = exercises};
        return await(coach->update(room, "task", {{"task", task.toJson()}})).tasks.last();
    }

    QList<CoachTask> tasksOnTheService() const {
        return await(coach->open(roomId, CoachRole::coach)).tasks;
    }

    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedFakeTimers timers;
    platform::ScopedService<WorkoutViews, FakeWorkoutViews> workouts;
    DemoService demo{{}};
    AppBackend coachClient{demo.service().endpoint()};
    AppBackend athleteClient{demo.service().endpoint()};
    std::optional<CoachApi> coach;
    std::optional<CoachApi> athlete;
    QString roomId;
    QPointer<CoachRoomPage> page;
    std::optional<Task<std::optional<QString>>> closed;
};

TEST_F(CoachPlanTest, TheCoachAssignsATaskAfterTheTitleCheck) {
    openPlan(*coach, CoachRole::coach);
    EXPECT_TRUE(findText(*window, "Добавьте тренировку с упражнениями или дайте спортсмену "
                                  "задание на выбранную дату."));
    tap("coachNewTask");
    ASSERT_TRUE(visible("coachPlanEditor"));
    EXPECT_TRUE(findText(*window, "Новое задание"));
    EXPECT_TRUE(findText(*window, "Назначить"));
    typeTitle("   ");
    tap("coachAssign");
    EXPECT_TRUE(findText(*window, "Введите название"));
    EXPECT_THAT(tasksOnTheService(), testing::IsEmpty());
    typeTitle("Растяжка");
    EXPECT_FALSE(findText(*window, "Введите название"));
    EXPECT_TRUE(findText(*window, "8 / 80")) << "the title counts its characters";
    qobject_cast<PlainTextField*>(visible("coachDetails"))->setText("  20 минут  ");
    tap("coachAssign");
    ASSERT_TRUE(waitUntil([this] { return visible("coachPlanEditor") == nullptr; }));
    const QList<CoachTask> tasks = tasksOnTheService();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].title, "Растяжка");
    EXPECT_EQ(tasks[0].description, "20 минут");
    EXPECT_EQ(tasks[0].date, QDate::currentDate());
    ASSERT_TRUE(waitUntil([&] { return visible("coachTask-" + tasks[0].id) != nullptr; }));
    EXPECT_TRUE(findText(*window, "Выполнено 0 из 1"));
}

TEST_F(CoachPlanTest, TheTaskTakesTheDayPickedOnTheCalendar) {
    openPlan(*coach, CoachRole::coach);
    tap("coachNewTask");
    typeTitle("Растяжка");
    const QDate day = QDate::currentDate().addDays(3);
    // Cancelling keeps the day the editor had.
    tap("coachDate");
    ASSERT_TRUE(visible("coachDatePicker"));
    press(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(visible("coachDatePicker"));
    tap("coachDate");
    auto* calendar = qobject_cast<QCalendarWidget*>(visible("coachDatePicker"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    calendar->setSelectedDate(day);
    saveScreenshot("coach_task_day", *window);
    tap("coachDateChoose");
    EXPECT_FALSE(visible("coachDatePicker"));
    tap("coachAssign");
    ASSERT_TRUE(waitUntil([this] { return visible("coachPlanEditor") == nullptr; }));
    const QList<CoachTask> tasks = tasksOnTheService();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].date, day);
}

TEST_F(CoachPlanTest, TheEditorPlansSetsWithinTheLimitsAndSavesAChange) {
    const CoachTask task = planOnTheService("Ноги");
    openPlan(*coach, CoachRole::coach);
    tap("coachTaskMenu");
    tap("coachTask-edit");
    ASSERT_TRUE(visible("coachPlanEditor"));
    EXPECT_TRUE(findText(*window, "Изменить задание"));
    EXPECT_TRUE(findText(*window, "Сохранить изменения"));

    workouts->picked = WorkoutExercise({.name = "Присед со штангой"});
    workouts->sets = planned(3, 0, 10);
    tap("coachAddExercise");
    ASSERT_EQ(workouts->dialogs.size(), 1u);
    EXPECT_EQ(workouts->dialogs[0].planCount, 3);
    EXPECT_EQ(workouts->dialogs[0].initial.reps(), 10);
    tap("coachExerciseSummary-0");
    EXPECT_TRUE(findText(*window, "1. 10 повт · вес на выбор"));
    EXPECT_TRUE(visible("coachRemoveSet-1")->isEnabled());
    saveScreenshot("coach_plan_editor", *window);

    workouts->sets = planned(21, 60, 5); // beyond twenty sets
    tap("coachSameSets");
    EXPECT_EQ(snackBar(), planSetsRefusal);
    workouts->sets = planned(2, 60, 1001); // beyond a thousand repetitions
    tap("coachAddSets");
    EXPECT_EQ(snackBar(), planSetsRefusal);
    ASSERT_EQ(qobject_cast<PlanEditor*>(visible("coachPlanEditor"))->items()[0].sets().size(), 3);

    workouts->sets = planned(4, 60, 5);
    tap("coachSameSets");
    tap("coachAssign");
    ASSERT_TRUE(waitUntil([this] { return visible("coachPlanEditor") == nullptr; }));
    const QList<CoachTask> tasks = tasksOnTheService();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].id, task.id);
    ASSERT_EQ(tasks[0].exercises.size(), 1);
    EXPECT_EQ(tasks[0].exercises[0].sets().size(), 4);
    EXPECT_EQ(tasks[0].exercises[0].sets()[0].kg(), 60);
}

TEST_F(CoachPlanTest, ATaskChangedWhileTheEditorIsOpenIsNotOverwritten) {
    const CoachTask task = planOnTheService("Ноги");
    openPlan(*coach, CoachRole::coach);
    tap("coachTaskMenu");
    tap("coachTask-edit");
    ASSERT_TRUE(visible("coachPlanEditor"));
    typeTitle("Ноги и спина");

    // Another device of the coach changes the task meanwhile.
    CoachTask other = task;
    other.title = "Спина";
    await(coach->update(await(coach->open(roomId, CoachRole::coach)), "task",
                        {{"task", other.toJson()}}));

    // The save names the revision seen: refused, the room is read again, the form stays.
    tap("coachAssign");
    ASSERT_TRUE(waitUntil([this] { return visible("coachPlanSaveFailed") != nullptr; }));
    ASSERT_TRUE(visible("coachPlanEditor"));
    EXPECT_EQ(qobject_cast<TextField*>(visible("coachTitle"))->text(), "Ноги и спина");
    EXPECT_TRUE(visible("coachAssign")->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return page->room().tasks[0].title == "Спина"; }));

    // The task the editor was opened with is gone now: nothing more is sent.
    const int sent = demo.coachService().requests("task");
    tap("coachAssign");
    EXPECT_EQ(snackBar(), "Задание изменилось. Откройте его заново");
    EXPECT_TRUE(visible("coachPlanSaveFailed"));
    EXPECT_EQ(demo.coachService().requests("task"), sent);
    EXPECT_EQ(tasksOnTheService()[0].title, "Спина");
}

TEST_F(CoachPlanTest, TheAthleteChecksATaskOffAndBack) {
    const CoachTask task = planOnTheService("Растяжка");
    openPlan(*athlete, CoachRole::athlete);
    EXPECT_FALSE(visible("coachNewTask"));
    EXPECT_FALSE(visible("coachTaskMenu"));
    tap("coachCheckTask");
    EXPECT_TRUE(findText(*window, "Отметить выполнение?"));
    tap("coachConfirmTask");
    ASSERT_TRUE(waitUntil([this] { return tasksOnTheService()[0].done; }));
    ASSERT_TRUE(waitUntil([this] { return visible("coachUncheckTask") != nullptr; }));
    EXPECT_TRUE(findText(*window, "Выполнено 1 из 1"));

    tap("coachUncheckTask");
    EXPECT_TRUE(findText(*window, "Снять отметку?"));
    tap("coachConfirmTask");
    ASSERT_TRUE(waitUntil([this] { return !tasksOnTheService()[0].done; }));
    EXPECT_EQ(tasksOnTheService()[0].id, task.id);
}

TEST_F(CoachPlanTest, ADoneTaskIsRepeatedAWeekLaterAndTheOpenTasksShowAgain) {
    planOnTheService("Растяжка");
    const CoachTask done = planOnTheService("Ноги");
    const CoachRoom seen = await(athlete->open(roomId, CoachRole::athlete));
    await(athlete->update(seen, "check", {{"taskId", done.id}, {"done", true}}));
    openPlan(*coach, CoachRole::coach);
    EXPECT_TRUE(findText(*window, "В плане · 1"));
    tap("coachPlanDone");
    ASSERT_TRUE(visible("coachTask-" + done.id));
    tap("coachTaskMenu");
    EXPECT_FALSE(visible("coachTask-edit")) << "a done task is not changed";
    tap("coachTask-repeat");
    ASSERT_TRUE(visible("coachPlanEditor"));
    EXPECT_TRUE(findText(*window, "Новое задание"));
    EXPECT_EQ(qobject_cast<TextField*>(visible("coachTitle"))->text(), "Ноги");
    tap("coachAssign");
    ASSERT_TRUE(waitUntil([this] { return visible("coachPlanEditor") == nullptr; }));
    const QList<CoachTask> tasks = tasksOnTheService();
    ASSERT_EQ(tasks.size(), 3);
    EXPECT_EQ(tasks[2].title, "Ноги");
    EXPECT_EQ(tasks[2].date, QDate::currentDate().addDays(7));
    EXPECT_FALSE(tasks[2].done);
    ASSERT_TRUE(waitUntil([&] { return visible("coachTask-" + tasks[2].id) != nullptr; }));
    EXPECT_FALSE(visible("coachTask-" + done.id)) << "the open tasks are listed again";
    saveScreenshot("coach_plan", *window);
}

QList<WorkoutExercise> squats(int sets, qint64 reps = 10) {
    return {
        WorkoutExercise({.name = "Присед со штангой",
                         .sets = QList<WorkoutSet>(sets, WorkoutSet({.kg = 80, .reps = reps}))})};
}

TEST_F(CoachPlanTest, TheAthleteRunsATaskAsAWorkoutAndMarksItAfterTheFinish) {
    const CoachTask task = planOnTheService("Ноги", squats(3));
    openPlan(*athlete, CoachRole::athlete);
    workouts->whileOpen = [](const WorkoutSession& session, const WorkoutLaunch& launch) {
        // The editor finishes the task's workout and tells its progress store.
        return launch.markDay(session.source()->programId, session.source()->dayId);
    };
    tap("coachLaunchTask");
    ASSERT_EQ(workouts->recorded.size(), 1u);
    const auto& [session, launch] = workouts->recorded[0];
    ASSERT_TRUE(session.source());
    EXPECT_EQ(session.source()->programId, "coach-" + roomId);
    EXPECT_EQ(session.source()->dayId, planTaskFingerprint(task));
    EXPECT_EQ(session.source()->programTitle, "План тренера");
    EXPECT_EQ(session.source()->dayTitle, "Ноги");
    EXPECT_EQ(session.title(), "Ноги");
    ASSERT_EQ(session.exercises().size(), 1);
    ASSERT_EQ(session.exercises()[0].sets().size(), 3);
    EXPECT_FALSE(session.exercises()[0].sets()[0].done());
    EXPECT_TRUE(launch.onResumeFinish);
    // What stays beside the draft names the room, the task and the account, never a token.
    ASSERT_TRUE(launch.followUp);
    const std::optional<PlanFollowUp> kept = PlanFollowUp::fromJson(*launch.followUp);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->taskId, task.id);
    EXPECT_EQ(kept->accountId, athleteClient.accountId().value_or(""));
    ASSERT_TRUE(athleteClient.token());
    EXPECT_EQ(launch.followUp->dump().find(athleteClient.token()->toStdString()),
              std::string::npos);

    ASSERT_TRUE(waitUntil([this] { return findText(*window, "Отметить выполнение?") != nullptr; }));
    const QList<Text*> texts = window->findChildren<Text*>();
    EXPECT_TRUE(std::ranges::any_of(texts, [](const Text* text) {
        return text->isVisible() && text->text().contains("\n\nТренировка сохранена в дневнике. ");
    }));
    tap("coachConfirmTask");
    ASSERT_TRUE(waitUntil([this] { return tasksOnTheService()[0].done; }));
    EXPECT_EQ(demo.coachService().requests("check"), 1);
}

TEST_F(CoachPlanTest, ARevisionChangeWhileTheWorkoutIsOpenSendsNothing) {
    planOnTheService("Ноги", squats(3));
    openPlan(*athlete, CoachRole::athlete);
    workouts->whileOpen = [this](WorkoutSession session, WorkoutLaunch launch) -> Task<> {
        // The coach adds a task meanwhile, and the page learns of it.
        planOnTheService("Спина");
        co_await page->refresh();
        co_await launch.markDay(session.source()->programId, session.source()->dayId);
    };
    tap("coachLaunchTask");
    ASSERT_EQ(workouts->recorded.size(), 1u);
    ASSERT_TRUE(waitUntil([this] { return page->room().tasks.size() == 2; }));
    settle();
    EXPECT_FALSE(findText(*window, "Отметить выполнение?"));
    EXPECT_TRUE(visible("coachLaunchTask")->isEnabled()) << "the launch is over";
    EXPECT_EQ(demo.coachService().requests("check"), 0);
}

TEST_F(CoachPlanTest, ATaskBeyondTheLimitsNeverBecomesAWorkout) {
    // The service refuses such a task from the coach's device...
    const CoachRoom room = await(coach->open(roomId, CoachRole::coach));
    const CoachTask over{.title = "Ноги", .date = QDate::currentDate(), .exercises = squats(21)};
    EXPECT_THROW(await(coach->update(room, "task", {{"task", over.toJson()}})), ApiException);
    // ...and a room that holds one anyway is checked again on the athlete's.
    for (const QList<WorkoutExercise>& exercises : {squats(21), squats(3, 1001)}) {
        CoachRoom shown = await(athlete->open(roomId, CoachRole::athlete));
        shown.tasks = {
            {.id = "t1", .title = "Ноги", .date = QDate::currentDate(), .exercises = exercises}};
        const CoachSend send = [](QString, Json) -> Task<bool> { co_return false; };
        openPage([&](QWidget*) { return new CoachPlan(shown, *athlete, send, false); });
        tap("coachLaunchTask");
        EXPECT_THAT(snackBar().toStdString(),
                    testing::StartsWith("Задание не подходит для тренировки"));
        EXPECT_TRUE(workouts->recorded.empty());
    }
}

TEST_F(CoachPlanTest, EachTaskWearsTheBadgeOfItsDay) {
    const QDate today = QDate::currentDate();
    const ColorScheme& colors = colorScheme();
    const QColor done = colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    struct Case {
        const char* name;
        QDate date;
        bool done;
        QString label;
        Icons icon;
        QColor color;
    } const cases[] = {
        {"late", today.addDays(-1), false, "Просрочено · ", Icons::clock, colors.error},
        {"today", today, false, "Сегодня · ", Icons::calendar, colors.primary},
        {"coming", today.addDays(1), false, "", Icons::calendar, colors.secondary},
        {"done", today.addDays(-1), true, "Выполнено · ", Icons::checkCircle, done},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CoachRoom shown = await(coach->open(roomId, CoachRole::coach));
        shown.tasks = {{.id = "t1", .title = "Ноги", .date = test.date, .done = test.done}};
        const CoachSend send = [](QString, Json) -> Task<bool> { co_return false; };
        openPage([&](QWidget*) { return new CoachPlan(shown, *coach, send, false); });
        QWidget* card = visible("coachTask-t1");
        ASSERT_TRUE(card);
        const auto* badge = card->findChild<StatusBadge*>();
        ASSERT_TRUE(badge);
        const auto* icon = badge->findChild<Icon*>();
        const auto* label = badge->findChild<Text*>();
        ASSERT_TRUE(icon && label);
        EXPECT_EQ(icon->icon(), test.icon);
        EXPECT_EQ(label->text(), test.label + planDateLabel(test.date, today));
        EXPECT_EQ(label->textStyle().color, test.color);
    }
}

TEST_F(CoachPlanTest, TheCoachDeletesATaskAfterTheQuestion) {
    planOnTheService("Растяжка");
    openPlan(*coach, CoachRole::coach);
    tap("coachTaskMenu");
    tap("coachTask-remove");
    EXPECT_TRUE(findText(*window, "Удалить задание?"));
    tap("coachConfirmTask");
    ASSERT_TRUE(waitUntil([this] { return tasksOnTheService().isEmpty(); }));
}

/// A workspace that reads as locked when the test says so, at once or once the journals are
/// claimed.
class TestWorkspace : public PersonalWorkspace {
public:
    bool locked() const override { return lockedNow || (lockedAfterClaim && owner()); }

    bool lockedNow = false;
    bool lockedAfterClaim = false;
};

/// The athlete's plan under the application's sync controller, on a device whose journals nobody
/// has claimed yet.
class CoachJournalBindingTest : public CoachPlanTest {
protected:
    void SetUp() override {
        CoachPlanTest::SetUp();
        await(workspace.prepare());
        sync = std::make_unique<PersonalSync>(athleteClient, workspace, [] { return true; });
        ASSERT_EQ(workspace.pending(), profile());
        ASSERT_FALSE(workspace.isolated());
        planOnTheService("Ноги", squats(3));
    }

    void TearDown() override {
        CoachPlanTest::TearDown();
        sync->dispose();
    }

    QString profile() const {
        return readerHash(serviceOrigin(), athleteClient.accountId().value_or(""));
    }

    void openAthletePlan() {
        window.reset();
        auto* scope = new PersonalSyncScope(*sync, nullptr);
        auto* messenger = new SnackBarMessenger(scope);
        scope->setChild(messenger);
        auto* root = new Navigator(messenger);
        messenger->setChild(root);
        root->push(std::make_unique<PageRoute>(keyed("home"), "/"));
        open(scope, {1280, 1600});
        const CoachRoom room = await(athlete->open(roomId, CoachRole::athlete));
        closed = showCoachRoom(visible("home"), *athlete, room);
        settle();
        ASSERT_TRUE(visible("coachPlan"));
    }

    const QString blocked =
        "Не удалось открыть личные записи. Проверьте вход в профиль и повторите попытку.";
    ScopedRecordScope recordScope;
    TestWorkspace workspace;
    std::unique_ptr<PersonalSync> sync;
};

TEST_F(CoachJournalBindingTest, TheSharedJournalsAreClaimedOnceBeforeATaskBecomesAWorkout) {
    openAthletePlan();
    tap("coachLaunchTask");
    ASSERT_TRUE(visible("bindCoachJournals"));
    EXPECT_TRUE(findText(*window, "Это ваши записи?"));
    EXPECT_TRUE(findText(
        *window, "Личные записи на этом устройстве пока общие. Если они ваши, закрепите их за "
                 "аккаунтом «"
                     + QString(DemoService::login)
                     + "». Другие аккаунты на этом устройстве получат отдельные дневники.\n\nЭто "
                       "разовое действие. Синхронизация не включится, записи не отправятся тренеру "
                       "или на сервер."));
    saveScreenshot("coach_claim_journals", *window);

    // "Отмена" changes nothing.
    click(findText(*window, "Отмена"));
    settle();
    EXPECT_FALSE(visible("bindCoachJournals"));
    EXPECT_TRUE(workouts->recorded.empty());
    EXPECT_FALSE(workspace.owner());
    EXPECT_EQ(workspace.pending(), profile());
    EXPECT_EQ(snackBar(), "");
    EXPECT_TRUE(visible("coachLaunchTask")->isEnabled());

    // "Закрепить записи" claims them, switches no sync on and starts the workout.
    tap("coachLaunchTask");
    tap("bindCoachJournals");
    ASSERT_EQ(workouts->recorded.size(), 1u);
    EXPECT_EQ(workspace.owner(), profile());
    EXPECT_TRUE(workspace.isolated());
    EXPECT_FALSE(sync->enabled());
    EXPECT_EQ(snackBar(), "");

    // Claimed once, they are not asked for again.
    tap("coachLaunchTask");
    EXPECT_FALSE(visible("bindCoachJournals"));
    EXPECT_EQ(workouts->recorded.size(), 2u);
}

TEST_F(CoachJournalBindingTest, JournalsThatCannotBeClaimedStopTheLaunchWithAMessage) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool asked;
    };
    const Case cases[] = {
        {"a workspace that cannot be read", [this] { workspace.lockedNow = true; }, false},
        {"a claim the store refuses", [this] { store->failWrites = true; }, true},
        {"a claim that leaves the journals unreadable",
         [this] { workspace.lockedAfterClaim = true; }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        workspace.lockedNow = false;
        store->failWrites = false;
        test.arrange();
        openAthletePlan();
        tap("coachLaunchTask");
        EXPECT_EQ(visible("bindCoachJournals") != nullptr, test.asked);
        if (test.asked)
            tap("bindCoachJournals");
        ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
        EXPECT_EQ(snackBar(), blocked);
        EXPECT_TRUE(workouts->recorded.empty());
        EXPECT_TRUE(visible("coachLaunchTask")->isEnabled());
    }
}

TEST_F(CoachJournalBindingTest, ASignOutWhileTheDialogIsOpenClaimsNothing) {
    openAthletePlan();
    tap("coachLaunchTask");
    ASSERT_TRUE(visible("bindCoachJournals"));
    await(athleteClient.logout());
    settle();
    if (QWidget* bind = visible("bindCoachJournals")) {
        click(bind);
        settle();
    }
    EXPECT_FALSE(workspace.owner());
    EXPECT_TRUE(workouts->recorded.empty());
    EXPECT_NE(snackBar(), blocked);
}

} // namespace
} // namespace veltram::test
