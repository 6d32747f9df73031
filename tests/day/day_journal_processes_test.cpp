// The calendar's tasks and the sport goals written by two copies of the application at once.

#include "day/day_task.h"
#include "day/goal_journal.h"
#include "engine/runtime/errors.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace veltram::test {
namespace {

constexpr auto sharedFolderVariable = "VELTRAM_TEST_SHARED_FOLDER";
constexpr int writesEach = 20;
const QString goalId = "0123456789abcdef0123456789abcdef";

SportGoal attendance(double target) {
    return SportGoal({.id = goalId,
                      .metric = SportMetric::attendance,
                      .target = target,
                      .start = QDate(2026, 3, 1),
                      .due = QDate(2026, 3, 28)});
}

/// Each test starts itself again as the second process, which takes the `isSecondProcess` branch.
class DayJournalProcessesTest : public testing::Test {
protected:
    DayJournalProcessesTest() {
        if (isSecondProcess())
            platform::service<platform::AppPaths>().applicationSupport =
                qEnvironmentVariable(sharedFolderVariable);
    }

    static bool isSecondProcess() { return qEnvironmentVariableIsSet(sharedFolderVariable); }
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
    static Task<int> raiseGoal() {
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
        co_return refused;
    }

    /// Starts the second process and waits until it is ready to begin on a line of input.
    [[nodiscard]] bool startSecondProcess() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(sharedFolderVariable, m_paths->applicationSupport);
        environment.insert("TMPDIR", m_scratch.path());
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(),
                     {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        QByteArray output;
        return waitUntil(
            [&] { return (output += second.readAllStandardOutput()).contains("ready"); });
    }

    /// In the second process: says it is ready and waits for the first to let it begin.
    static void waitForTheFirst() {
        std::puts("ready");
        std::fflush(stdout);
        std::getchar();
    }

    [[nodiscard]] bool waitForSecondProcess() {
        return waitUntil([&] { return second.state() == QProcess::NotRunning; });
    }

    QProcess second;
    ScopedRecordScope scope;

private:
    TemporaryAppPaths m_paths;
    QTemporaryDir m_scratch;
};

TEST_F(DayJournalProcessesTest, KeepsTheTasksThatBothProcessesAdd) {
    if (isSecondProcess()) {
        waitForTheFirst();
        await(addTasks());
        return;
    }
    ASSERT_TRUE(startSecondProcess());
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
        waitForTheFirst();
        await(raiseGoal());
        return;
    }
    await(GoalJournal().save(attendance(1)));
    ASSERT_TRUE(startSecondProcess());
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
