// The calendar's tasks and the sport goals written by two copies of the application at once.

#include "day/day_task.h"
#include "day/goal_journal.h"
#include "engine/runtime/errors.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/second_process.h"

namespace veltram::test {
namespace {

constexpr int writesEach = 20;
const QString goalId = "0123456789abcdef0123456789abcdef";

SportGoal attendance(double target) {
    return SportGoal({.id = goalId,
                      .metric = SportMetric::attendance,
                      .target = target,
                      .start = QDate(2026, 3, 1),
                      .due = QDate(2026, 3, 28)});
}

class DayJournalProcessesTest : public SecondProcessTest {
protected:
    static QString prefix() { return isSecondProcess() ? "Второй " : "Первый "; }

    /// Tasks of one day, each added through a read and a rewrite of the whole list.
    static Task<> addTasks() {
        const DayTaskStore store(DayAlarms::createDefault());
        for (int index = 0; index < writesEach; ++index) {
            const DayTask task(
                {.day = QDate(2026, 12, 30), .title = prefix() + QString::number(index)});
            co_await store.update(task);
        }
    }

    /// Raises the goal's target by one, each time from the goal just read; a save that finds the
    /// goal changed by the other process starts again from the newer one.
    static Task<> raiseGoal() {
        const GoalJournal journal;
        int refused = 0;
        for (int raised = 0; raised < writesEach;) {
            const QList<SportGoal> goals = co_await journal.load();
            if (goals.size() != 1)
                throw StateError("expected one goal");
            const SportGoal read = goals.front();
            try {
                co_await journal.save(attendance(read.target() + 1), read);
                ++raised;
            } catch (const StateError&) {
                if (++refused > 100 * writesEach)
                    throw;
            }
        }
    }

    ScopedRecordScope scope;
};

TEST_F(DayJournalProcessesTest, KeepsTheTasksThatBothProcessesAdd) {
    if (isSecondProcess()) {
        readyForTheFirst();
        await(addTasks());
        return;
    }
    ASSERT_TRUE(startReadySecondProcess());
    second.closeWriteChannel();
    await(addTasks());
    ASSERT_TRUE(waitForSecondProcess());
    ASSERT_EQ(second.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second.exitCode(), 0);

    QStringList titles;
    for (const DayTask& task : await(DayTaskStore(DayAlarms::createDefault()).read()))
        titles.append(task.title());
    QStringList expected;
    for (int index = 0; index < writesEach; ++index)
        expected << "Первый " + QString::number(index) << "Второй " + QString::number(index);
    EXPECT_THAT(titles, testing::UnorderedElementsAreArray(expected));
}

TEST_F(DayJournalProcessesTest, NoSaveOfAGoalIsLostToTheOtherProcess) {
    if (isSecondProcess()) {
        readyForTheFirst();
        await(raiseGoal());
        return;
    }
    await(GoalJournal().save(attendance(1)));
    ASSERT_TRUE(startReadySecondProcess());
    second.closeWriteChannel();
    await(raiseGoal());
    ASSERT_TRUE(waitForSecondProcess());
    ASSERT_EQ(second.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(second.exitCode(), 0);

    const QList<SportGoal> goals = await(GoalJournal().load());
    ASSERT_EQ(goals.size(), 1);
    EXPECT_EQ(goals.front().target(), 1 + 2 * writesEach) << "every acknowledged save counts";
}

} // namespace
} // namespace veltram::test
