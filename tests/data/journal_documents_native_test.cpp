/*
 * Runs a journal folder of documents on real files under temporary application paths. Operations
 * go through a folder lock that queues them within the process and holds a lock file against other
 * holders, while plain reads pass it by. The first lock also clears what interrupted writes left
 * behind. Tests often place files directly through the platform functions, so the folder must
 * exist first, either made by hand or by listing the names.
 */
#include "data/journal_documents_native.h"

#include "platform/native_files.h"

#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QThread>

#include <sys/stat.h>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class JournalDocumentsTest : public testing::Test {
protected:
    // Writes under the lock, because taking it creates the folder and a bare write into a missing
    // folder fails. The captures are copies, so the operation does not depend on the arguments
    // staying alive.
    static Task<> save(const JournalDocuments& documents, QString name, QString text) {
        return documents.exclusive([=] { return documents.write(name, text); });
    }

    QString pathOf(const QString& name) const {
        return paths->applicationSupport + "/workouts-v1/" + name;
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    // The flag marks the documents as personal, which makes their changes count as the user's
    // writes.
    JournalDocuments journal{"workouts-v1", true};
};

// Stands for a caller's converter. Its FormatError has to come out of readJson with the same text.
int repetitionsOf(const Json& document) {
    if (!jsonMember(document, "reps").is_number_integer())
        throw FormatError("no repetitions");
    return document["reps"].get<int>();
}

TEST_F(JournalDocumentsTest, OnlyListingAndLockingCreateTheFolder) {
    EXPECT_EQ(await(journal.read("a.json")), std::nullopt);
    EXPECT_EQ(await(journal.readJson("a.json", repetitionsOf)), std::nullopt);
    EXPECT_FALSE(await(journal.exists("a.json")));
    EXPECT_THROW(await(journal.write("a.json", "{}")), PlatformError);
    // Neither the reads nor the failed write may leave a folder behind.
    EXPECT_FALSE(QFile::exists(paths->applicationSupport));

    EXPECT_THAT(await(journal.names()), IsEmpty());
    EXPECT_TRUE(QFile::exists(pathOf("")));

    await(journal.exclusive(engine::nextTurn));
    // The lock file lives in the folder and shows up among the names.
    EXPECT_THAT(await(journal.names()), ElementsAre("journal.lock"));
}

TEST_F(JournalDocumentsTest, TheFolderLockAskedForAgainInsideItselfFailsAtOnce) {
    const auto nested = [this]() -> Task<QString> {
        const Task<> again = journal.exclusive(engine::nextTurn);
        // The lock belongs to this very operation, so awaiting a request still pending would never
        // end.
        if (!again.isDone())
            co_return "(waits for itself)";
        co_return failureOf<StateError>([&] { again.result(); });
    };
    EXPECT_EQ(await(journal.exclusive(nested)), "Запись уже заблокирована этой же операцией");
    // The refusal must leave the lock usable for the next operation.
    await(save(journal, "a.json", "{}"));
    EXPECT_EQ(await(journal.read("a.json")), "{}");
}

TEST_F(JournalDocumentsTest, TheFirstLockOfAProcessRemovesWhatInterruptedWritesLeft) {
    platform::createPrivateFolder(pathOf(""));
    for (const QString name :
         {"a.json", "a.json.tmp", "2024-05-01.json.tmp", ".tmp", "notes.txt"}) {
        platform::writeFileAtomically(pathOf(name), "{}");
        // Left by an earlier run of the program.
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QFile::ReadWrite));
        // The cleanup goes by age. A file set back by a day counts as a leftover, while
        // "b.json.tmp", written just now, stays.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                     QFile::FileModificationTime));
    }
    // A folder with the same ending is not a leftover file, and is listed among the other entries
    // instead of the names.
    platform::createPrivateFolder(pathOf("kept.tmp"));
    // One this program writes while the folder is not locked, as no journal does, is not taken.
    platform::writeFileAtomically(pathOf("b.json.tmp"), "{}");

    EXPECT_EQ(await(journal.exclusive([this] { return journal.read("a.json"); })), "{}");
    // Gone are just the two old files with a document's name before ".tmp". The bare ".tmp" is
    // kept although it is as old as they are.
    EXPECT_THAT(await(journal.names()),
                UnorderedElementsAre("a.json", ".tmp", "notes.txt", "b.json.tmp", "journal.lock"));
    EXPECT_THAT(await(journal.otherEntries()), ElementsAre("kept.tmp"));
}

TEST_F(JournalDocumentsTest, AReadUnderTheLockTakesItsTurnOnAWorkerAndFailsAsItsReadFails) {
    const auto readText = [this] {
        // Returns the thread along with the text, to show that the read ran away from the calling
        // thread.
        return journal.exclusiveRead([path = pathOf("a.json")] {
            return std::pair(platform::readFile(path), QThread::currentThreadId());
        });
    };
    // The operations asked for before it end first, and those asked for after it wait for it.
    const Task<> first = save(journal, "a.json", "first");
    // Queued between two writes, so it must see "first": neither a missing file nor "second".
    const auto reading = readText();
    const Task<> second = save(journal, "a.json", "second");
    const auto [text, thread] = await(reading);
    EXPECT_EQ(text, "first");
    EXPECT_NE(thread, QThread::currentThreadId());
    await(second);
    EXPECT_EQ(await(readText()).first, "second");

    // Another copy's lock holds it up, as it holds up every operation.
    std::optional<platform::FileLock> held(std::in_place, pathOf("journal.lock"));
    const auto waiting = readText();
    // Plain reads still work under the foreign lock, and awaiting twenty of them gives the waiting
    // read time to go ahead wrongly.
    for (int look = 0; look < 20; ++look)
        EXPECT_EQ(await(journal.read("a.json")), "second");
    EXPECT_FALSE(waiting.isDone());
    held.reset();
    EXPECT_EQ(await(waiting).first, "second");

    // Its own failure reaches the caller as it is; it is not re-entrant.
    EXPECT_EQ(failureOf<FormatError>(
                  journal.exclusiveRead([]() -> int { throw FormatError("Проверьте запись"); })),
              "Проверьте запись");
    const auto nested = [this]() -> Task<QString> {
        const Task<int> again = journal.exclusiveRead([] { return 1; });
        // Reading the result at once, without a wait, is enough because the refusal is immediate.
        co_return failureOf<StateError>([&] { again.result(); });
    };
    EXPECT_EQ(await(journal.exclusive(nested)), "Запись уже заблокирована этой же операцией");
}

TEST_F(JournalDocumentsTest, AReadUnderTheLockRemovesWhatInterruptedWritesLeftAsTheFirstLock) {
    platform::createPrivateFolder(pathOf(""));
    for (const QString name : {"a.json", "a.json.tmp"}) {
        platform::writeFileAtomically(pathOf(name), "{}");
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QFile::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                     QFile::FileModificationTime));
    }
    EXPECT_EQ(failureOf<FormatError>(
                  journal.exclusiveRead([]() -> int { throw FormatError("Проверьте запись"); })),
              "Проверьте запись");
    // The leftover is gone although the read itself threw, so the cleanup does not depend on how
    // the read ends.
    EXPECT_THAT(await(journal.names()), UnorderedElementsAre("a.json", "journal.lock"));
}

TEST_F(JournalDocumentsTest, ALockThatCannotBeTakenFailsAReadAsItFailsAnOperation) {
    platform::createPrivateFolder(pathOf(""));
    const QString lock = pathOf("journal.lock");
    // A folder in the place of the lock file makes the lock impossible to take.
    platform::createPrivateFolder(lock);
    bool read = false;
    const QString expected = failureOf<PlatformError>(journal.exclusive(engine::nextTurn));
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(failureOf<PlatformError>(journal.exclusiveRead([&read] { return read = true; })),
              expected);
    // The caller's function must not run without the lock.
    EXPECT_FALSE(read);
}

TEST_F(JournalDocumentsTest, WritesReplacesAndRemovesADocument) {
    await(save(journal, "a.json", R"("a much longer first text")"));
    // Shorter than the first text, so any remains of the old content would show. The line ending
    // must reach the disk unchanged.
    await(save(journal, "a.json", "\"Жим 🏋\"\r\n"));

    EXPECT_EQ(await(journal.read("a.json")), "\"Жим 🏋\"\r\n");
    EXPECT_EQ(platform::readFile(pathOf("a.json")), "\"Жим 🏋\"\r\n");
    EXPECT_TRUE(await(journal.exists("a.json")));
    // No temporary file remains beside the document.
    EXPECT_THAT(await(journal.names()), UnorderedElementsAre("a.json", "journal.lock"));

    await(journal.remove("a.json"));
    EXPECT_FALSE(await(journal.exists("a.json")));
    EXPECT_THROW(await(journal.remove("a.json")), PlatformError);
}

TEST_F(JournalDocumentsTest, EveryFileSetAsideKeepsItsContent) {
    for (const QString text : {"first", "second"}) {
        await(save(journal, "a.json", text));
        await(journal.setAside("a.json"));
    }

    EXPECT_FALSE(await(journal.exists("a.json")));
    QStringList kept;
    // Each file set aside needs a name of its own. If the second took the first one's name, a
    // single text would be left here.
    for (const QString& name : await(journal.names()).filter(".damaged"))
        kept.append(await(journal.read(name)).value());
    EXPECT_THAT(kept, UnorderedElementsAre("first", "second"));
}

TEST_F(JournalDocumentsTest, ADamagedFileIsAnErrorAndStaysAsItIs) {
    // Creates the folder, which the direct writes below rely on.
    await(journal.names());
    // A stray byte, a cut character, an overlong form, half of a surrogate pair.
    for (const QByteArray bytes : {"\"\xff\"", "\"\xd0", "\"\xc0\xaf\"", "\"\xed\xa0\x80\""}) {
        platform::writeFileAtomically(pathOf("a.json"), bytes);

        EXPECT_THROW(await(journal.read("a.json")), FormatError) << bytes.toHex().constData();
        EXPECT_THROW(await(journal.readJson("a.json", std::mem_fn(&Json::size))), FormatError);
        // A failed read neither repairs nor moves the file. Setting it aside is a separate call.
        EXPECT_EQ(platform::readFile(pathOf("a.json")), bytes);
    }

    platform::writeFileAtomically(pathOf("a.json"), "");
    // An empty file is valid text, but it is not a JSON document.
    EXPECT_EQ(await(journal.read("a.json")), "");
    EXPECT_THROW(await(journal.readJson("a.json", repetitionsOf)), FormatError);
}

TEST_F(JournalDocumentsTest, ConvertsADocumentOffTheUiThread) {
    await(save(journal, "good.json", R"({"reps":8})"));
    await(save(journal, "bad.json", "{}"));
    const auto convertingThread = [](const Json&) { return QThread::currentThreadId(); };

    EXPECT_EQ(await(journal.readJson("good.json", repetitionsOf)), 8);
    EXPECT_EQ(failureOf<FormatError>(journal.readJson("bad.json", repetitionsOf)),
              "no repetitions");
    // The converter reports its thread, which must differ from the one that awaits the result.
    EXPECT_NE(await(journal.readJson("good.json", convertingThread)), QThread::currentThreadId());
}

TEST_F(JournalDocumentsTest, CountsTheUsersOwnChangesOfPersonalDocuments) {
    const JournalDocuments programs("public-training-v1", false);
    const auto counted = [](const std::function<Task<>()>& change) {
        const int before = personalWrites().value();
        // The failure is swallowed so that a change that fails can be measured too, and is
        // expected to count 0.
        await(engine::ignoringFailure(change()));
        return personalWrites().value() - before;
    };
    const auto saveSession = [&] { return save(journal, "session.json", "{}"); };

    // Must come first: the folder does not exist until the next line takes the lock, so this write
    // fails.
    EXPECT_EQ(counted([&] { return journal.write("no-folder-yet.json", "{}"); }), 0);
    EXPECT_EQ(counted(saveSession), 1);
    EXPECT_EQ(counted([&] { return importingRecords(saveSession); }), 0);
    EXPECT_EQ(counted([&] { return journal.remove("session.json"); }), 1);
    EXPECT_EQ(counted([&] { return journal.remove("missing.json"); }), 0);
    // A draft is not counted even in a personal journal, neither when it is saved nor when it is
    // removed.
    EXPECT_EQ(counted([&] { return save(journal, "draft.json", "{}"); }), 0);
    EXPECT_EQ(counted([&] { return journal.remove("draft.json"); }), 0);
    EXPECT_EQ(counted([&] { return save(programs, "programs.json", "{}"); }), 0);
    EXPECT_EQ(counted([&] { return programs.remove("programs.json"); }), 0);
}

TEST_F(JournalDocumentsTest, RefusesNamesThatAreNotPlain) {
    // With the folder in place, a refusal can come only from the name and not from a missing
    // folder.
    await(journal.names());
    // To a C function this path would end at the NUL and mean "a.json", so the rest of the name
    // would be lost unnoticed.
    const QString withNul = QString("a.json") + QChar(0) + ".txt";
    for (const QString& name : QStringList{"", ".", "..", "../a.json", "a/b.json", "/a.json",
                                           "..\\a.json", "a.json:stream", withNul}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(JournalDocuments(name, true), ArgumentError);
        EXPECT_THROW(await(journal.read(name)), ArgumentError);
        EXPECT_THROW(await(journal.readJson(name, repetitionsOf)), ArgumentError);
        EXPECT_THROW(await(journal.exists(name)), ArgumentError);
        EXPECT_THROW(await(journal.write(name, "{}")), ArgumentError);
        EXPECT_THROW(await(journal.remove(name)), ArgumentError);
    }
    // Not even the lock file is there, so no refused name left anything in the folder or beside
    // it.
    EXPECT_THAT(await(journal.names()), IsEmpty());
    EXPECT_THAT(platform::listFiles(paths->applicationSupport), IsEmpty());
}

TEST_F(JournalDocumentsTest, AnOperationStaysInItsScopeAndOutlivesItsHandle) {
    setActiveRecordScope("guest");
    const Task<QString> saving =
        JournalDocuments(browserRecordKey("workouts-v1"), true).exclusive([]() -> Task<QString> {
            // Built inside the operation, possibly after the active scope has returned to the
            // owner, and it must still name the guest's folder.
            const JournalDocuments sameJournal(browserRecordKey("workouts-v1"), true);
            co_await sameJournal.write("a.json", "{}");
            co_return currentRecordScope();
        });
    setActiveRecordScope("");

    EXPECT_EQ(await(saving), "guest");
    EXPECT_TRUE(
        QFile::exists(paths->applicationSupport + "/veltram.profile.guest.workouts-v1/a.json"));
    EXPECT_FALSE(await(journal.exists("a.json")));
}

TEST_F(JournalDocumentsTest, ExclusiveOperationsRunInOrderPastAFailure) {
    std::vector<Task<>> appends;
    for (const QChar letter : QString("abc!defgh")) {
        // Each step reads the text and writes it back one letter longer, so two overlapping steps
        // would lose a letter.
        appends.push_back(journal.exclusive([this, letter]() -> Task<> {
            const std::optional<QString> text = co_await journal.read("a.json");
            if (letter == '!')
                throw StateError("refused");
            co_await journal.write("a.json", text.value_or("") + letter);
        }));
    }

    // Waiting for the last is enough, since the operations run in order. The fourth has failed by
    // then and its letter is missing, but the ones after it went on.
    await(appends.back());
    EXPECT_EQ(failureOf<StateError>(appends[3]), "refused");
    EXPECT_EQ(await(journal.read("a.json")), "abcdefgh");
}

TEST_F(JournalDocumentsTest, OverlappingWritesOfOneFileLeaveTheLast) {
    await(journal.names());
    std::vector<Task<>> writes;
    // Starts twenty writes without the lock, from twenty letters down to one. The last is also the
    // shortest, so a longer one finishing late would show.
    for (int length = 20; length > 0; --length)
        writes.push_back(journal.write("a.json", QString(length, 'x')));

    for (const Task<>& write : writes)
        await(write);
    EXPECT_EQ(await(journal.read("a.json")), "x");
}

TEST_F(JournalDocumentsTest, ALockThatIsNoFileFailsAtOnceAndSaysWhatToDo) {
    platform::createPrivateFolder(pathOf(""));
    const QString lock = pathOf("journal.lock");
    // A named pipe stands in for the journal's lock file, and a folder for the shared one. Both
    // must give the same advice.
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    const QString records = paths->applicationSupport + "/records.lock";
    platform::createPrivateFolder(records);
    for (const QString& path : {lock, records}) {
        const Task<> locked = path == lock ? journal.exclusive(engine::nextTurn)
                                           : withSharedRecordLock("a", engine::nextTurn);
        // Opening a pipe would wait for a writer for ever.
        ASSERT_TRUE(waitUntil([&] { return locked.isDone(); }));
        EXPECT_EQ(failureOf<PlatformError>([&] { locked.result(); }),
                  "Не удалось заблокировать файл " + path
                      + ": на месте файла папка или другой объект. Переименуйте или удалите его");
    }
}

TEST_F(JournalDocumentsTest, TheStartRemovesWhatInterruptedWritesLeftInEveryDataFolder) {
    // The files lie under three different roots, some in subfolders and one directly in its root,
    // so the cleanup has to look in all these places.
    const QStringList left = {
        paths->applicationSupport + "/workouts-v1/a.json.tmp",
        paths->applicationSupport + "/veltram.profile.b2.gym-machines/machines.json.3f.tmp",
        paths->applicationSupport + "/secure-store/records.db.tmp",
        paths->localData + "/reminders.json.tmp",
        paths->cache + "/news/feed.json.4242.tmp",
    };
    for (const QString& path : left) {
        platform::createPrivateFolder(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QFile::WriteOnly));
        file.write("half");
    }
    // A write another copy is making at this moment holds its file, and keeps it.
    const QString underWay = pathOf("b.json.5e.tmp");
    // The descriptor stays open during the cleanup, which is what marks the file as being written.
    const platform::native::Opened writing =
        platform::native::createTemporaryFile(underWay.toStdString());
    ASSERT_GE(writing.descriptor, 0);

    // The limit lies a second ahead, so the files made just now count as old. Age therefore does
    // not protect the file under way, and it stays because it is held.
    await(removeInterruptedWrites(QDateTime::currentDateTimeUtc().addSecs(1)));
    for (const QString& path : left)
        EXPECT_FALSE(QFile::exists(path)) << path;
    EXPECT_TRUE(QFile::exists(underWay));
    platform::native::closeFile(writing.descriptor);
}

} // namespace
} // namespace veltram::test
