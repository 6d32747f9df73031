/*
 * Checks an opt-in that lives as one text record in a secure store, with a fake store in its
 * place. The record is read asynchronously, so a test drains the event queue or awaits a call that
 * itself waits for the read before it looks at the state. Changes are tasks, and holding one
 * without awaiting it keeps the opt-in in its saving state.
 */
#include "news/news_consent.h"

#include "tests/support/fake_secure_store.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(NewsConsent, TheOptInIsOnOnlyWhenTheRecordSaysYes) {
    for (const auto& [stored, enabled] : {std::pair<const char*, bool>{"yes", true},
                                          {"no", false},
                                          {"YES", false},
                                          {nullptr, false}}) {
        const ScopedFakeSecureStore store;
        if (stored)
            store->records[NewsConsent::recordKey] = stored;
        NewsConsent consent;
        int notified = 0;
        // Added after construction and still told once, so the read completes no earlier than the
        // event loop runs. The listener is told even when the opt-in stays off.
        consent.addListener(&consent, [&] { ++notified; });
        drainEvents();
        EXPECT_EQ(consent.enabled(), enabled) << (stored ? stored : "none");
        EXPECT_EQ(notified, 1);
    }
}

TEST(NewsConsent, AnUnreadableRecordIsNoConsentAndTellsNobody) {
    const ScopedFakeSecureStore store;
    store->records[NewsConsent::recordKey] = "yes";
    store->failReads = true;
    NewsConsent consent;
    int notified = 0;
    consent.addListener(&consent, [&] { ++notified; });
    drainEvents();
    EXPECT_FALSE(consent.enabled());
    EXPECT_EQ(notified, 0);
}

TEST(NewsConsent, AChangeIsStoredAndASecondOneWaits) {
    const ScopedFakeSecureStore store;
    NewsConsent consent;
    const Task<bool> first = consent.setEnabled(true);
    EXPECT_TRUE(consent.saving());
    // The first change is still being written, so this one resolves to false and leaves the record
    // to the first.
    EXPECT_FALSE(await(consent.setEnabled(false)));
    EXPECT_TRUE(await(first));
    EXPECT_FALSE(consent.saving());
    EXPECT_TRUE(consent.enabled());
    EXPECT_EQ(store->records.at(NewsConsent::recordKey), "yes");

    EXPECT_TRUE(await(consent.setEnabled(false)));
    EXPECT_EQ(store->records.at(NewsConsent::recordKey), "no");
}

TEST(NewsConsent, AFailedWriteLeavesTheOptInOff) {
    const ScopedFakeSecureStore store;
    store->records[NewsConsent::recordKey] = "yes";
    NewsConsent consent;
    drainEvents();
    store->failWrites = true;
    // Old record and requested value are both yes, so the off state can come only from the failed
    // write.
    EXPECT_FALSE(await(consent.setEnabled(true)));
    EXPECT_FALSE(consent.enabled());
    EXPECT_FALSE(consent.saving());
    EXPECT_EQ(store->records.at(NewsConsent::recordKey), "yes");
}

TEST(NewsConsent, StatisticsAreAllowedOnlyWhileTheOptInIsOnAndNotChanging) {
    const ScopedFakeSecureStore store;
    store->records[NewsConsent::recordKey] = "yes";
    NewsConsent consent;
    // Asked before the record was read: the answer waits for it.
    EXPECT_TRUE(await(consent.allowed()));
    const Task<bool> change = consent.setEnabled(false);
    EXPECT_FALSE(await(consent.allowed()));
    EXPECT_TRUE(await(change));
    EXPECT_FALSE(await(consent.allowed()));
}

} // namespace
} // namespace veltram::test
