/*
 * Runs the platform's file helpers against real files in a temporary folder and checks what ends
 * up on disk as well as what is returned or thrown. Failures are produced for real where possible:
 * links that point to themselves, pipes, folders in the place of files and a tiny file size limit.
 * For a failing rename, the program defines its own rename, which a flag switches to failure. That
 * flag, the size limit and the signal handling belong to the whole process, not to a test's
 * folder, so the tests that change them put them back before they end.
 */
#include "platform/files.h"
#include "platform/native_files.h"

#include "tests/support/testing.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Read by each call of the rename below, on whichever thread. It is a plain bool, so set it only
// while no other thread may be renaming.
bool failRenames = false;

} // namespace

/// Takes the C library's place in this program, so that a rename can fail after its file is
/// written.
extern "C" Q_DECL_EXPORT int rename(const char* source, const char* target) noexcept {
    // Checked before the real call, so the source keeps its name and the target its content, as
    // after a genuine failure. errno is set because callers of rename look there for the reason.
    if (failRenames) {
        errno = EIO;
        return -1;
    }
    // Calling rename here would call this very function again without end. With AT_FDCWD, relative
    // paths resolve against the current folder, just as they do for rename.
    return renameat(AT_FDCWD, source, AT_FDCWD, target);
}

namespace veltram::test {
namespace {

using namespace platform;

class FilesTest : public testing::Test {
protected:
    // Made anew for each test and deleted with its content when the fixture is destroyed, so no
    // test sees another's files.
    QTemporaryDir root;
};

TEST_F(FilesTest, EverythingCreatedIsPrivateToTheUser) {
    // Neither level exists yet, so the parent has to be created too, and its permissions are
    // checked below like those of the inner folder.
    createPrivateFolder(root.filePath("данные/journal"));
    writeFileAtomically(root.filePath("данные/journal/a.json"), "{}");
    const FileLock lock(root.filePath("данные/journal/lock"));

    const QFile::Permissions strangers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString name :
         {"данные", "данные/journal", "данные/journal/a.json", "данные/journal/lock"}) {
        const QFile::Permissions permissions = QFile::permissions(root.filePath(name));
        // testFlags wants both owner bits, while testAnyFlags is true for a single one: a lone
        // ReadGroup is enough to fail the next check.
        EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner)) << name;
        EXPECT_FALSE(permissions.testAnyFlags(strangers)) << name;
    }
}

TEST_F(FilesTest, ListsRegularFilesOnly) {
    createPrivateFolder(root.filePath("folder"));
    for (const QString name : {"жим.json", ".hidden", "folder/nested.json"})
        writeFileAtomically(root.filePath(name), "{}");
    // The link leads to a regular file, so a listing that followed links would report it as one.
    ASSERT_TRUE(QFile::link(root.filePath("жим.json"), root.filePath("link.json")));

    EXPECT_THAT(listFiles(root.path()), testing::UnorderedElementsAre("жим.json", ".hidden"));
}

TEST_F(FilesTest, OneLookAtAFolderSortsItsEntriesAndStampsThemAsOneAtATimeDoes) {
    createPrivateFolder(root.filePath("folder"));
    for (const QString name : {"жим.json", ".hidden", "folder/nested.json", "пустой"})
        writeFileAtomically(root.filePath(name), name == "пустой" ? "" : "{}");
    ASSERT_TRUE(QFile::link(root.filePath("жим.json"), root.filePath("link.json")));
    ASSERT_TRUE(QFile::link(root.filePath("nowhere"), root.filePath("broken.json")));

    // Comparing with the two separate listings shows only that they agree; the literal names after
    // that also rule out that they share a mistake.
    const auto [files, others] = listEntriesByKind(root.path());
    EXPECT_THAT(files, testing::UnorderedElementsAreArray(listFiles(root.path())));
    EXPECT_THAT(others, testing::UnorderedElementsAreArray(listOtherEntries(root.path())));
    EXPECT_THAT(files, testing::UnorderedElementsAre("жим.json", ".hidden", "пустой"));

    // The list holds a repeated name, a path into a subfolder and entries without a stamp. The
    // result must have one element per name in the order asked, so nine names give nine elements
    // and the first equals the last.
    const QStringList names = {"жим.json", "folder", "link.json", "broken.json",
                               "missing",  "пустой", ".hidden",   "folder/nested.json",
                               "жим.json"};
    QList<std::optional<FileStamp>> one;
    for (const QString& name : names)
        one.append(fileStamp(root.filePath(name)));
    EXPECT_EQ(fileStamps(root.path(), names), one);
    // Positions 0, 5, 6 and 7 are regular files, the empty one included. Positions 1 to 4 are a
    // folder, a link to a file, a broken link and a missing name, and have no stamp.
    EXPECT_TRUE(one.at(0) && one.at(5) && one.at(6) && one.at(7));
    EXPECT_FALSE(one.at(1) || one.at(2) || one.at(3) || one.at(4));
    // A folder that is not there has no entries to stamp.
    EXPECT_EQ(fileStamps(root.filePath("missing"), {"жим.json"}),
              QList<std::optional<FileStamp>>{std::nullopt});
}

TEST_F(FilesTest, AFolderWhereAFileShouldBeIsNeitherMissingNorReplaced) {
    const QString path = root.filePath("draft.json");
    createPrivateFolder(path);
    writeFileAtomically(path + "/kept.json", "{}");
    ASSERT_TRUE(QFile::link(root.filePath("nowhere"), root.filePath("link.json")));

    // A folder counts as existing here, so a caller does not take the name for a free one.
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(failureOf<PlatformError>([&] { readFile(path); }),
              "Не удалось прочитать файл: на месте файла папка или другой объект");
    EXPECT_EQ(failureOf<PlatformError>([&] { writeFileAtomically(path, "{}"); }),
              "Не удалось записать файл: на месте файла папка или другой объект");
    // The refused write must leave the folder and what is in it untouched.
    EXPECT_EQ(readFile(path + "/kept.json"), "{}");
    EXPECT_THAT(listOtherEntries(root.path()),
                testing::UnorderedElementsAre("draft.json", "link.json"));
    EXPECT_THAT(listFiles(root.path()), testing::IsEmpty());
}

TEST_F(FilesTest, AFailedRenameLeavesNoTemporaryFile) {
    const QString path = root.filePath("a.json");
    writeFileAtomically(path, "old");
    failRenames = true;
    // One round passes a null name and the other a name chosen by the caller. In both, the content
    // is written before the rename fails, so the temporary file has to be removed on the way out.
    for (const QString& temporary : {QString(), root.filePath("a.json.17.tmp")}) {
        EXPECT_THROW(writeFileAtomically(path, "new", temporary), PlatformError);
        EXPECT_THAT(QDir(root.path()).entryList(QDir::Files), testing::ElementsAre("a.json"));
    }
    // The flag outlives this test, and later writes would fail with it set. The checks in the loop
    // are EXPECT, which carry on after a failure; an ASSERT there would return before this line.
    failRenames = false;
    EXPECT_EQ(readFile(path), "old");
}

TEST_F(FilesTest, TheStartOfAFileIsItsFirstBytesOrAllOfAShorterOne) {
    const QString path = root.filePath("a.json");
    writeFileAtomically(path, R"({"id":"a","exercises":[]})");
    EXPECT_EQ(readFileStart(path, 6), R"({"id":)");
    EXPECT_EQ(readFileStart(path, 1000), R"({"id":"a","exercises":[]})");
    EXPECT_EQ(readFileStart(path, 0), "");
    // A missing file gives nullopt, which differs from the empty content that zero bytes of an
    // existing file give. A folder under the name is a failure instead.
    EXPECT_EQ(readFileStart(root.filePath("missing.json"), 6), std::nullopt);
    ASSERT_TRUE(QDir(root.path()).mkdir("folder.json"));
    EXPECT_THROW(readFileStart(root.filePath("folder.json"), 6), PlatformError);
}

TEST_F(FilesTest, WhatCannotBeReachedIsAFailureRatherThanMissingOrEmpty) {
    // A link to itself stops even a privileged user.
    const QString loop = root.filePath("loop");
    ASSERT_TRUE(QFile::link(loop, loop));

    // Whether the file is there cannot be known behind such a link, so answering false would be a
    // guess that a caller might act on.
    EXPECT_THROW(fileExists(loop + "/a.json"), PlatformError);
    EXPECT_THROW(readFile(loop + "/a.json"), PlatformError);
    EXPECT_THROW(listFiles(loop), PlatformError);
    EXPECT_THROW(createPrivateFolder(loop), PlatformError);
    EXPECT_THROW(FileLock(loop + "/lock"), PlatformError);
}

TEST_F(FilesTest, FailuresEndInRussianWhateverTheSystemSays) {
    const QString loop = root.filePath("loop");
    ASSERT_TRUE(QFile::link(loop, loop));
    // Opening a pipe nobody writes to would wait for ever.
    const QString pipe = root.filePath("pipe.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // A pipe shares the sentence of a folder, while a circular link has its own. readFileUpTo
    // fails on a missing file, for which readFileStart returns nullopt.
    const struct {
        std::function<void()> call;
        const char* sentence;
    } cases[] = {
        {[&] { readFile(loop); }, "Не удалось прочитать файл: ссылка ведёт по кругу"},
        {[&] { readFileUpTo(loop, 10); }, "Не удалось прочитать файл: ссылка ведёт по кругу"},
        {[&] { writeFileAtomically(loop, "{}"); },
         "Не удалось записать файл: ссылка ведёт по кругу"},
        {[&] { readFile(pipe); },
         "Не удалось прочитать файл: на месте файла папка или другой объект"},
        {[&] { readFileStart(pipe, 10); },
         "Не удалось прочитать файл: на месте файла папка или другой объект"},
        {[&] { readFileUpTo(pipe, 10); },
         "Не удалось прочитать файл: на месте файла папка или другой объект"},
        {[&] { readFileUpTo(root.filePath("missing.json"), 10); },
         "Не удалось прочитать файл: файл или папка не найдены"},
        {[&] { removeFile(root.filePath("missing.json")); },
         "Не удалось удалить файл: файл или папка не найдены"},
    };
    for (const auto& [call, sentence] : cases)
        EXPECT_EQ(failureOf<PlatformError>(call), sentence);
}

TEST_F(FilesTest, EveryKnownSystemFailureHasItsOwnRussianReason) {
    const QRegularExpression latin("[A-Za-z]");
    QSet<QString> reasons;
    for (const std::errc error :
         {std::errc::no_such_file_or_directory, std::errc::permission_denied,
          std::errc::too_many_symbolic_link_levels, std::errc::is_a_directory,
          std::errc::not_a_directory, std::errc::no_space_on_device,
          std::errc::read_only_file_system, std::errc::io_error, std::errc::filename_too_long,
          std::errc::file_too_large, std::errc::device_or_resource_busy,
          std::errc::too_many_files_open}) {
        const QString reason = fileSystemReason(std::make_error_code(error));
        // A Latin letter would mean that the system's own message had slipped into the text.
        EXPECT_FALSE(reason.contains(latin)) << reason;
        EXPECT_NE(reason, "ошибка файловой системы") << int(error);
        reasons.insert(reason);
    }
    // The set drops duplicates, so 12 reasons for the 12 errors above prove that no two share one.
    EXPECT_EQ(reasons.size(), 12);
    // What the table does not know still reads as Russian.
    EXPECT_EQ(fileSystemReason(std::make_error_code(std::errc::protocol_error)),
              "ошибка файловой системы");
}

TEST_F(FilesTest, LocksOfOneByteKeepOutOnlyTheHoldersOfThatByte) {
    const QString path = root.filePath("locks");
    // 2^61 still fits a signed 64-bit file offset. A byte range may be locked beyond the end of
    // the file, so the file need not grow to that size.
    constexpr std::uint64_t far = std::uint64_t(1) << 61;
    // Kept in an optional so that the lock can be released in the middle of the test.
    auto held = std::make_optional<FileLock>(path, far);
    // Another byte is free meanwhile, in this very process too.
    { const FileLock other(path, far + 1); }
    EXPECT_TRUE(FileLock::tryByte(path, far + 1));
    // Refused even though this same process holds the byte. Classic POSIX record locks would not
    // give that, as they never conflict within one process.
    EXPECT_FALSE(FileLock::tryByte(path, far));

    std::atomic<bool> taken = false;
    std::thread waiter([&] {
        const FileLock same(path, far);
        taken = true;
    });
    // Gives the waiter time to reach the lock. If the thread starts late, the check below still
    // passes, so a slow machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken);
    // Has to come before the join: the waiter ends only after it gets the byte, and the join would
    // otherwise wait for ever.
    held.reset();
    waiter.join();
    EXPECT_TRUE(taken);
}

TEST_F(FilesTest, AFullDiskFailsTheWriteAndKeepsTheOldContent) {
    const QString path = root.filePath("a.json");
    writeFileAtomically(path, "old");

    // Content that fits the write buffer fails later than content that does not.
    for (const int size : {100, 1'000'000}) {
        rlimit usual{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &usual), 0);
        // Only the soft limit is lowered. An unprivileged process cannot raise a hard limit again,
        // so lowering that one would cripple the later tests.
        const rlimit tenBytes{.rlim_cur = 10, .rlim_max = usual.rlim_max};
        // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error instead, so this must precede the limit.
        const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tenBytes), 0);
        const QString failure =
            failureOf<PlatformError>([&] { writeFileAtomically(path, QByteArray(size, 'x')); });
        // The limit covers every file the process writes, so it is lifted before the checks, whose
        // output may itself go to a file. The signal handler comes back only after that.
        setrlimit(RLIMIT_FSIZE, &usual);
        std::signal(SIGXFSZ, usualHandler);

        EXPECT_TRUE(failure.startsWith("Не удалось записать файл")) << failure;
        EXPECT_EQ(readFile(path), "old");
        EXPECT_THAT(QDir(root.path()).entryList(QDir::Files), testing::ElementsAre("a.json"));
    }
}

TEST_F(FilesTest, EachWriteHasATemporaryFileOfItsOwn) {
    // What another writer of the same file has half written stays its own: a write neither
    // takes its name nor renames it.
    const QString path = root.filePath("a.json");
    const QString other = path + ".tmp";
    {
        // The inner block closes the file, which flushes "half" to disk before the other write
        // begins.
        QFile half(other);
        ASSERT_TRUE(half.open(QFile::WriteOnly));
        half.write("half");
    }
    writeFileAtomically(path, "new");
    EXPECT_EQ(readFile(other), "half");
    EXPECT_EQ(readFile(path), "new");
    EXPECT_THAT(QDir(root.path()).entryList(QDir::Files),
                testing::UnorderedElementsAre("a.json", "a.json.tmp"));
}

TEST_F(FilesTest, WritersOfOneFileInTwoThreadsNeverMeetInATemporaryFile) {
    const QString path = root.filePath("a.json");
    std::atomic<int> failures = 0;
    const auto writer = [&](char letter) {
        for (int write = 0; write < 200; ++write) {
            try {
                // Each thread writes a single letter, so content mixed from two writes would match
                // neither of the expected blocks.
                writeFileAtomically(path, QByteArray(4096, letter));
            } catch (const PlatformError&) {
                // An exception that left the thread's function would end the whole program, so
                // failures are counted and checked after the joins.
                ++failures;
            }
        }
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    // A missing file becomes empty content, which matches neither block and fails the check below.
    const QByteArray content = readFile(path).value_or("");
    EXPECT_TRUE(content == QByteArray(4096, 'a') || content == QByteArray(4096, 'b'));
    EXPECT_THAT(QDir(root.path()).entryList(QDir::Files), testing::ElementsAre("a.json"));
}

TEST_F(FilesTest, ALockThatIsNoRegularFileFailsAtOnceInRussian) {
    const QString pipe = root.filePath("pipe.lock");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = root.filePath("folder.lock");
    createPrivateFolder(folder);
    const QString link = root.filePath("link.lock");
    // The target does not exist. Opening the lock through the link could create it, which the last
    // check of this test rules out.
    ASSERT_TRUE(QFile::link(root.filePath("target.lock"), link));

    const QString notAFile =
        ": на месте файла папка или другой объект. Переименуйте или удалите его";
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {pipe, notAFile},
        {folder, notAFile},
        {link, notAFile},
    };
    for (const auto& c : cases) {
        const QString& path = c.path;
        const QString sentence = "Не удалось заблокировать файл " + path + c.reason;
        // A pipe would hold each of these up for as long as nobody opens its other end.
        EXPECT_EQ(failureOf<PlatformError>([&] { FileLock lock(path); }), sentence);
        EXPECT_EQ(failureOf<PlatformError>([&] { FileLock lock(path, 7); }), sentence);
        EXPECT_EQ(failureOf<PlatformError>([&] { FileLock::tryByte(path, 7); }), sentence);
        // No damage of what the lock guards, which setting it aside would not mend.
        try {
            // Nothing here fails if no exception comes, but the sentence checks above already
            // require one for the same path.
            const FileLock lock(path);
        } catch (const PlatformError& failure) {
            EXPECT_EQ(failure.code(), fileLockErrorCode);
        }
    }
    EXPECT_FALSE(QFile::exists(root.filePath("target.lock")));
}

TEST_F(FilesTest, InterruptedWritesAreRemovedUnlessTheirWriterIsAlive) {
    const QString journal = root.filePath("journal");
    createPrivateFolder(journal + "/index");
    const auto put = [](const QString& path) {
        QFile file(path);
        // A failed ASSERT returns from this lambda only, and the test goes on.
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write("half");
    };
    // These four are the ones to be removed: two in the journal, one in its subfolder and one at
    // the top, so the search has to descend into folders.
    for (const QString name :
         {"journal/a.json.tmp", "journal/a.json.1f2e.tmp", "journal/index/7.tmp", "records.db.tmp"})
        put(root.filePath(name));
    // A write under way holds its file: that of a writer who is still writing stays.
    const QString underWay = root.filePath("journal/b.json.9a.tmp");
    const native::Opened writing = native::createTemporaryFile(underWay.toStdString());
    ASSERT_GE(writing.descriptor, 0);
    // None of these names qualifies: one has no .tmp ending, one has nothing before it and one has
    // it in the middle. The folder and the link below do end in .tmp but are not regular files.
    for (const QString name : {"journal/a.json", "journal/.tmp", "journal/notes.tmp.json"})
        put(root.filePath(name));
    createPrivateFolder(root.filePath("journal/kept.tmp"));
    ASSERT_TRUE(QFile::link(root.filePath("journal/a.json"), root.filePath("journal/link.tmp")));

    // A temporary file written after the start may belong to a writer about to lock it.
    EXPECT_EQ(removeInterruptedWrites(root.path(), QDateTime::currentDateTimeUtc().addSecs(-60)),
              0);
    // With the limit a minute ahead, all the files count as old enough, and with the earlier one a
    // minute ago none did. Four go, and b.json.9a.tmp stays because its writer still holds it.
    EXPECT_EQ(removeInterruptedWrites(root.path(), QDateTime::currentDateTimeUtc().addSecs(60)), 4);

    EXPECT_THAT(QDir(journal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                testing::UnorderedElementsAre("a.json", ".tmp", "notes.tmp.json", "b.json.9a.tmp",
                                              "kept.tmp", "link.tmp", "index"));
    EXPECT_THAT(QDir(journal + "/index").entryList(QDir::Files), testing::IsEmpty());
    EXPECT_FALSE(QFile::exists(root.filePath("records.db.tmp")));
    // Closing the descriptor ends the hold, as the end of the writer's process would, so the next
    // call removes that one file.
    native::closeFile(writing.descriptor);
    EXPECT_EQ(removeInterruptedWrites(root.path(), QDateTime::currentDateTimeUtc().addSecs(60)), 1);
}

} // namespace
} // namespace veltram::test
