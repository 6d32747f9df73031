// One journal written by two copies of the application at once.

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "medications/peptide_journal.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/second_process.h"

#include <cstdio>

namespace veltram::test {
namespace {

using namespace std::chrono;

constexpr int dosesEach = 20;

// Both processes run the same test body, and isSecondProcess() picks the part each one plays.
class PeptideJournalProcessesTest : public SecondProcessTest {
protected:
    static JournalDocuments folder() {
        return JournalDocuments(browserRecordKey("peptides-v1"), true);
    }

    static QString document(const QList<PeptidePlan>& plans) {
        return "{\"version\":1,\"plans\":" + textOf(plans) + '}';
    }

    /// Doses a minute apart, long before the clock of either process.
    static Task<> addDoses(qint64 planId) {
        // With 20 doses the times run from 08:00 to 08:19, one to a minute, because a plan refuses
        // two records in the same minute.
        for (int minute = 0; minute < dosesEach; ++minute) {
            const PeptideDose next = dose(local(2025, 1, 10, 8) + minutes(minute));
            co_await platform::service<PeptideJournal>().addDose(planId, next);
        }
    }

    ScopedRecordScope scope;
    platform::ScopedService<PeptideJournal> journal;
};

TEST_F(PeptideJournalProcessesTest, WaitsForTheOtherProcessAndBuildsOnWhatItWrote) {
    if (isSecondProcess()) {
        await(folder().exclusive([]() -> Task<> {
            const QString begun = document({plan(2)});
            co_await folder().write("journal.json", begun);
            // Holds the exclusive section open until the first process closes the write channel
            // and this read meets the end of input.
            std::getchar();
            const QString finished = document({plan(2), plan(3)});
            co_await folder().write("journal.json", finished);
        }));
        return;
    }
    startSecondProcess();
    ASSERT_TRUE(waitUntil([] { return await(folder().exists("journal.json")); }));

    const auto saving = journal->savePlan(plan(1));
    // The save has to be still waiting after 300 ms, since the other process is inside its
    // exclusive section.
    EXPECT_FALSE(waitUntil([&] { return saving.isDone(); }, milliseconds(300)));
    EXPECT_EQ(await(folder().read("journal.json")), document({plan(2)}));

    second.closeWriteChannel();
    // Plan 1 comes after 2 and 3, so the save read the document only once the other process had
    // finished. Built on an earlier read, it would have lost plan 3.
    EXPECT_EQ(textOf(await(saving)), textOf({plan(2), plan(3), plan(1)}));
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);
}

TEST_F(PeptideJournalProcessesTest, KeepsTheDosesThatBothProcessesAdd) {
    if (isSecondProcess()) {
        readyForTheFirst();
        await(addDoses(2));
        return;
    }
    // Both plans must be stored before the second process starts, or its first dose would find no
    // plan 2.
    await(journal->savePlan(plan(1)));
    await(journal->savePlan(plan(2)));
    ASSERT_TRUE(startReadySecondProcess());
    // Both begin at once, each reading and rewriting the whole document for every dose.
    second.closeWriteChannel();
    await(addDoses(1));
    ASSERT_TRUE(waitForSecondProcess());
    ASSERT_EQ(second.exitCode(), 0);

    const QList<PeptidePlan> plans = await(journal->load());
    ASSERT_EQ(plans.size(), 2);
    // If the two processes overlapped between reading and writing, doses would be lost and fewer
    // than 20 would be left here.
    EXPECT_EQ(plans[0].records().size(), dosesEach);
    EXPECT_EQ(plans[1].records().size(), dosesEach);
}

} // namespace
} // namespace veltram::test
