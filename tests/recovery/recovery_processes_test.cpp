// The recovery journal shared with a second copy of the application.

#include "recovery/recovery_journal.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "engine/runtime/async.h"
#include "tests/support/second_process.h"

#include <cstdio>

namespace veltram::test {
namespace {

const QDate march7(2025, 3, 7);

class RecoveryProcessesTest : public SecondProcessTest {
protected:
    static JournalDocuments documents() {
        return {browserRecordKey(RecoveryJournal::folderName), true};
    }

    RecoveryJournal journal;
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
