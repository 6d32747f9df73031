/*
 * Checks how a record scope, an importing mark and a named lock travel with asynchronous work.
 * Binding captures the scope and the mark when it is made, while unbound work reads the active
 * scope at the moment it asks. Locks queue operations by key, and a chain that asks again for a
 * lock it holds is refused instead of waiting for itself. The helper tasks pause for a turn before
 * they look, so each result shows what survived a suspension.
 */
#include "data/browser_records.h"

#include "engine/runtime/async.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;

class BrowserRecordsTest : public testing::Test {
    ScopedRecordScope m_scope;
};

// Reads the scope after the pause, so a caller can change the active scope between the start of
// the task and its answer.
Task<QString> scopeAfterAWait() {
    co_await engine::nextTurn();
    co_return currentRecordScope();
}

// Reports the change after the pause, so an importing mark has an effect here only if it is
// carried across the suspension.
Task<> changeAfterAWait() {
    co_await engine::nextTurn();
    recordChanged();
}

TEST_F(BrowserRecordsTest, KeysCarryTheScope) {
    const QString hash(64, 'a');
    // The empty scope leaves a name as it is. Another scope puts "veltram.profile.", itself and a
    // dot in front, so an empty name under "guest" gives the bare prefix "veltram.profile.guest.".
    const struct {
        QString scope, name, key;
    } cases[] = {
        {"", "veltram.gym.rest.v1", "veltram.gym.rest.v1"},
        {"", "", ""},
        {"guest", "veltram.gym.rest.v1", "veltram.profile.guest.veltram.gym.rest.v1"},
        {"guest", "", "veltram.profile.guest."},
        {"locked", "workouts-v1", "veltram.profile.locked.workouts-v1"},
        {hash, "workouts-v1", "veltram.profile." + hash + ".workouts-v1"},
    };
    for (const auto& [scope, name, key] : cases) {
        setActiveRecordScope(scope);
        EXPECT_EQ(browserRecordKey(name), key);
    }
}

TEST_F(BrowserRecordsTest, BoundWorkKeepsItsScopeWhileUnboundWorkFollowsTheActiveOne) {
    // The scope is captured here, at binding, and not when the operation is called. That is why
    // the call made below under "locked" still answers "".
    const auto owners = bindBrowserRecordScope(scopeAfterAWait);
    setActiveRecordScope("guest");
    const Task<QString> first = owners();
    const Task<QString> guests = withActiveRecordScope(scopeAfterAWait);
    const Task<QString> unbound = scopeAfterAWait();
    setActiveRecordScope("locked");

    EXPECT_EQ(await(first), "");
    EXPECT_EQ(await(guests), "guest");
    // Unbound work looks only after its pause, when "locked" has already replaced the "guest" it
    // was started under.
    EXPECT_EQ(await(unbound), "locked");
    EXPECT_EQ(await(owners()), "");
    EXPECT_EQ(currentRecordScope(), "locked");
}

TEST_F(BrowserRecordsTest, NestedWorkInheritsTheBoundScopeUnlessItAsksForTheActiveOne) {
    const auto bound = bindBrowserRecordScope([]() -> Task<> {
        // The body runs at once up to its first pause, so this check comes before the scope is
        // switched to "guest" below, and the next one after it.
        EXPECT_TRUE(isCurrentRecordScopeActive());
        co_await engine::nextTurn();
        EXPECT_FALSE(isCurrentRecordScopeActive());
        // Binding again inside bound work captures the inherited empty scope, not the active
        // "guest".
        const Task<QString> rebound = bindBrowserRecordScope(scopeAfterAWait)();
        const QString inherited = co_await rebound;
        const QString imported = co_await importingRecords(scopeAfterAWait);
        const QString active = co_await withActiveRecordScope(scopeAfterAWait);
        EXPECT_THAT((QStringList{inherited, imported, active}), ElementsAre("", "", "guest"));
    });
    const Task<> running = bound();
    setActiveRecordScope("guest");
    await(running);
}

TEST_F(BrowserRecordsTest, ARunOutlivesTheBoundOperation) {
    auto text = std::make_shared<QString>("kept");
    const std::weak_ptr<QString> watched = text;
    const Task<QString> running =
        bindBrowserRecordScope([text = std::move(text)]() -> Task<QString> {
            co_await engine::nextTurn();
            co_return *text;
        })();

    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(await(running), "kept");
    // Once the run is over nothing may hold the captures any longer.
    EXPECT_TRUE(watched.expired());
}

TEST_F(BrowserRecordsTest, TheImportingFlagFollowsTheWorkThatCarriesIt) {
    const int before = personalWrites().value();
    const auto counted = [&] { return personalWrites().value() - before; };
    // Bound before any import, so it carries no importing mark, even when an import calls it
    // later.
    const auto boundOutside = bindBrowserRecordScope(changeAfterAWait);
    std::function<Task<>()> boundInside;

    await(importingRecords([&] {
        boundInside = bindBrowserRecordScope(changeAfterAWait);
        return changeAfterAWait();
    }));
    // The import is over, but this operation was bound inside it and keeps the mark, so its change
    // is not counted.
    await(boundInside());
    EXPECT_EQ(counted(), 0);

    // Asking for the active scope drops the mark, and the change counts as the user's own.
    await(importingRecords([] { return withActiveRecordScope(changeAfterAWait); }));
    EXPECT_EQ(counted(), 1);

    await(importingRecords(boundOutside));
    EXPECT_EQ(counted(), 2);
}

TEST_F(BrowserRecordsTest, ALockRunsItsOperationsInTurnPastAFailure) {
    QStringList log;
    const auto step = [&](const QString& name, bool fails) {
        // The name and the flag are copied because a queued operation starts after this helper has
        // returned. The log is shared by reference.
        return withRecordLock("record", [&log, name, fails]() -> Task<QString> {
            log << "start " + name;
            co_await engine::nextTurn();
            log << "end " + name;
            if (fails)
                throw StateError(name);
            co_return name;
        });
    };

    const auto first = step("1", false);
    const auto second = step("2", true);
    const auto third = step("3", false);
    // A free lock starts its operation within the call, while the others have not begun.
    EXPECT_THAT(log, ElementsAre("start 1"));
    EXPECT_EQ(await(first), "1");
    // Joins while earlier operations are still queued, and must come after them although the first
    // is done.
    const auto fourth = step("4", false);

    EXPECT_EQ(failureOf<StateError>(second), "2");
    EXPECT_EQ(await(third), "3");
    EXPECT_EQ(await(fourth), "4");
    EXPECT_EQ(log.join(", "), "start 1, end 1, start 2, end 2, start 3, end 3, start 4, end 4");
}

TEST_F(BrowserRecordsTest, AnIdleLockIsForgotten) {
    const Task<QString> running = withRecordLock("record", scopeAfterAWait);
    const std::weak_ptr<engine::SerialQueue> queue = detail::recordLockQueue("record");
    EXPECT_FALSE(queue.expired());

    await(running);
    // The queue goes with its last operation, so lock names used once do not pile up.
    EXPECT_TRUE(queue.expired());
}

TEST_F(BrowserRecordsTest, EachScopeHasItsOwnLockAndWaitingWorkStaysInItsScope) {
    const Completer<> gate;
    const Task<> holder = withBrowserRecordLock("record", [&] { return gate.task(); });
    const Task<QString> waiting = withBrowserRecordLock("record", scopeAfterAWait);

    setActiveRecordScope("guest");
    // Would never finish if the two scopes shared one lock, because the holder is still stopped at
    // the gate.
    EXPECT_EQ(await(withBrowserRecordLock("record", scopeAfterAWait)), "guest");
    EXPECT_FALSE(waiting.isDone());

    gate.complete();
    await(holder);
    // The work started while "guest" was active, yet it keeps the empty scope it was asked under.
    EXPECT_EQ(await(waiting), "");
}

constexpr auto heldAlready = "Запись уже заблокирована этой же операцией";

using Operation = std::function<Task<QString>()>;

// The cases reach the same lock by different routes: directly, from a started task, by the scope's
// key and through an import. The scope is empty throughout, so "record" and its browser key name
// one lock.
TEST_F(BrowserRecordsTest, ALockAskedForAgainInItsOwnChainFailsAtOnceWhileOtherChainsWait) {
    const Operation sameLock = [] { return withRecordLock("record", scopeAfterAWait); };
    const Operation sameBrowserLock = [] {
        return withBrowserRecordLock("record", scopeAfterAWait);
    };
    const struct {
        const char* name;
        std::function<Task<QString>(Operation)> holding;
        Operation nested;
    } cases[] = {
        {"directly", [](Operation inner) { return withRecordLock("record", inner); }, sameLock},
        {"after an await, in a task it started",
         [](Operation inner) {
             return withRecordLock("record", [inner]() -> Task<QString> {
                 co_await engine::nextTurn();
                 co_return co_await engine::start(inner);
             });
         },
         sameLock},
        {"through the scope's key",
         [](Operation inner) { return withBrowserRecordLock("record", inner); }, sameBrowserLock},
        {"as an import under the active scope",
         [](Operation inner) {
             return withBrowserRecordLock("record", [inner] {
                 return importingRecords([inner] { return withActiveRecordScope(inner); });
             });
         },
         sameBrowserLock},
    };
    for (const auto& [name, holding, nested] : cases) {
        const Completer<> gate;
        QStringList log;
        const Task<QString> holder = holding([&gate, &log, nested = nested]() -> Task<QString> {
            // Stops the holder until the other chain has queued, so that the nested request meets
            // a lock with somebody already waiting.
            co_await gate.task();
            const Task<QString> again = nested();
            log << "holder asked again";
            // A request that waits is reported as text. Awaiting it would hang the test, as it
            // could not start before its own holder ended.
            if (!again.isDone())
                co_return "(waits for itself)";
            co_return failureOf<StateError>([&] { again.result(); });
        });
        const Task<> otherChain = withRecordLock("record", [&log]() -> Task<> {
            log << "other chain";
            co_return;
        });
        gate.complete();
        EXPECT_EQ(await(holder), heldAlready) << name;
        await(otherChain);
        // The order shows that the other chain was neither refused nor let in while the lock was
        // held.
        EXPECT_THAT(log, ElementsAre("holder asked again", "other chain")) << name;
        const std::weak_ptr<engine::SerialQueue> queue = detail::recordLockQueue("record");
        EXPECT_TRUE(queue.expired()) << name;
    }
}

TEST_F(BrowserRecordsTest, ALockIsFreeToItsChainAfterItAndOtherLocksAreFreeInsideIt) {
    const auto run = []() -> Task<QStringList> {
        QStringList seen;
        Operation boundInside;
        seen << co_await withRecordLock("record", [&] {
            // Bound while the lock is held but called after its release. The binding must not
            // bring the held lock along, or the later call would be refused.
            boundInside = bindBrowserRecordScope(
                [] { return withBrowserRecordLock("record", scopeAfterAWait); });
            return withRecordLock("other", scopeAfterAWait);
        });
        seen << co_await withBrowserRecordLock("record", scopeAfterAWait);
        seen << co_await boundInside();
        co_return seen;
    };
    EXPECT_THAT(await(run), ElementsAre("", "", ""));
}

} // namespace
} // namespace veltram::test
