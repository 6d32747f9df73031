/*
 * Drives a workspace against a fake secure store and a fake backend, and checks which record scope
 * is active after each step. Stored records decide the scope during prepare; after that a change
 * of account arrives through select, and choose settles whether a new account becomes the owner or
 * stays separate. The scope ends as "locked", "guest", the empty string or a profile hash. The
 * active scope lies outside the workspace object, so the fixture guards it for each test.
 */
#include "workspace/personal_workspace.h"

#include "backend/service_origin.h"
#include "data/browser_records.h"
#include "data/identifiers.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// Tests write raw text under these keys, so they must match the ones the workspace reads. The
// owner record is a bare hash, the separate record a JSON array of hashes, and the last record the
// object built by lastRecord.
constexpr auto ownerKey = "veltram.sync.native.owner.v1";
constexpr auto separateKey = "veltram.sync.native.separate.v1";
constexpr auto lastKey = "veltram.sync.native.last.v1";
constexpr auto sessionKey = "veltram_reader_session";

// An account signed in as "anna" has the id "id-anna", which is also what the tests hand to
// choose. The service origin is part of the hash.
QString profileOf(const QString& login) {
    return readerHash(serviceOrigin(), "id-" + login);
}

// Holds the contentKey of the token, not the token itself. Field order and the lack of spaces
// matter, because one test compares the stored text exactly.
QString lastRecord(const QString& token, const QString& profile) {
    return R"({"token":")" + contentKey(token) + R"(","profile":")" + profile + R"("})";
}

class PersonalWorkspaceTest : public testing::Test {
protected:
    // The logout answer is set up ahead for signOut. The listener is added after preparing, so
    // notified counts later changes only.
    void prepare() {
        backend.transport.answer("logout", Json::object());
        await(workspace.prepare());
        workspace.addListener(&owner, [this] { ++notified; });
    }

    // The workspace follows the backend only when select is called; signing in on the backend
    // alone leaves it on the previous account.
    void signIn(const QString& login) {
        backend.signIn(login);
        workspace.select(backend);
    }

    void signOut() {
        await(backend.initialize());
        await(backend.logout());
        workspace.select(backend);
    }

    // No test expects "unset", so a matching scope was set by the workspace and is not left from
    // the start.
    ScopedRecordScope scope{"unset"};
    ScopedFakeSecureStore store;
    FakeBackend backend;
    PersonalWorkspace workspace;
    QObject owner;
    int notified = 0;
};

// Pins the hash format. If the array were written differently, stored owner and separate hashes
// would no longer match their accounts.
TEST(ReaderHash, IsTheDigestOfTheCompactArrayOfOriginAndAccount) {
    EXPECT_EQ(readerHash("https://example.org/v", "abc"),
              "aa3075a45f5ad50ca572b94f7c43916a4437a819eb180a95effeb7ea349ade08");
}

TEST_F(PersonalWorkspaceTest, PreparingSettlesTheScopeFromTheStoredRecords) {
    const QString anna = profileOf("anna");
    const QString boris = profileOf("boris");
    struct Case {
        const char* what;
        std::map<QString, QString> records;
        bool locked;
        QString scope;
        bool isolated;
    };
    // A malformed owner or separate list locks, while a malformed last record only falls back to
    // "guest". A remembered profile counts only if its token matches the session: with anna as
    // owner and session "abc", a record for "abc" and boris gives boris's hash, one for "abc" and
    // anna gives the empty scope, and one for "xyz" gives "guest".
    const Case cases[] = {
        {"a new device", {}, false, "", false},
        {"an owner in capitals", {{ownerKey, anna.toUpper()}}, true, "locked", true},
        {"an owner of 63 characters", {{ownerKey, anna.left(63)}}, true, "locked", true},
        {"an owner, nobody signed in", {{ownerKey, anna}}, false, "guest", true},
        {"an empty separate list", {{separateKey, "[]"}}, false, "", false},
        {"a separate object", {{separateKey, "{}"}}, true, "locked", true},
        {"a separate list with no hash", {{separateKey, R"(["abc"])"}}, true, "locked", true},
        {"a separate list with a number", {{separateKey, "[1]"}}, true, "locked", true},
        {"a separate list that is no JSON", {{separateKey, "[\"" + anna}}, true, "locked", true},
        {"an owner and a bad separate list, which is not read",
         {{ownerKey, anna}, {separateKey, "{}"}},
         false,
         "guest",
         true},
        {"a session whose remembered profile is neither separate nor allowed by an owner",
         {{sessionKey, "abc"}, {lastKey, lastRecord("abc", anna)}},
         false,
         "guest",
         false},
        {"a session remembered for another account than the owner",
         {{sessionKey, "abc"}, {ownerKey, anna}, {lastKey, lastRecord("abc", boris)}},
         false,
         boris,
         true},
        {"a session remembered as the owner's",
         {{sessionKey, "abc"}, {ownerKey, anna}, {lastKey, lastRecord("abc", anna)}},
         false,
         "",
         true},
        {"a session remembered for a separate account",
         {{sessionKey, "abc"},
          {separateKey, "[\"" + boris + "\"]"},
          {lastKey, lastRecord("abc", boris)}},
         false,
         boris,
         true},
        {"a remembered profile of another session",
         {{sessionKey, "abc"}, {ownerKey, anna}, {lastKey, lastRecord("xyz", boris)}},
         false,
         "guest",
         true},
        {"a remembered profile that is no JSON",
         {{sessionKey, "abc"}, {ownerKey, anna}, {lastKey, "{"}},
         false,
         "guest",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so records of the previous case must go before a new
        // workspace reads it.
        store->records.clear();
        for (const auto& [key, value] : c.records)
            store->records[key] = value;
        PersonalWorkspace fresh;
        await(fresh.prepare());
        EXPECT_EQ(fresh.locked(), c.locked);
        EXPECT_EQ(activeRecordScope(), c.scope);
        EXPECT_EQ(fresh.isolated(), c.isolated);
        // A locked workspace counts as prepared too.
        EXPECT_TRUE(fresh.prepared());
    }
}

TEST_F(PersonalWorkspaceTest, AStoreThatCannotBeReadLocksAndIsLeftAlone) {
    store->records[ownerKey] = "not a hash";
    store->failReads = true;
    prepare();
    EXPECT_TRUE(workspace.locked());
    EXPECT_TRUE(workspace.failure() && !workspace.failure()->isEmpty());
    EXPECT_EQ(activeRecordScope(), "locked");
    // Signing in while locked neither moves the scope nor offers a choice, and choose is refused,
    // so the unread owner record is not overwritten.
    signIn("anna");
    EXPECT_EQ(activeRecordScope(), "locked");
    EXPECT_EQ(workspace.pending(), std::nullopt);
    EXPECT_EQ(failureOf<StateError>(workspace.choose(backend, "id-anna", true)),
              "Не удалось открыть профиль");
    EXPECT_EQ(store->records[ownerKey], "not a hash");
    EXPECT_FALSE(store->records.contains(lastKey));
}

TEST_F(PersonalWorkspaceTest, AStoreThatNeverAnswersLocksAfterTheLimit) {
    const auto silent = store->hold();
    // A short limit keeps the test quick. Running out of time locks just as a failed read does,
    // with its own message.
    PersonalWorkspace slow(std::chrono::milliseconds(50));
    await(slow.prepare());
    EXPECT_TRUE(slow.locked());
    EXPECT_EQ(slow.failure(), "Время ожидания истекло");
    EXPECT_EQ(activeRecordScope(), "locked");
}

TEST_F(PersonalWorkspaceTest, TryingAgainOpensTheWorkspaceOnceTheStoreReads) {
    store->failReads = true;
    prepare();
    store->failReads = false;
    await(workspace.retryOpening());
    EXPECT_FALSE(workspace.locked());
    EXPECT_EQ(activeRecordScope(), "");
    EXPECT_EQ(notified, 1);
    await(workspace.retryOpening());
    EXPECT_EQ(notified, 1) << "only while locked";
}

TEST_F(PersonalWorkspaceTest, ClaimingMakesTheAccountTheOwner) {
    prepare();
    signIn("anna");
    const QString anna = profileOf("anna");
    EXPECT_EQ(workspace.pending(), anna);
    EXPECT_EQ(activeRecordScope(), anna) << "already apart while it chooses";
    EXPECT_FALSE(workspace.isolated());
    // Lets queued work run first, so a missing record means it was not written, rather than not
    // written yet.
    drainEvents();
    EXPECT_FALSE(store->records.contains(lastKey)) << "not before the choice";

    await(workspace.choose(backend, "id-anna", true));
    EXPECT_EQ(store->records[ownerKey], anna);
    EXPECT_EQ(workspace.pending(), std::nullopt);
    // The owner works in the empty scope, so the scope moves from anna's hash to "" on claiming.
    EXPECT_EQ(activeRecordScope(), "");
    EXPECT_TRUE(workspace.isolated());
    EXPECT_EQ(notified, 1);
    // The last record is checked only after pending events have run, as its write need not be
    // finished when choose is.
    drainEvents();
    EXPECT_EQ(store->records[lastKey], lastRecord("token-anna", anna));

    signOut();
    // With an owner on record, signing out leads to "guest" and not to the owner's empty scope.
    EXPECT_EQ(activeRecordScope(), "guest");
    signIn("boris");
    EXPECT_EQ(activeRecordScope(), profileOf("boris"));
    EXPECT_EQ(workspace.pending(), std::nullopt) << "once there is an owner nobody chooses";
}

TEST_F(PersonalWorkspaceTest, StartingSeparatelyKeepsTheAccountApart) {
    prepare();
    signIn("anna");
    const QString anna = profileOf("anna");
    await(workspace.choose(backend, "id-anna", false));
    EXPECT_EQ(store->records[separateKey], "[\"" + anna + "\"]");
    EXPECT_EQ(activeRecordScope(), anna);
    EXPECT_TRUE(workspace.isolated());
    EXPECT_EQ(notified, 1);

    // Asking to claim after having chosen separately completes without failing, yet changes
    // nothing.
    await(workspace.choose(backend, "id-anna", true));
    EXPECT_EQ(notified, 1) << "an account that has chosen is not asked again";
    EXPECT_FALSE(store->records.contains(ownerKey));

    signOut();
    // Without an owner, signing out returns to the empty scope, even though a separate account
    // exists.
    EXPECT_EQ(activeRecordScope(), "");
    signIn("boris");
    await(workspace.choose(backend, "id-boris", false));
    EXPECT_EQ(store->records[separateKey], "[\"" + anna + "\",\"" + profileOf("boris") + "\"]");
}

TEST_F(PersonalWorkspaceTest, AChoiceIsRefusedForAnyOtherAccountThanThePendingOne) {
    prepare();
    signIn("anna");
    EXPECT_EQ(failureOf<StateError>(workspace.choose(backend, "id-boris", true)),
              "Не удалось открыть профиль");
    // The backend is now on boris while the workspace still has anna pending, so bind reports a
    // changed profile.
    backend.signIn("boris"); // before the workspace has heard of it
    EXPECT_EQ(failureOf<StateError>(workspace.bind(backend, "id-boris")), "Профиль изменился");
    EXPECT_FALSE(store->records.contains(ownerKey));
}

TEST_F(PersonalWorkspaceTest, AChoiceMadeElsewhereMeanwhileWinsAndTheNextAttemptFollowsIt) {
    prepare();
    signIn("anna");
    // Stands for another writer that stores an owner after the workspace has read its records.
    store->records[ownerKey] = profileOf("boris");
    EXPECT_EQ(failureOf<StateError>(workspace.choose(backend, "id-anna", true)),
              "Запись уже изменилась");
    EXPECT_EQ(store->records[ownerKey], profileOf("boris"));
    // The refused choice still takes over the stored owner. Anna is then no longer pending and
    // keeps her own hash as scope, so the second attempt succeeds without claiming anything.
    EXPECT_EQ(workspace.owner(), profileOf("boris"));
    EXPECT_EQ(workspace.pending(), std::nullopt);
    EXPECT_EQ(activeRecordScope(), profileOf("anna"));
    EXPECT_FALSE(workspace.busy());
    await(workspace.choose(backend, "id-anna", true));
    EXPECT_EQ(store->records[ownerKey], profileOf("boris"));
}

TEST_F(PersonalWorkspaceTest, AFailedWriteKeepsWhatWasThere) {
    prepare();
    signIn("anna");
    store->failWrites = true;
    EXPECT_ANY_THROW(await(workspace.choose(backend, "id-anna", false)));
    // After the failed write the account is still pending and the list in memory still empty,
    // which lets the same choice be repeated.
    EXPECT_FALSE(workspace.busy());
    EXPECT_EQ(workspace.pending(), profileOf("anna"));
    EXPECT_TRUE(workspace.separate().isEmpty());
    store->failWrites = false;
    await(workspace.choose(backend, "id-anna", false));
    EXPECT_EQ(workspace.separate(), QStringList{profileOf("anna")});
}

TEST_F(PersonalWorkspaceTest, ARememberedSessionKeepsItsScopeBeforeTheServiceAnswers) {
    const QString anna = profileOf("anna");
    store->records[ownerKey] = profileOf("boris");
    store->records[sessionKey] = "abc";
    store->records[lastKey] = lastRecord("abc", anna);
    prepare();
    EXPECT_EQ(activeRecordScope(), anna);
    EXPECT_EQ(workspace.lastProfile(), anna);

    // Holding this answer keeps initialize unfinished, with a token present but the account not
    // yet confirmed.
    const auto me = backend.transport.hold("me");
    const auto started = backend.initialize();
    drainEvents();
    // Without a token the next select would test a signed-out backend instead.
    ASSERT_TRUE(backend.token());
    workspace.select(backend);
    EXPECT_EQ(activeRecordScope(), anna) << "while the account is being confirmed";
    me.fail(ApiException("Нет связи с сервером", 0));
    await(started);
    workspace.select(backend);
    EXPECT_EQ(activeRecordScope(), anna) << "and offline";

    signOut();
    EXPECT_EQ(activeRecordScope(), "guest");
    // Signing out also forgets the remembered profile, and boris being the owner makes the scope
    // "guest".
    EXPECT_EQ(workspace.lastProfile(), std::nullopt);
}

} // namespace
} // namespace veltram::test
