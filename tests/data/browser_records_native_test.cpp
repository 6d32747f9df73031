/*
 * Exercises two storage handles, one scoped and one device-wide, against a shared in-memory fake
 * store. A scoped key gets its prefix from the record scope in force at the call, while a
 * device-wide key is stored as given. Tests fill the fake's map directly, issue changes through
 * the handles and compare the whole map afterwards. Changes queue behind one another, so a held
 * gate in the fake shows what waits and what does not. The count of personal writes is read as a
 * difference.
 */
#include "data/browser_records_native.h"

#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using Records = SyncStorage::Records;
using Listing = SyncStorage::Listing;
using Text = std::optional<QString>;

constexpr auto scoped = ProfileSecureStorage::scoped();
constexpr auto deviceWide = ProfileSecureStorage::deviceWide();

class RecordStorageTest : public testing::Test {
protected:
    /// The personal writes since the last look.
    int counted() {
        // Stores the new total and returns the old one in a single step, so a second look with no
        // writes between gives 0. Going from a total of 5 to 6 gives 1.
        const int before = std::exchange(m_writes, personalWrites().value());
        return m_writes - before;
    }

    ScopedFakeSecureStore store;

private:
    ScopedRecordScope m_scope;
    // The starting total is taken per test, since the counter may already hold writes made before
    // it.
    int m_writes = personalWrites().value();
};

TEST_F(RecordStorageTest, KeysAreFixedAtTheCallEvenWhenTheChangeWaits) {
    store->records = {{"old", "owner's"}, {"veltram.profile.guest.old", "guest's"}};
    // While the gate is closed none of the changes below can finish, so the scope can move on
    // under them.
    const Completer<> gate = store->hold();
    const Task<> ownerWrite = scoped.write("note", "owner's");
    setActiveRecordScope("guest");
    const Task<> guestWrite = scoped.write("note", "guest's");
    const Task<> guestRemoval = scoped.remove("old");
    const Task<> guestSwap = SyncStorage::replace(scoped, "note", "guest's", "synced");
    const Task<> sharedWrite = deviceWide.write("shared", "anybody's");
    // A third scope is active when the queue starts to move. A key worked out late would land
    // under "veltram.profile.locked." and break the comparison below.
    setActiveRecordScope("locked");
    gate.complete();

    for (const Task<>& change : {ownerWrite, guestWrite, guestRemoval, guestSwap, sharedWrite})
        await(change);
    // The guest's note ends as "synced" only if the swap ran after the guest's write, because it
    // expects to find "guest's". The guest's "old" is removed and the owner's record of that name
    // stays.
    EXPECT_EQ(store->records, (Records{{"note", "owner's"},
                                       {"old", "owner's"},
                                       {"shared", "anybody's"},
                                       {"veltram.profile.guest.note", "synced"}}));
}

TEST_F(RecordStorageTest, BoundWorkReadsAndWritesItsOwnRecordsAcrossAChangeOfAccount) {
    store->records = {{"count", "owner's"}, {"veltram.profile.guest.count", "1"}};
    setActiveRecordScope("guest");

    await(bindBrowserRecordScope([]() -> Task<> {
        const Text before = co_await scoped.read("count");
        // The active scope changes in the middle of the work. The later write and read must still
        // go to the guest's "1", not to the owner's record.
        setActiveRecordScope("");
        co_await scoped.write("count", *before + "+1");
        const Text after = co_await scoped.read("count");
        EXPECT_EQ(after, "1+1");
    }));

    EXPECT_EQ(store->records,
              (Records{{"count", "owner's"}, {"veltram.profile.guest.count", "1+1"}}));
}

TEST_F(RecordStorageTest, ChangesWaitForEachOtherButReadsDoNot) {
    store->records = {{"a", "old"}};
    const Completer<> gate = store->hold();
    const Task<> stalled = scoped.write("a", "new");
    // From here the fake itself holds nothing new, so the changes below can be kept back only by
    // the stalled write before them.
    store->stopHolding();
    const Task<> changes[] = {deviceWide.write("b", "new"), deviceWide.remove("a"),
                              SyncStorage::replace(scoped, "c", {}, "new")};

    EXPECT_EQ(await(scoped.read("a")), "old");
    // Gives the waiting changes a chance to run. Without it the unchanged map would prove nothing.
    drainEvents();
    EXPECT_EQ(store->records, (Records{{"a", "old"}}));

    gate.complete();
    await(stalled);
    for (const Task<>& change : changes)
        await(change);
    EXPECT_EQ(store->records, (Records{{"b", "new"}, {"c", "new"}}));
}

TEST_F(RecordStorageTest, CountsScopedChangesAndThoseOfReadingState) {
    setActiveRecordScope("guest");
    // A scoped change counts whatever its key. A device-wide one counts by how its key begins:
    // "veltram.reading.7" does, "veltram.reading" without the last part does not, and neither does
    // a key that already carries a scope's prefix.
    const struct {
        ProfileSecureStorage storage;
        QString key;
        int count;
    } cases[] = {
        {scoped, "veltram.gym.rest.v1", 1},
        {deviceWide, "veltram.gym.rest.v1", 0},
        {deviceWide, "veltram.reading.7", 1},
        {deviceWide, "veltram.video.v2.7", 1},
        {deviceWide, "veltram.news.spot.v1.7", 1},
        {deviceWide, "veltram.news.marks.7", 1},
        {deviceWide, "veltram.video.v1.7", 0},
        {deviceWide, "veltram.reading", 0},
        {deviceWide, browserRecordKey("veltram.reading.7"), 0},
    };
    for (const auto& [storage, key, count] : cases) {
        await(storage.write(key, "text"));
        EXPECT_EQ(counted(), count) << key;
        await(storage.remove(key));
        EXPECT_EQ(counted(), count) << key;
    }
}

TEST_F(RecordStorageTest, AnImportIsNotCountedButTheUsersWriteBehindItIs) {
    const Task<> imported = importingRecords([] { return scoped.write("a", "imported"); });
    // Asked for outside the import, though the import may still be unfinished, so it must not
    // inherit the import's mark.
    const Task<> own = scoped.write("b", "own");

    await(imported);
    await(own);
    EXPECT_EQ(counted(), 1);
}

TEST_F(RecordStorageTest, AFailedChangeIsNotCountedAndHoldsNobodyUp) {
    store->failWrites = store->failRemovals = true;
    EXPECT_THROW(await(scoped.write("a", "lost")), PlatformError);
    EXPECT_THROW(await(scoped.remove("a")), PlatformError);
    EXPECT_EQ(counted(), 0);

    // Removals go on failing. The write succeeding shows that the two failures before it did not
    // block the queue.
    store->failWrites = false;
    await(scoped.write("a", "kept"));
    EXPECT_EQ(await(scoped.read("a")), "kept");
}

TEST_F(RecordStorageTest, ReplacesOnlyTheExpectedRecord) {
    // An absent record and an empty one are different values: a stored "" does not match an
    // expected absence, nor the reverse. An absent "next" removes the record.
    const struct {
        Text stored, expected, next;
        bool succeeds;
    } cases[] = {
        {{}, {}, "new", true},       {"old", "old", "new", true}, {"old", "old", {}, true},
        {"old", "old", "", true},    {"old", {}, "new", false},   {{}, "old", "new", false},
        {"other", "old", {}, false}, {"", {}, "new", false},      {{}, "", "new", false},
    };
    for (const auto& [stored, expected, next, succeeds] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::tuple(stored, expected, next)));
        store->records.clear();
        if (stored)
            store->records["key"] = *stored;

        const Task<> swap = SyncStorage::replace(scoped, "key", expected, next);
        if (succeeds)
            await(swap);
        else
            EXPECT_EQ(failureOf<StateError>(swap), "Запись уже изменилась");

        EXPECT_EQ(await(scoped.read("key")), succeeds ? next : stored);
    }
    // Four of the swaps above changed the record, yet a replacement is not counted as a personal
    // write.
    EXPECT_EQ(counted(), 0);
}

TEST_F(RecordStorageTest, AnUnreadableRecordIsNotTakenForAnAbsentOne) {
    store->records = {{"key", "damaged"}};
    store->failReads = true;

    // The swap expects no record. If the failed read passed for absence, it would match and "new"
    // would overwrite the damaged text.
    EXPECT_THROW(await(SyncStorage::replace(scoped, "key", {}, "new")), PlatformError);
    EXPECT_EQ(store->records["key"], "damaged");
}

TEST_F(RecordStorageTest, MatchingSeesTheRecordsOfItsScope) {
    store->records = {{"diary", "owner's"},
                      {"veltram.profile.guest.diary", "guest's"},
                      {"veltram.profile.guest.menu", "refused"},
                      {"veltram.profile.guest2.diary", "another's"}};
    const auto diaries = [](const QString& remainder) { return remainder.endsWith("diary"); };
    const Records everybodys{{"diary", "owner's"},
                             {"veltram.profile.guest.diary", "guest's"},
                             {"veltram.profile.guest2.diary", "another's"}};

    // The owner's scope has an empty prefix, so its listing also takes in the other profiles'
    // records under their full keys.
    EXPECT_EQ(await(SyncStorage::matching(scoped, diaries)), Listing{everybodys});

    setActiveRecordScope("guest");
    EXPECT_EQ(await(SyncStorage::matching(deviceWide, diaries)), Listing{everybodys});
    const Task<Listing> guests = SyncStorage::matching(scoped, diaries);
    setActiveRecordScope("");
    // The listing keeps the scope of its call, and its keys come without the prefix. The prefix
    // ends in a dot, so "guest2" is not taken for "guest".
    EXPECT_EQ(await(guests), (Listing{{{"diary", "guest's"}}}));
}

TEST_F(RecordStorageTest, MatchingNamesTheDamagedRecordsOfItsScopeApart) {
    store->records = {{"veltram.profile.guest.diary.1", "1"},
                      {"veltram.profile.guest.diary.2", "?"},
                      {"veltram.profile.guest.diary.3", "3"},
                      {"veltram.profile.guest.menu", "?"},
                      {"veltram.profile.guest2.diary.1", "?"}};
    store->damaged = {"veltram.profile.guest.diary.2", "veltram.profile.guest.menu",
                      "veltram.profile.guest2.diary.1"};
    setActiveRecordScope("guest");
    const auto diaries = [](const QString& remainder) { return remainder.startsWith("diary."); };

    // The damaged "menu" is not reported because the filter turns its key down, and the one of
    // "guest2" lies outside the scope.
    EXPECT_EQ(await(SyncStorage::matching(scoped, diaries)),
              (Listing{{{"diary.1", "1"}, {"diary.3", "3"}}, {"diary.2"}}));
}

} // namespace
} // namespace veltram::test
