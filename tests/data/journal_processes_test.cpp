// Journals shared with a second copy of the application, and with one that dies.

#include "data/journal_documents_native.h"

#include "tests/support/second_process.h"

#include <QDir>

#include <csignal>
#include <cstdio>

#include <fcntl.h>

namespace {

bool dieAtRename = false;

} // namespace

/// Takes the C library's place in this program, so that a write can be killed at its last step.
extern "C" Q_DECL_EXPORT int rename(const char* source, const char* target) noexcept {
    if (dieAtRename)
        std::raise(SIGKILL);
    return renameat(AT_FDCWD, source, AT_FDCWD, target);
}

namespace veltram::test {
namespace {

class JournalProcessesTest : public SecondProcessTest {
protected:
    static JournalDocuments journal() { return {"workouts-v1", true}; }

    static Task<> save(QString text) {
        return journal().exclusive([=] { return journal().write("a.json", text); });
    }
};

TEST_F(JournalProcessesTest, TwoProcessesTakeTheLockInTurn) {
    if (isSecondProcess()) {
        await(journal().exclusive([]() -> Task<> {
            co_await journal().write("a.json", "begun");
            std::getchar();
            co_await journal().write("a.json", "finished");
        }));
        return;
    }
    startSecondProcess();
    ASSERT_TRUE(waitUntil([] { return await(journal().exists("a.json")); }));

    const auto waiting = journal().exclusive([] { return journal().read("a.json"); });
    // Meanwhile the event loop, reading and other journals go on.
    await(JournalDocuments("recovery-v1", true).exclusive(engine::nextTurn));
    EXPECT_EQ(await(journal().read("a.json")), "begun");
    EXPECT_FALSE(waiting.isDone());

    second.closeWriteChannel();
    EXPECT_EQ(await(waiting), "finished");
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);
}

TEST_F(JournalProcessesTest, AWriteKilledBeforeItsRenameLeavesTheOldDocumentAndNoLock) {
    if (isSecondProcess()) {
        dieAtRename = true;
        await(save("never to be seen"));
        return;
    }
    await(save("old"));
    startSecondProcess();
    ASSERT_TRUE(waitForSecondProcess());
    ASSERT_EQ(second.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(await(journal().read("a.json")), "old");
    const QStringList left = QDir(journal().folder()).entryList({"a.json.*.tmp"}, QDir::Files);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(await(journal().read(left.front())), "never to be seen");

    await(save("new"));
    EXPECT_EQ(await(journal().read("a.json")), "new");
    // What the killed write left is nobody's, and the next start removes it.
    await(removeInterruptedWrites(QDateTime::currentDateTimeUtc().addSecs(1)));
    EXPECT_FALSE(await(journal().exists(left.front())));
    EXPECT_THAT(platform::listFiles(journal().folder()),
                testing::UnorderedElementsAre("a.json", "journal.lock"));
}

} // namespace
} // namespace veltram::test
