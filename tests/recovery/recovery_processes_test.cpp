// The recovery journal shared with a second copy of the application.

#include "recovery/recovery_journal.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "engine/runtime/async.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace veltram::test {
namespace {

constexpr auto sharedFolderVariable = "VELTRAM_TEST_SHARED_FOLDER";

const QDate march7(2025, 3, 7);

/// Each test starts itself again as the second process, which takes the `isSecondProcess` branch.
class RecoveryProcessesTest : public testing::Test {
protected:
    RecoveryProcessesTest() {
        if (isSecondProcess())
            platform::service<platform::AppPaths>().applicationSupport =
                qEnvironmentVariable(sharedFolderVariable);
    }

    static bool isSecondProcess() { return qEnvironmentVariableIsSet(sharedFolderVariable); }
    static JournalDocuments documents() {
        return {browserRecordKey(RecoveryJournal::folderName), true};
    }

    void startSecondProcess() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(sharedFolderVariable, m_paths->applicationSupport);
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(),
                     {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    }

    [[nodiscard]] bool waitForSecondProcess() {
        return waitUntil([&] { return second.state() == QProcess::NotRunning; });
    }

    QProcess second;
    RecoveryJournal journal;

private:
    TemporaryAppPaths m_paths;
};

TEST_F(RecoveryProcessesTest, ACheckInOfTheOtherCopyIsNeverWrittenOver) {
    if (isSecondProcess()) {
        // The other copy, between reading the day and writing its check-in.
        await(documents().exclusive([]() -> Task<> {
            co_await documents().write("2025-03-07.json",
                                       R"({"version":1,"date":"2025-03-07","wellbeing":2})");
            std::getchar();
        }));
        return;
    }
    startSecondProcess();
    ASSERT_TRUE(waitUntil([] { return await(documents().exists("2025-03-07.json")); }));

    // Asked from the same premise, the day without a check-in, the change waits for the lock.
    const Task<> mine = journal.replace(std::nullopt, RecoveryEntry(march7, 5, 480));
    const Task<QList<RecoveryEntry>> elsewhere = journal.readDays(march7.addDays(1), march7);
    // Meanwhile the event loop and other journals go on.
    await(JournalDocuments("workouts-v1", true).exclusive(engine::nextTurn));
    EXPECT_FALSE(mine.isDone());

    second.closeWriteChannel();
    EXPECT_EQ(failureOf<StateError>([&] { return mine; }), "Обновите отметку");
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(await(journal.readDays(march7, march7)), QList{RecoveryEntry(march7, 2)});
    EXPECT_EQ(await(elsewhere), QList<RecoveryEntry>());
}

TEST_F(RecoveryProcessesTest, ACheckInOfThisCopyIsRefusedToTheOtherOne) {
    if (isSecondProcess()) {
        // Its exit code says whether this holds.
        EXPECT_EQ(failureOf<StateError>(
                      [&] { return journal.replace(std::nullopt, RecoveryEntry(march7, 1)); }),
                  "Обновите отметку");
        return;
    }
    await(journal.replace(std::nullopt, RecoveryEntry(march7, 4)));
    startSecondProcess();
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(await(journal.readDays(march7, march7)), QList{RecoveryEntry(march7, 4)});
}

} // namespace
} // namespace veltram::test
