// One journal written by two copies of the application at once.

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "medications/peptide_journal.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace veltram::test {
namespace {

using namespace std::chrono;

constexpr auto sharedFolderVariable = "VELTRAM_TEST_SHARED_FOLDER";
constexpr int dosesEach = 20;

/// Each test starts itself again as the second process, which takes the `isSecondProcess` branch.
class PeptideJournalProcessesTest : public testing::Test {
protected:
    PeptideJournalProcessesTest() {
        if (isSecondProcess())
            platform::service<platform::AppPaths>().applicationSupport =
                qEnvironmentVariable(sharedFolderVariable);
    }

    static bool isSecondProcess() { return qEnvironmentVariableIsSet(sharedFolderVariable); }

    static JournalDocuments folder() {
        return JournalDocuments(browserRecordKey("peptides-v1"), true);
    }

    static QString document(const QList<PeptidePlan>& plans) {
        return "{\"version\":1,\"plans\":" + textOf(plans) + '}';
    }

    /// Doses a minute apart, long before the clock of either process.
    static Task<> addDoses(qint64 planId) {
        for (int minute = 0; minute < dosesEach; ++minute) {
            const PeptideDose next = dose(local(2025, 1, 10, 8) + minutes(minute));
            co_await platform::service<PeptideJournal>().addDose(planId, next);
        }
    }

    void startSecondProcess() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(sharedFolderVariable, m_paths->applicationSupport);
        environment.insert("TMPDIR", m_scratch.path());
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(),
                     {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    }

    [[nodiscard]] bool waitForSecondProcess() {
        return waitUntil([&] { return second.state() == QProcess::NotRunning; });
    }

    QProcess second;
    ScopedRecordScope scope;
    platform::ScopedService<PeptideJournal> journal;

private:
    TemporaryAppPaths m_paths;
    QTemporaryDir m_scratch;
};

TEST_F(PeptideJournalProcessesTest, WaitsForTheOtherProcessAndBuildsOnWhatItWrote) {
    if (isSecondProcess()) {
        await(folder().exclusive([]() -> Task<> {
            const QString begun = document({plan(2)});
            co_await folder().write("journal.json", begun);
            std::getchar();
            const QString finished = document({plan(2), plan(3)});
            co_await folder().write("journal.json", finished);
        }));
        return;
    }
    startSecondProcess();
    ASSERT_TRUE(waitUntil([] { return await(folder().exists("journal.json")); }));

    const auto saving = journal->savePlan(plan(1));
    EXPECT_FALSE(waitUntil([&] { return saving.isDone(); }, milliseconds(300)));
    EXPECT_EQ(await(folder().read("journal.json")), document({plan(2)}));

    second.closeWriteChannel();
    EXPECT_EQ(textOf(await(saving)), textOf({plan(2), plan(3), plan(1)}));
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);
}

TEST_F(PeptideJournalProcessesTest, KeepsTheDosesThatBothProcessesAdd) {
    if (isSecondProcess()) {
        std::puts("ready");
        std::fflush(stdout);
        std::getchar();
        await(addDoses(2));
        return;
    }
    await(journal->savePlan(plan(1)));
    await(journal->savePlan(plan(2)));
    startSecondProcess();
    QByteArray output;
    ASSERT_TRUE(
        waitUntil([&] { return (output += second.readAllStandardOutput()).contains("ready"); }));
    // Both begin at once, each reading and rewriting the whole document for every dose.
    second.closeWriteChannel();
    await(addDoses(1));
    ASSERT_TRUE(waitForSecondProcess());
    ASSERT_EQ(second.exitCode(), 0);

    const QList<PeptidePlan> plans = await(journal->load());
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans[0].records().size(), dosesEach);
    EXPECT_EQ(plans[1].records().size(), dosesEach);
}

} // namespace
} // namespace veltram::test
