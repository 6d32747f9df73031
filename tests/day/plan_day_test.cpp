/*
 * Drives the form that plans a task for a calendar day through its visible widgets, then checks
 * what the task store holds. plan() opens the form over a caller page and keeps its running
 * outcome, and save() waits until that outcome is done or the form shows a message. Editing cases
 * store a task first, open it, change it and read the store back through a fresh DayTaskStore. The
 * clock is set to 10:00 on the planned day, which decides which times are still ahead. A conflict,
 * a damaged file or a switched profile has to end in a message.
 */
#include "day/plan_day.h"

#include "data/browser_records.h"
#include "engine/channels/messenger_pair.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/channels/phone_notifications_channel.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTimeEdit>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// Close to the end of the year, so that a move by two days lands on 1 January 2027 and changes
// month and year as well.
const QDate day(2026, 12, 30);

class PlanDayTest : public FormFixture {
protected:
    void SetUp() override {
        clock->set(Instant::fromLocal(day, QTime(10, 0)));
        openPage([](QWidget*) {
            auto* page = new QWidget;
            page->setObjectName("caller");
            return page;
        });
    }

    /// Opens the form over the caller; the outcome lands in `planned`.
    void plan(PlanDayOptions options = {}) {
        // The form stays open while the test taps on it, so its task is kept in the fixture, where
        // finished() and the tests can reach it after this method returns. Another plan() replaces
        // it.
        const Task<bool> running = planDay(visible("caller"), day, std::move(options));
        outcome = running;
        settle();
        ASSERT_TRUE(visible("taskForm"));
    }

    bool finished() const { return outcome && outcome->isDone(); }

    QList<DayTask> stored() const { return await(DayTaskStore().read()); }

    void pickDate(QDate date) {
        tap("taskDate");
        auto* calendar = qobject_cast<QCalendarWidget*>(visible("taskDatePicker"));
        // A failed ASSERT leaves this helper but not the test that called it; here it keeps a null
        // calendar from being used.
        ASSERT_TRUE(calendar);
        calendar->setSelectedDate(date);
        tap("taskDateChoose");
    }

    QString message() const {
        auto* line = qobject_cast<engine::Text*>(visible("taskMessage"));
        // A line that is not on screen gives a null pointer and counts as no message.
        return line ? line->text() : QString();
    }

    void save() {
        tap("taskSave");
        // A save ends in one of two ways: the form finishes, or it stays open and says why.
        // Waiting for just one of them would time out in half of the tests' situations.
        ASSERT_TRUE(waitUntil([this] { return finished() || !message().isEmpty(); }));
        settle();
    }

    // Members are built from top to bottom and torn down in reverse, so the scratch paths are
    // there before the other services and go last.
    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedRecordScope scope;
    platform::ScopedService<platform::Clock, FakeClock> clock;
    // The desktop's host answers none of the phone's channels.
    engine::MessengerPair ends;
    // The channel refers to ends.app, so ends has to be declared before it and outlive it.
    platform::ScopedService<platform::PhoneNotifications, platform::ChannelPhoneNotifications>
        phone{std::make_shared<platform::ChannelPhoneNotifications>(*ends.app)};
    std::optional<Task<bool>> outcome;
};

TEST_F(PlanDayTest, TheKindsLabelIsTheTitlesHintOnceTheLabelMovesUp) {
    plan();
    auto* title = qobject_cast<engine::TextField*>(visible("taskTitle"));
    ASSERT_TRUE(title);
    QLineEdit* editor = title->editor();
    // At rest the label "Название" stands in the line: no hint over it.
    EXPECT_EQ(editor->placeholderText(), "");
    // Focus lifts the label out of the line and makes room for the hint, which names the kind
    // chosen at the start, a reminder.
    editor->setFocus();
    settle();
    EXPECT_EQ(editor->placeholderText(), "Напоминание");
    tap("taskKind:food");
    // The hint shows while the title is being edited, so focus is put back after the tap on a
    // kind.
    editor->setFocus();
    settle();
    EXPECT_EQ(editor->placeholderText(), "Питание");
    editor->clearFocus();
    settle();
    EXPECT_EQ(editor->placeholderText(), "");
}

TEST_F(PlanDayTest, ABlankTitleIsStoredAsTheKindsLabel) {
    plan();
    tap("taskKind:food");
    type("taskTitle", "   ");
    save();
    EXPECT_TRUE(await(*outcome));
    const QList<DayTask> tasks = stored();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].title(), "Питание");
    EXPECT_EQ(tasks[0].kind(), TaskKind::food);
    EXPECT_EQ(tasks[0].day(), day);
    EXPECT_EQ(snackBar(), "В календаре на 30 декабря 2026");
}

TEST_F(PlanDayTest, ATimePickedIsStoredAndCanBeTakenAway) {
    plan();
    EXPECT_EQ(qobject_cast<engine::OutlinedButton*>(visible("taskTime"))->label(), "Указать время");
    EXPECT_FALSE(visible("taskClearTime"));
    tap("taskTime");
    auto* time = qobject_cast<QTimeEdit*>(visible("taskTimePicker"));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->time(), QTime(11, 0)); // an hour from now
    EXPECT_TRUE(time->hasFocus());
    // The digits fill the hour and then the minute, and Return confirms the picker without its
    // button.
    QTest::keyClicks(time, "0705");
    QTest::keyClick(time, Qt::Key_Return);
    settle();
    EXPECT_EQ(qobject_cast<engine::OutlinedButton*>(visible("taskTime"))->label(), "07:05");
    save();
    // The time is kept as minutes since midnight: 7 * 60 + 5 = 425.
    EXPECT_EQ(stored().at(0).minute(), 425);
}

TEST_F(PlanDayTest, MovingADoneTaskPlansItAgainAndKeepingItsDayKeepsItDone) {
    const DayTask ticked = DayTask({.day = day, .title = "Дело", .done = true});
    await(DayTaskStore().update(ticked));
    plan({.edit = ticked});
    EXPECT_FALSE(visible("taskMovedHint"));
    pickDate(day.addDays(2));
    EXPECT_TRUE(visible("taskMovedHint"));
    saveScreenshot("task_form_moved", *window);
    save();
    DayTask moved = stored().at(0);
    EXPECT_EQ(moved.id(), ticked.id());
    EXPECT_EQ(moved.day(), day.addDays(2));
    EXPECT_FALSE(moved.done());
    EXPECT_EQ(snackBar(), "В календаре на 1 января 2027");

    // The move cleared the tick, so toggle() sets it again. The update names moved as the version
    // it replaces, and the form then saves with the day unchanged.
    const DayTask again = moved.toggle();
    await(DayTaskStore().update(again, moved));
    plan({.edit = again});
    save();
    EXPECT_TRUE(stored().at(0).done());
}

TEST_F(PlanDayTest, APlanMovedToAnotherDayIsANewWorkout) {
    const WorkoutSession workout = WorkoutSession::start({.title = "Ноги"});
    const DayTask task(
        {.day = day, .kind = TaskKind::workout, .title = "Ноги", .workout = workout});
    await(DayTaskStore().update(task));
    plan({.edit = task});
    EXPECT_TRUE(visible("taskPlan"));
    EXPECT_FALSE(visible("taskKind:workout"));
    saveScreenshot("task_form_plan", *window);
    save();
    EXPECT_EQ(stored().at(0).workout()->id(), workout.id());

    plan({.edit = stored().at(0)});
    pickDate(day.addDays(1));
    save();
    const DayTask moved = stored().at(0);
    ASSERT_TRUE(moved.workout());
    // A plan keeps its workout id when saved on its own day, as above. One day later it has to be
    // another workout with the same title, or two days would share one id.
    EXPECT_NE(moved.workout()->id(), workout.id());
    EXPECT_EQ(moved.workout()->title(), "Ноги");
}

TEST_F(PlanDayTest, AnAlarmNeedsAFutureTimeAndThePhonesPermission) {
    // Alarms come only from a phone, through sync.
    const DayTask early({.day = day, .title = "Утро", .minute = 9 * 60, .notify = true});
    await(DayTaskStore().update(early));
    plan({.edit = early});
    save();
    EXPECT_EQ(message(), "Выберите будущее время или выключите уведомление");

    tap("taskTime");
    qobject_cast<QTimeEdit*>(visible("taskTimePicker"))->setTime(QTime(18, 0));
    tap("taskTimeChoose");
    // Tapped directly and not through save(), since the next thing to wait for is the permission
    // dialog, not a message or the end of the form.
    tap("taskSave");
    ASSERT_TRUE(waitUntil([this] { return visible("reminderPermission") != nullptr; }));
    EXPECT_TRUE(findText(*window, "Включить уведомления?"));
    saveScreenshot("task_form_permission", *window);
    // Nothing answers on the other end of the channel, so the request fails and the dialog stays
    // to show that.
    tap("reminderPermissionOpen");
    ASSERT_TRUE(waitUntil([this] { return visible("reminderPermissionFailure") != nullptr; }));
    click(findText(*window, "Позже"));
    ASSERT_TRUE(waitUntil([this] { return message().startsWith("После включения"); }));
    EXPECT_EQ(stored().at(0).minute(), 9 * 60); // nothing was written

    tap("taskClearTime");
    save();
    // An alarm needs a time, so taking the time away drops the notification too, and the task can
    // be saved without the permission.
    EXPECT_EQ(stored().at(0).minute(), std::nullopt);
    EXPECT_FALSE(stored().at(0).notify());
}

TEST_F(PlanDayTest, ARemovalIsConfirmedAndCanBeTakenBack) {
    const DayTask task({.day = day, .title = "Дело"});
    await(DayTaskStore().update(task));
    int restored = 0;
    // The callback runs after the form has finished, so its counter lives in the test and is
    // waited for below.
    plan({.edit = task, .onRestored = [&restored] { ++restored; }});
    tap("taskRemove");
    EXPECT_TRUE(findText(*window, "Удалить из календаря?"));
    click(findText(*window, "Отмена"));
    settle();
    EXPECT_TRUE(visible("taskForm"));
    EXPECT_EQ(stored().size(), 1);

    tap("taskRemove");
    tap("confirmTaskRemove");
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    settle();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(snackBar(), "Удалено из календаря");
    click(findText(*window, "Вернуть"));
    ASSERT_TRUE(waitUntil([&] { return restored == 1; }));
    // The same id shows that the removed task itself came back, not a copy of it.
    EXPECT_EQ(stored().at(0).id(), task.id());
    EXPECT_EQ(snackBar(), "Дело восстановлено");
}

TEST_F(PlanDayTest, AChangedTaskIsNotOverwritten) {
    const DayTask task({.day = day, .title = "Дело"});
    await(DayTaskStore().update(task));
    plan({.edit = task});
    await(DayTaskStore().update(task.toggle(), task)); // as by another window meanwhile
    save();
    // The form still holds the task without its tick. Writing that over the store would undo the
    // other change, so the save is refused and the tick stays.
    EXPECT_EQ(message(), "Запись уже изменилась. Откройте её заново");
    EXPECT_TRUE(stored().at(0).done());
}

TEST_F(PlanDayTest, ADamagedCalendarIsSetAsideFromTheFormAndTheTaskSavedAfter) {
    const QString folder =
        paths->applicationSupport + '/' + browserRecordKey("athlete-calendar-v1");
    // No task has been saved yet, so the folder has to be made by hand before damage can be put
    // into it.
    platform::createPrivateFolder(folder);
    // A folder stands where the file belongs, so the calendar can neither be read nor be written
    // in its place.
    putDamage(folder + "/tasks.json", Damage::folder, "{}", "[]");
    const QString before = standing(folder + "/tasks.json");
    plan();
    type("taskTitle", "Дело");
    save();
    EXPECT_EQ(message(), "Не удалось сохранить: запись календаря не читается. Она оставлена без "
                         "изменений");

    tap("setDamagedAside");
    // save() stops at whatever message it finds, so the old one must be gone before the next save
    // or the wait would end too early.
    ASSERT_TRUE(waitUntil([this] { return message().isEmpty(); }));
    settle();
    const QString told = snackBar();
    ASSERT_TRUE(told.startsWith("Файл отложен в папке дневника: tasks.json."))
        << told.toStdString();
    // The snack bar ends with the new file name. Cutting from "tasks.json." to the end gives that
    // name, and what stands there must be the damage as it was.
    EXPECT_EQ(standing(folder + '/' + told.sliced(told.indexOf("tasks.json."))), before);
    EXPECT_FALSE(visible("setDamagedAside"));
    save();
    ASSERT_TRUE(finished());
    EXPECT_EQ(stored().at(0).title(), "Дело");
}

TEST_F(PlanDayTest, AnotherProfileIsNeverWrittenTo) {
    plan();
    // This scope stays in force to the end of the test, so stored() reads the other profile's
    // calendar, the one that must stay empty.
    const ScopedRecordScope other("a1b2");
    save();
    EXPECT_EQ(message(), "Профиль изменился. Откройте календарь заново");
    EXPECT_TRUE(stored().isEmpty());
}

} // namespace
} // namespace veltram::test
