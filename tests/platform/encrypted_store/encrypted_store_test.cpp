/*
 * Tests the encrypted store through its own calls while its surroundings are changed behind its
 * back: the key store, the files in its folder, and single rows through a second SQLite
 * connection. The fixture's FakeKeyStore outlives each reopened store, so keys are found again
 * unless a test takes them away. Most tests write, close or reopen, cause one kind of damage, and
 * compare the error code and what is left on disk. Some repeat the calls through a messenger
 * channel, which must give the same results as the store itself.
 */
#include "platform/encrypted_store/encrypted_store.h"

#include "engine/channels/messenger_pair.h"
#include "engine/runtime/async.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/sqlite.h"
#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace veltram::platform {
namespace {

using test::await;
using test::failureOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;

// Keeps keys in memory and can be told to refuse, or to accept a key and lose it.
class FakeKeyStore : public KeyStore {
public:
    Task<QByteArray> read(QUuid id) override {
        // The flags and keys are looked at one turn later, not during the call. A test can
        // therefore reopen the store, change them, and have the change count as long as nothing
        // was awaited in between.
        co_await engine::nextTurn();
        // A key that is missing and a key store that does not answer give the same fault, so the
        // store cannot tell them apart by it.
        if (!answers || !keys.contains(id))
            throw storeError(StoreFault::keyUnavailable);
        co_return keys.value(id);
    }

    Task<> write(QUuid id, QByteArray key) override {
        co_await engine::nextTurn();
        if (!answers)
            throw storeError(StoreFault::keyUnavailable);
        if (!forgets)
            keys.insert(id, key);
    }

    QMap<QUuid, QByteArray> keys;
    bool answers = true;
    // When set, write reports success but saves nothing, so a later read of that id fails.
    bool forgets = false;
};

// Returns the code of the PlatformError that the task fails with, or a text that matches no code
// when it succeeds. Other exceptions pass through and fail the test.
template <typename T>
QString errorCodeOf(const Task<T>& task) {
    try {
        await(task);
    } catch (const PlatformError& error) {
        return error.code();
    }
    return "(no failure)";
}

class EncryptedStoreTest : public testing::Test {
protected:
    // Running the remaining events after the store is gone lets its unfinished work end before a
    // test reads or replaces the files.
    void close() {
        store.reset();
        test::drainEvents();
    }

    void reopen() {
        close();
        store.emplace(folder, systemKeys);
    }

    QFileInfoList files(const QString& pattern) const {
        return QDir(folder).entryInfoList({pattern}, QDir::Files);
    }

    // The order of these members matters: each path is built from the one above it, and the store,
    // declared last, is destroyed first, before the temporary folder is removed.
    QTemporaryDir root;
    QString folder = root.filePath("данные/store");
    QString path = folder + "/records.db";
    std::shared_ptr<FakeKeyStore> systemKeys = std::make_shared<FakeKeyStore>();
    std::optional<EncryptedStore> store{std::in_place, folder, systemKeys};
};

TEST_F(EncryptedStoreTest, RecordsSurviveAReopenExactly) {
    // Each record covers a way to lose text: an empty name or value, quotes that would end an SQL
    // string, zero characters inside a name and a value, a leading U+FEFF that a decoder could
    // drop as a byte order mark, and a value of 2 MB in UTF-8.
    const SecureStore::Records records = {
        {"", "empty name"},
        {"empty value", ""},
        {"'; DROP TABLE records; --", "Жим 💪"},
        {QString("nul") + QChar(0) + "inside", QString(QChar(0xfeff)) + QChar(0) + "tail"},
        {"large", QString(1'000'000, u'ж')},
    };
    for (const auto& [key, value] : records) {
        await(store->write(key, "replaced"));
        await(store->write(key, value));
    }
    await(store->write("removed", "1"));
    await(store->remove("removed"));
    await(store->remove("never written"));

    reopen();
    // Compared inside EXPECT_TRUE, so a failure does not print the million characters.
    EXPECT_TRUE(await(store->list("")) == SecureStore::Listing{records});
    EXPECT_EQ(await(store->read("empty value")), "");
    // The name "nul\0inside" was written, so a hit here would mean that names are cut at the zero
    // character.
    EXPECT_EQ(await(store->read("nul")), std::nullopt);
}

TEST_F(EncryptedStoreTest, NullTextIsTheEmptyOneDirectlyAsThroughTheChannel) {
    // A null QString must act as an empty one. Passed on as an SQL NULL it would match no row, so
    // neither the listing nor the record with the empty name would come back.
    await(store->write("a", "1"));
    await(store->write("veltram.profile.guest.b", "2"));
    await(store->write(QString(), "empty name"));
    const SecureStore::Records all = {
        {"", "empty name"}, {"a", "1"}, {"veltram.profile.guest.b", "2"}};

    engine::MessengerPair ends;
    serveSecureStore(*ends.host, *store);
    ChannelSecureStore channel(*ends.app);
    for (SecureStore* listed : std::initializer_list<SecureStore*>{&*store, &channel}) {
        EXPECT_EQ(await(listed->list(QString())).records, all);
        EXPECT_EQ(await(listed->list("")).records, all);
    }
    EXPECT_EQ(await(store->read("")), "empty name");
}

TEST_F(EncryptedStoreTest, PrefixIsLiteral) {
    // In a LIKE pattern "%" and "_" would be wildcards and "A%b" would match "a%" as well. "a&"
    // comes right after the prefix in byte order, 0x26 after 0x25, so it shows whether a range
    // search stops in time.
    for (const char* key : {"a", "a%", "a%b", "a%💪", "A%b", "a&", "axb"})
        await(store->write(key, "1"));
    EXPECT_THAT(await(store->list("a%")).records, ElementsAre(Key("a%"), Key("a%b"), Key("a%💪")));
    EXPECT_THAT(await(store->list("a_")).records, IsEmpty());
}

TEST_F(EncryptedStoreTest, OperationsKeepTheirOrderWhileOpeningAndAfter) {
    // In the first round the calls arrive before the store has opened, in the second they meet an
    // open one. Each read must see the write just before it: the read after write 7 gives "7", not
    // the final "19".
    for (const char* state : {"opening", "open"}) {
        std::vector<Task<std::optional<QString>>> reads;
        for (int index = 0; index < 20; ++index) {
            spawn(store->write("counter", QString::number(index)));
            reads.push_back(store->read("counter"));
        }
        for (int index = 0; index < 20; ++index)
            EXPECT_EQ(await(reads[index]), QString::number(index)) << state;
    }
}

TEST_F(EncryptedStoreTest, ReadOfAnIdleStoreIsAnsweredAtOnceAndOneBehindAChangeWaitsForIt) {
    await(store->write("a", "1"));
    const Task<std::optional<QString>> idle = store->read("a");
    // No events have run since the call, so the answer must have been there when read returned.
    ASSERT_TRUE(idle.isDone());
    EXPECT_EQ(idle.result(), "1");

    const Task<> change = store->write("a", "2");
    const Task<std::optional<QString>> behind = store->read("a");
    // The write of "2" is still under way; answering at once would give the old "1".
    EXPECT_FALSE(behind.isDone());
    EXPECT_EQ(await(behind), "2");
    await(change);
}

TEST_F(EncryptedStoreTest, LongRecordIsOpenedOnTheWorkerInTheOrderOfTheCalls) {
    // Sealed in more than 64 KB, as the journals' documents are.
    const auto longText = [](int version) {
        // 50,000 letters of two bytes each make 100,000 bytes in UTF-8, above 65,536. The version
        // at the end tells the texts apart, and the leading U+FEFF must survive too.
        return QString(QChar(0xfeff)) + QString(50'000, u'ж') + QString::number(version);
    };
    await(store->write("long", longText(0)));
    await(store->write("short", "1"));

    // This read is called before the change and must give version 0, although it is awaited after
    // the change was queued. The one called behind the change must give version 1.
    const Task<std::optional<QString>> idle = store->read("long");
    EXPECT_FALSE(idle.isDone());
    const Task<> change = store->write("long", longText(1));
    const Task<std::optional<QString>> behind = store->read("long");
    const Task<std::optional<QString>> beside = store->read("short");
    EXPECT_EQ(await(idle), longText(0));
    EXPECT_EQ(await(behind), longText(1));
    EXPECT_EQ(await(beside), "1");
    await(change);

    const Task<> removal = store->remove("long");
    const Task<std::optional<QString>> gone = store->read("long");
    EXPECT_EQ(await(gone), std::nullopt);
    await(removal);

    engine::MessengerPair ends;
    serveSecureStore(*ends.host, *store);
    ChannelSecureStore channel(*ends.app);
    // The channel has to keep the order of calls as well: the read is sent before the write is
    // known to be finished.
    const Task<> overChannel = channel.write("long", longText(2));
    const Task<std::optional<QString>> afterIt = channel.read("long");
    EXPECT_EQ(await(afterIt), longText(2));
    await(overChannel);
    EXPECT_EQ(await(channel.read("long")), longText(2));
}

TEST_F(EncryptedStoreTest, DamagedRecordOfAnyLengthFailsItsReadWithItsMessage) {
    const QString longText = QString(50'000, u'ж');
    for (const char* key : {"short", "long"})
        await(store->write(key, key == QString("long") ? longText : "1"));
    Sqlite raw(path);
    // Every sealed value loses its last byte. The short record and the long one are both damaged
    // because they are opened in different ways, the long one on the worker.
    raw.run("UPDATE records SET sealed = substr(sealed, 1, length(sealed) - 1)");

    engine::MessengerPair ends;
    serveSecureStore(*ends.host, *store);
    ChannelSecureStore channel(*ends.app);
    // The code and the message must be the same whether the error comes from the store directly or
    // has crossed the channel.
    for (SecureStore* reader : std::initializer_list<SecureStore*>{&*store, &channel}) {
        for (const char* key : {"short", "long"}) {
            try {
                await(reader->read(key));
                ADD_FAILURE() << key << ": no failure";
            } catch (const PlatformError& error) {
                EXPECT_EQ(error.code(), "record_damaged") << key;
                EXPECT_EQ(error.message(), "Запись в защищённом хранилище повреждена") << key;
            }
        }
    }
    // Damage does not block a name: writing it again replaces the broken value.
    await(store->write("long", longText));
    EXPECT_EQ(await(channel.read("long")), longText);
}

TEST_F(EncryptedStoreTest, ClosingFinishesAcceptedWritesAndFailsThoseStillWaitingForTheKey) {
    // Awaiting this write makes sure that the key is there, so the ten that follow are accepted
    // and not left waiting for it.
    await(store->write("first", "1"));
    for (int index = 0; index < 10; ++index)
        spawn(store->write("last", QString::number(index)));
    // Replaces the store with no events run in between, so the ten writes must be finished by the
    // closing itself.
    store.emplace(folder, systemKeys);
    EXPECT_EQ(await(store->read("last")), "9");

    reopen();
    // The reopened store cannot have its key yet, as the key store answers a turn later. The write
    // must fail when the store goes away, rather than stay pending for good.
    const Task<> early = store->write("last", "lost");
    store.reset();
    EXPECT_THROW(await(early), PlatformError);
}

TEST_F(EncryptedStoreTest, FilesArePrivateAndHoldNeitherValuesNorTheKey) {
    const QString secret = "session-token-0123456789";
    await(store->write("token", secret));
    // The newest write is still in the log, so the loop below proves little unless that file is
    // among those it checks.
    ASSERT_EQ(files("*-wal").size(), 1);
    for (const QFileInfo& file : files("*")) {
        SCOPED_TRACE(file.fileName());
        const QByteArray content = *readFile(file.filePath());
        EXPECT_FALSE(content.contains(secret.toUtf8()));
        EXPECT_FALSE(content.contains(systemKeys->keys.first()));
        EXPECT_FALSE(file.permissions().testAnyFlags(QFile::ReadGroup | QFile::ReadOther));
    }
}

TEST_F(EncryptedStoreTest, LockedKeyStoreFailsUntilItAnswersAgain) {
    await(store->write("a", "1"));
    reopen();
    systemKeys->answers = false;
    EXPECT_EQ(errorCodeOf(store->read("a")), "key_unavailable");
    EXPECT_EQ(errorCodeOf(store->write("a", "2")), "key_unavailable");
    // This store's key is held by the key store, so a lock there must not lead to a key file being
    // made.
    EXPECT_THAT(files("*.key"), IsEmpty());
    systemKeys->answers = true;
    // The same store object recovers without being reopened, so a failed attempt to get the key is
    // not remembered.
    EXPECT_EQ(await(store->read("a")), "1");
}

TEST_F(EncryptedStoreTest, LostOrWrongKeyIsNeverReplaced) {
    await(store->write("a", "1"));
    reopen();
    // Empties the key store but keeps the key here, to be put back at the end.
    const auto original = std::exchange(systemKeys->keys, {});
    EXPECT_EQ(errorCodeOf(store->write("a", "2")), "key_unavailable");
    EXPECT_THAT(systemKeys->keys, IsEmpty());
    // The first size holds wrong bytes in a full-length key, 31 is one byte short and 0 is empty;
    // all must be reported as a wrong key and none may be used.
    for (const int size : {32, 31, 0}) {
        systemKeys->keys[original.firstKey()] = QByteArray(size, 'k');
        EXPECT_EQ(errorCodeOf(store->write("a", "2")), "wrong_key") << size;
    }
    systemKeys->keys = original;
    // The old value shows that none of the refused writes got through and that the files still fit
    // the original key.
    EXPECT_EQ(await(store->read("a")), "1");
}

TEST_F(EncryptedStoreTest, KeyFileServesWhenNoKeyStoreAnswersAndStaysInUse) {
    // Set before anything is awaited, so the new store finds no key store and puts its key into a
    // file.
    systemKeys->answers = false;
    await(store->write("a", "1"));
    ASSERT_EQ(files("*.key").size(), 1);
    const QFileInfo keyFile = files("*.key").first();
    EXPECT_FALSE(keyFile.permissions().testAnyFlags(QFile::ReadGroup | QFile::ReadOther));

    systemKeys->answers = true;
    reopen();
    ASSERT_TRUE(QFile::rename(keyFile.filePath(), root.filePath("away")));
    // The key store answers by now, but this store's key was placed in a file. The error must name
    // the missing file, and no other key may be made in its place.
    EXPECT_EQ(errorCodeOf(store->read("a")), "key_file_missing");
    ASSERT_TRUE(QFile::rename(root.filePath("away"), keyFile.filePath()));
    EXPECT_EQ(await(store->read("a")), "1");
}

TEST_F(EncryptedStoreTest, KeyStoreThatForgetsIsNotTrusted) {
    // The key store claims to have saved the key. The value can be read after the reopening only
    // if the store did not rely on that claim.
    systemKeys->forgets = true;
    await(store->write("a", "1"));
    reopen();
    EXPECT_EQ(await(store->read("a")), "1");
}

TEST_F(EncryptedStoreTest, MovedStoreStillOpensAfterANewOneTookItsPlace) {
    await(store->write("a", "old"));
    reopen();
    // The folder is moved before the reopened store has run, so the next write finds nothing at
    // the old path and founds a new store there.
    ASSERT_TRUE(QDir().rename(folder, root.filePath("moved")));
    await(store->write("a", "new"));
    // Both stores share one key store, where each key has an id of its own. If the new key had
    // replaced the old one, this read would fail.
    EncryptedStore moved(root.filePath("moved"), systemKeys);
    EXPECT_EQ(await(moved.read("a")), "old");
}

TEST_F(EncryptedStoreTest, DamagedFileIsReportedAndLeftAsItIs) {
    await(store->write("a", "1"));
    // Its last pages hold nothing but this value, whose last byte only the file's size misses.
    await(store->write("z", QString(10'000, 'z')));
    // Taken while the store is open, so the newest changes may still be in the log; the copy taken
    // after close stands without one.
    const QByteArray openWithLog = *readFile(path);
    const QByteArray log = *readFile(path + "-wal");
    close();
    const QByteArray intact = *readFile(path);
    const qsizetype pageSize = Sqlite(path).run("PRAGMA page_size")[0][0].toLongLong();
    // The count of free bytes in the header of the key's page: only a full check reads it.
    QByteArray miscounted = intact;
    // The first page takes the bytes 0 to pageSize - 1, so this is byte 7 of the second page: with
    // pages of 4096 bytes, position 4103.
    miscounted[pageSize + 7] = 5;
    Sqlite foreign;
    foreign.run("CREATE TABLE other(x)");
    // A case without `log` has no log file put beside the database. The zeroed one keeps the first
    // 8192 bytes, two pages of 4096, and the full file size, so neither the header nor the length
    // gives the damage away.
    const struct {
        const char* name;
        QByteArray content;
        std::optional<QByteArray> log;
    } cases[] = {
        {"empty", {}},
        {"one byte", intact.left(1)},
        {"not a database", QByteArray(8192, 'x')},
        {"cut short", intact.left(5000)},
        {"a byte short", intact.chopped(1)},
        {"a byte short beside its log", openWithLog.chopped(1), log},
        {"free bytes miscounted", miscounted},
        {"free bytes miscounted beside a log", miscounted, log},
        {"record pages zeroed", intact.left(8192).leftJustified(intact.size(), '\0')},
        {"another program's database", foreign.serialize()},
    };
    for (const auto& [name, content, log] : cases) {
        SCOPED_TRACE(name);
        writeFileAtomically(path, content);
        if (log)
            writeFileAtomically(path + "-wal", *log);
        reopen();
        EXPECT_EQ(errorCodeOf(store->read("a")), "store_damaged");
        EXPECT_EQ(errorCodeOf(store->write("a", "2")), "store_damaged");
        close();
        // The damaged file must stay byte for byte as it was: neither repaired nor replaced by a
        // new store.
        EXPECT_TRUE(readFile(path) == content);
        // An empty log is no change: SQLite leaves one behind whenever it reads.
        EXPECT_TRUE(readFile(path + "-wal").value_or("") == log.value_or(""));
        // A log left here would be read together with the next case's database.
        QFile::remove(path + "-wal");
    }
    // With the intact file back the old value is readable, so the failed attempts did not harm the
    // key either.
    writeFileAtomically(path, intact);
    reopen();
    EXPECT_EQ(await(store->read("a")), "1");
}

TEST_F(EncryptedStoreTest, DamagedKeyRecordIsNotTakenForAWrongKey) {
    await(store->write("a", "1"));
    close();
    const QByteArray intact = *readFile(path);
    // Each damage is done to a fresh copy of the intact file. The last two show that exactly one
    // row is expected: two are as wrong as none.
    const std::pair<const char*, const char*> damages[] = {
        {"proof changed", "UPDATE master_key SET proof = randomblob(length(proof))"},
        {"proof cut", "UPDATE master_key SET proof = substr(proof, 2)"},
        {"place unknown", "UPDATE master_key SET place = x'00'"},
        {"id cut", "UPDATE master_key SET id = substr(id, 2)"},
        {"second row", "INSERT INTO master_key SELECT * FROM master_key"},
        {"no row", "DELETE FROM master_key"},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // The connection is a temporary and closes at the end of this statement, before the store
        // opens the file.
        Sqlite(path).run(damage);
        reopen();
        EXPECT_EQ(failureOf<PlatformError>(store->read("a")),
                  "Сведения о ключе защищённого хранилища повреждены");
        close();
        writeFileAtomically(path, intact);
    }

    const QByteArray key = systemKeys->keys.first();
    // The key record is intact here and the key has the right length but wrong bytes, so the other
    // message must appear.
    systemKeys->keys.first() = QByteArray(key.size(), 'k');
    reopen();
    EXPECT_EQ(failureOf<PlatformError>(store->read("a")),
              "Ключ не подходит к защищённому хранилищу");
    systemKeys->keys.first() = key;
    reopen();
    EXPECT_EQ(await(store->read("a")), "1");
}

TEST_F(EncryptedStoreTest, LogWithoutItsDatabaseIsNotTakenForAFreshInstallation) {
    createPrivateFolder(folder);
    // Placed before anything is awaited, so the store meets a log with no database beside it.
    // Creating a new database would give up the changes in that log.
    writeFileAtomically(path + "-wal", "latest changes");
    EXPECT_EQ(errorCodeOf(store->read("a")), "store_damaged");
    EXPECT_EQ(readFile(path + "-wal"), "latest changes");
}

TEST_F(EncryptedStoreTest, StoreOfANewerVersionIsNotUsed) {
    await(store->write("a", "1"));
    reopen();
    // Raises the version kept in the file itself; the store must refuse to write instead of
    // treating the contents as its own format.
    Sqlite(path).run("PRAGMA user_version = 2");
    EXPECT_EQ(errorCodeOf(store->write("a", "2")), "store_newer");
}

TEST_F(EncryptedStoreTest, TamperedRecordsFailAloneAndCanBeRewritten) {
    for (const char* key : {"day.1", "day.2", "day.3", "day.4", "night"})
        await(store->write(key, key));
    Sqlite raw(path);
    raw.run("UPDATE records SET sealed = x'00' WHERE name = ?", {"day.2"});
    // "day.4" gets the sealed bytes of "day.1", which are intact in themselves. They must still be
    // refused, or records could be swapped unnoticed.
    raw.run(
        "UPDATE records SET sealed = (SELECT sealed FROM records WHERE name = ?) WHERE name = ?",
        {"day.1", "day.4"});

    EXPECT_EQ(errorCodeOf(store->read("day.2")), "record_damaged");
    EXPECT_EQ(errorCodeOf(store->read("day.4")), "record_damaged");
    // A listing does not fail because of single records: it returns the readable ones and names
    // the others. "night" lies outside the prefix and appears in neither.
    const SecureStore::Listing days = await(store->list("day."));
    EXPECT_EQ(days.records, (SecureStore::Records{{"day.1", "day.1"}, {"day.3", "day.3"}}));
    EXPECT_THAT(days.damaged, ElementsAre("day.2", "day.4"));
    await(store->write("day.4", "new"));
    EXPECT_EQ(await(store->read("day.4")), "new");
    EXPECT_THAT(await(store->list("day.")).damaged, ElementsAre("day.2"));
}

TEST_F(EncryptedStoreTest, ARenameMovesTheSealedBytesAsTheyAre) {
    for (const char* key : {"day.1", "day.2"})
        await(store->write(key, key));
    Sqlite raw(path);
    // Two bytes that cannot be opened: if a rename opened and sealed the value again, it would
    // fail here or change them.
    raw.run("UPDATE records SET sealed = x'0102' WHERE name = ?", {"day.2"});
    const auto sealedOf = [&](const char* key) {
        return raw.run("SELECT sealed FROM records WHERE name = ?", {key}).value(0).value(0);
    };

    await(store->rename("day.2", "aside.2"));
    EXPECT_EQ(sealedOf("aside.2"), QByteArray("\x01\x02"));
    EXPECT_EQ(await(store->read("day.2")), std::nullopt);
    EXPECT_EQ(errorCodeOf(store->read("aside.2")), "record_damaged");
    // A readable record moves too, and a missing one is no failure.
    await(store->rename("day.1", "aside.1"));
    await(store->rename("day.9", "aside.9"));
    EXPECT_EQ(await(store->list("day.")), SecureStore::Listing{});
    // A taken name is refused and nothing moves.
    await(store->write("day.3", "3"));
    // "aside.1" exists since the rename above, so this one would overwrite it.
    EXPECT_THROW(await(store->rename("day.3", "aside.1")), PlatformError);
    EXPECT_EQ(await(store->read("day.3")), "3");
}

TEST_F(EncryptedStoreTest, ListingThroughTheChannelNamesTamperedRecordsAtAnyLength) {
    // A long listing is opened in shares on several threads, a short one on the store's alone.
    for (const int count : {5, 300}) {
        const QString prefix = QString("n%1.").arg(count);
        SecureStore::Records written;
        for (int index = 0; index < count; ++index) {
            // Counting from 1000 gives every name four digits, so the order of the text is the
            // order of the numbers: 1000 to 1299 for 300 records.
            const QString key = prefix + QString::number(1000 + index);
            written[key] = QString(1000, QChar(u'а' + index % 32)) + key;
            await(store->write(key, written[key]));
        }
        // The first, a middle and the last record: 1000, 1002 and 1004 of five, or 1000, 1150 and
        // 1299 of 300. They are listed in name order, which the comparison with `damaged` relies
        // on.
        const QStringList tampered = {prefix + "1000", prefix + QString::number(1000 + count / 2),
                                      prefix + QString::number(999 + count)};
        Sqlite raw(path);
        raw.run("UPDATE records SET sealed = x'00' WHERE name = ?", {tampered[0].toUtf8()});
        // The middle record receives the sealed bytes of 1001, which itself stays readable.
        raw.run("UPDATE records SET sealed = (SELECT sealed FROM records WHERE name = ?) "
                "WHERE name = ?",
                {(prefix + "1001").toUtf8(), tampered[1].toUtf8()});
        raw.run("UPDATE records SET sealed = substr(sealed, 1, length(sealed) - 1) WHERE name = ?",
                {tampered[2].toUtf8()});
        for (const QString& key : tampered)
            written.erase(key);

        engine::MessengerPair ends;
        serveSecureStore(*ends.host, *store);
        ChannelSecureStore channel(*ends.app);
        const SecureStore::Listing listing = await(channel.list(prefix));
        EXPECT_EQ(listing.records, written) << count;
        EXPECT_EQ(listing.damaged, tampered) << count;
        EXPECT_EQ(listing, await(store->list(prefix))) << count;
    }
}

TEST_F(EncryptedStoreTest, EqualValuesAreSealedDifferently) {
    const auto sealedAfterWrite = [&] {
        await(store->write("a", "same"));
        return Sqlite(path).run("SELECT sealed FROM records").value(0).value(0);
    };
    // Both calls write the same value under the same name, so equal bytes would let a reader of
    // the file see that a value did not change.
    EXPECT_NE(sealedAfterWrite(), sealedAfterWrite());
}

TEST_F(EncryptedStoreTest, WriteThatDoesNotFitLeavesThePreviousValue) {
    await(store->write("a", "previous"));
    {
        rlimit usual{};
        getrlimit(RLIMIT_FSIZE, &usual);
        // Files may now grow to 1,000,000 bytes, while the value below needs at least twice that.
        // The hard limit stays as it was, since a lowered one could not be raised again.
        const rlimit tight{1'000'000, usual.rlim_max};
        // Passing the limit raises this signal, which ends the process by default. When it is
        // ignored, the write call fails with an error that the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        // The limit holds for the whole process, so it is lifted at the end of the block, however
        // the block is left.
        const QScopeGuard restore([&] { setrlimit(RLIMIT_FSIZE, &usual); });
        EXPECT_THROW(await(store->write("a", QString(2'000'000, 'x'))), PlatformError);
    }
    EXPECT_EQ(await(store->read("a")), "previous");
    // After the failed write the store must go on working, and the reopening shows that both
    // values really reached the disk.
    await(store->write("b", "next"));
    reopen();
    EXPECT_EQ(await(store->list("")).records,
              (SecureStore::Records{{"a", "previous"}, {"b", "next"}}));
}

} // namespace
} // namespace veltram::platform
