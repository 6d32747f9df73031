/*
 * Drives UsageAnalytics through consent, queueing, delivery and restart, with fakes for the secure
 * store, the clock, the random source and the timers. The fixture gives it a send function that
 * records each JSON body and can be told to throw, and a timer starter that runs nothing until a
 * test calls fire(). Events go from calls such as openScreen() into a queue, which the tests read
 * back from the stored record, and from there in batches into bodies. Work may still be on the
 * event loop when a call returns, so tests use drainEvents() or await() before they look at a
 * result.
 */
#include "analytics/usage_analytics.h"

#include "platform/random_source.h"
#include "tests/support/await.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/testing.h"

#include <QStringList>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

/// Timers that fire only when told to.
struct FakeTimers {
    // A timer counts as running while it is not cancelled and still holds its callback. Cancelled
    // and fired entries stay in the vector, so an empty vector means that no timer was ever
    // started, which says more than an empty running().
    struct Timer {
        std::chrono::milliseconds delay;
        std::function<void()> fire;
        bool cancelled = false;
    };

    // The cancel function finds its timer by index, because a reference would dangle once a later
    // push_back moved the elements. The index stays right as no entry is erased. Both lambdas keep
    // this, so the FakeTimers must stay in place and outlive the UsageAnalytics that uses it.
    UsageAnalytics::StartTimer starter() {
        return [this](std::chrono::milliseconds delay, std::function<void()> fire) {
            const std::size_t index = timers.size();
            timers.push_back({delay, std::move(fire)});
            return std::function<void()>([this, index] { timers[index].cancelled = true; });
        };
    }

    std::vector<std::chrono::milliseconds> running() const {
        std::vector<std::chrono::milliseconds> delays;
        for (const Timer& timer : timers) {
            if (!timer.cancelled && timer.fire)
                delays.push_back(timer.delay);
        }
        return delays;
    }

    /// Fires the one running timer.
    void fire() {
        for (Timer& timer : timers) {
            if (!timer.cancelled && timer.fire) {
                // The callback is taken out before it runs. That way the timer no longer counts as
                // running while the callback works, and a timer started by the callback may grow
                // the vector and invalidate the reference. For the same reason the method returns
                // right after the call instead of going on with the loop.
                const std::function<void()> fire = std::exchange(timer.fire, nullptr);
                fire();
                return;
            }
        }
        ADD_FAILURE() << "no timer runs";
    }

    std::vector<Timer> timers;
};

/// Counts like FakeRandomSource, but gives 256 different ids of 16 bytes before any repeats.
class CountingIds : public platform::RandomSource {
public:
    QByteArray bytes(qsizetype count) override {
        QByteArray result(count, Qt::Uninitialized);
        // Call 0 gives the bytes 00 to 0f and call 1 gives 10 to 1f. From call 16 on the product
        // wraps in a char, and m_calls / 16 added to the first byte keeps the ids apart: call 16
        // starts with 01 01 02, where call 0 starts with 00 01 02.
        for (qsizetype i = 0; i < count; ++i)
            result[i] = static_cast<char>(16 * m_calls + i + (i == 0 ? m_calls / 16 : 0));
        ++m_calls;
        return result;
    }

private:
    int m_calls = 0;
};

// Members go in reverse order of declaration, so m_analytics, declared last, is destroyed before
// the store, the timers and the flags that its callbacks reach through this. The destructor body
// runs earlier still, while the whole fixture is alive.
class UsageAnalyticsTest : public testing::Test {
protected:
    /// Writes still on their way end before the store goes.
    ~UsageAnalyticsTest() override { drainEvents(); }

    UsageAnalytics& analytics() {
        if (!m_analytics) {
            m_analytics = std::make_unique<UsageAnalytics>(
                [this](Json body) -> Task<> {
                    // The body is noted before either throw, so failed attempts count in bodies as
                    // well. This lambda is no coroutine: its exceptions leave the call itself,
                    // before there is a Task to await. A co_return written here would change that,
                    // hence the separate completedSend().
                    bodies += encodeJson(body);
                    if (failSends)
                        throw Error("Сервер не принял статистику");
                    if (faultySends)
                        throw std::logic_error("a fault of the send");
                    return completedSend();
                },
                timers.starter());
        }
        return *m_analytics;
    }

    static Task<> completedSend() { co_return; }

    // Null when the store has no record, which storedNames() turns into an empty list.
    QString stored() const {
        const auto record = store->records.find(UsageAnalytics::recordKey);
        return record == store->records.end() ? QString() : record->second;
    }

    /// The names of the stored queue, in order.
    QStringList storedNames() const {
        QStringList names;
        if (stored().isEmpty())
            return names;
        const Json record = decodeJson(stored());
        for (const Json& event : jsonMember(record, "pending"))
            names += *jsonText(jsonMember(event, "name"));
        return names;
    }

    // The screen is opened and the foreground entered before the state is loaded and before any
    // consent. With consent the queue then begins with first_open, session_open and screen_open,
    // and one timer runs for them. A failing ASSERT_TRUE leaves start() only, not the test that
    // called it.
    void start(bool consent) {
        analytics().openScreen(UsageScreen::news);
        analytics().foreground();
        await(analytics().initialize());
        if (consent) {
            ASSERT_TRUE(await(analytics().setEnabled(true)));
        }
        drainEvents();
    }

    ScopedFakeSecureStore store;
    ScopedFakeClock clock;
    platform::ScopedService<platform::RandomSource, CountingIds> random;
    FakeTimers timers;
    QStringList bodies;
    bool failSends = false;
    bool faultySends = false;

private:
    std::unique_ptr<UsageAnalytics> m_analytics;
};

TEST_F(UsageAnalyticsTest, WithoutConsentNothingIsQueuedStoredOrSent) {
    start(false);
    analytics().openScreen(UsageScreen::library);
    analytics().recordError("network");
    await(analytics().flush());
    drainEvents();
    EXPECT_FALSE(analytics().enabled());
    EXPECT_TRUE(analytics().canSet());
    EXPECT_TRUE(store->records.empty());
    EXPECT_TRUE(bodies.isEmpty());
    // The whole vector is checked instead of running(), so a timer that was started and cancelled
    // again would fail the test too.
    EXPECT_TRUE(timers.timers.empty());
}

TEST_F(UsageAnalyticsTest, ConsentQueuesTheFirstSessionAndSendsItAfterThreeSeconds) {
    start(true);
    // Comparing the full text pins the order of the members as well. The ids show the order of the
    // draws: the first went to the installation, the next three to the events. An event without a
    // target has no target member.
    EXPECT_EQ(
        stored(),
        R"({"enabled":true,"extended":false,"installation":"000102030405060708090a0b0c0d0e0f",)"
        R"("firstDelivered":false,"pending":[)"
        R"({"id":"101112131415161718191a1b1c1d1e1f","name":"first_open"},)"
        R"({"id":"202122232425262728292a2b2c2d2e2f","name":"session_open"},)"
        R"({"id":"303132333435363738393a3b3c3d3e3f","name":"screen_open","target":"news"}]})");
    EXPECT_EQ(timers.running(), std::vector<std::chrono::milliseconds>{3s});
    timers.fire();
    drainEvents();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(
        bodies[0],
        R"({"installation":"000102030405060708090a0b0c0d0e0f","platform":"windows","events":[)"
        R"({"id":"101112131415161718191a1b1c1d1e1f","name":"first_open"},)"
        R"({"id":"202122232425262728292a2b2c2d2e2f","name":"session_open"},)"
        R"({"id":"303132333435363738393a3b3c3d3e3f","name":"screen_open","target":"news"}]})");
    // Delivery empties the queue and sets firstDelivered, which later keeps a stored first_open
    // from being restored. The installation id stays the same, and with nothing pending no new
    // timer starts.
    EXPECT_EQ(stored(), R"({"enabled":true,"extended":false,)"
                        R"("installation":"000102030405060708090a0b0c0d0e0f",)"
                        R"("firstDelivered":true,"pending":[]})");
    EXPECT_TRUE(timers.running().empty());
}

TEST_F(UsageAnalyticsTest, ScreensCountOnceInARowUnlessRepeated) {
    start(true);
    // news is already the current screen from start(), so this call adds nothing. The second coach
    // call counts because of its true argument, which makes 1 + 0 + 1 + 1 = 3 screen_open events.
    analytics().openScreen(UsageScreen::news);
    analytics().openScreen(UsageScreen::coach, true);
    analytics().openScreen(UsageScreen::coach, true);
    drainEvents();
    EXPECT_EQ(storedNames(), QStringList({"first_open", "session_open", "screen_open",
                                          "screen_open", "screen_open"}));
}

TEST_F(UsageAnalyticsTest, ExtendedEventsNeedTheExtendedConsentAndAValidTarget) {
    start(true);
    const QString material = "0123abcd-0000-4000-8000-00000000beef";
    // Without the extended consent these two events are dropped for good; the consent given below
    // does not bring them back.
    analytics().articleRead(material);
    analytics().recordError("network");
    ASSERT_TRUE(await(analytics().setExtendedEnabled(true)));
    // Three refusals follow under full consent: an id in capitals, an id with a line feed after
    // it, and an error name that is not accepted.
    analytics().articleRead(material.toUpper());
    analytics().articleRead(material + "\n");
    analytics().recordError("disk");
    analytics().articleRead(material);
    analytics().videoComplete(material);
    analytics().recordError("network");
    drainEvents();
    // The product_open was queued by the extended consent itself. Withdrawing that consent takes
    // it out again together with the three events after it, while the basic events keep their
    // places.
    EXPECT_EQ(storedNames(),
              QStringList({"first_open", "session_open", "screen_open", "product_open",
                           "article_read", "video_complete", "error"}));
    ASSERT_TRUE(await(analytics().setExtendedEnabled(false)));
    drainEvents();
    EXPECT_EQ(storedNames(), QStringList({"first_open", "session_open", "screen_open"}));
}

TEST_F(UsageAnalyticsTest, BatchesHoldTwentyFiveEvents) {
    start(true);
    // The three events from start() and these thirty make 33, which go out as 25 and then 8.
    // Without the true argument the repeated screen would count once.
    for (int i = 0; i < 30; ++i)
        analytics().openScreen(UsageScreen::workout, true);
    timers.fire();
    drainEvents();
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(decodeJson(bodies[0])["events"].size(), 25u);
    EXPECT_EQ(timers.running(), std::vector<std::chrono::milliseconds>{3s});
    timers.fire();
    drainEvents();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(decodeJson(bodies[1])["events"].size(), 8u);
    EXPECT_TRUE(storedNames().isEmpty());
}

TEST_F(UsageAnalyticsTest, FailedDeliveriesBackOffUpToTwoMinutes) {
    start(true);
    failSends = true;
    std::vector<std::chrono::milliseconds> waits;
    for (int i = 0; i < 6; ++i) {
        // The first round fires the three-second timer, each later round the one set after the
        // previous failure. So waits holds the delay chosen after each failure: it doubles from 15
        // to 120 seconds and stays there.
        timers.fire();
        drainEvents();
        waits.push_back(timers.running().at(0));
    }
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>{15s, 30s, 60s, 120s, 120s, 120s}));
    EXPECT_EQ(storedNames().size(), 3);
    failSends = false;
    timers.fire();
    drainEvents();
    // The delivery has cleared the back-off, so a new event waits three seconds again. The seven
    // bodies are the six failed attempts and the one that went through.
    analytics().openScreen(UsageScreen::profile);
    EXPECT_EQ(timers.running(), std::vector<std::chrono::milliseconds>{3s});
    EXPECT_EQ(bodies.size(), 7);
}

TEST_F(UsageAnalyticsTest, AFaultIsReportedInsteadOfBeingTakenForAFailedDelivery) {
    start(true);
    faultySends = true;
    // Must exist before the timer fires, to catch the message. A std::logic_error is passed on as
    // a fault, unlike the Error of failSends, yet the three events stay queued in both cases.
    const ReportedFailures reported;
    timers.fire();
    drainEvents();
    EXPECT_EQ(reported.messages, std::vector<QString>{"a fault of the send"});
    EXPECT_EQ(storedNames().size(), 3);
}

TEST_F(UsageAnalyticsTest, InTheBackgroundNothingIsSent) {
    start(true);
    // With the three from start() this makes 163 events, above the limit of 150. Going to the
    // background cancels the timer and flush() sends nothing, but the queue is still written to
    // the store.
    for (int i = 0; i < 160; ++i)
        analytics().openScreen(UsageScreen::workout, true);
    analytics().background();
    EXPECT_TRUE(timers.running().empty());
    await(analytics().flush());
    drainEvents();
    EXPECT_TRUE(bodies.isEmpty());
    EXPECT_EQ(storedNames().size(), 150);
}

TEST_F(UsageAnalyticsTest, TheQueueDropsItsOldestEventButKeepsTheFirstOpen) {
    start(true);
    // 3 + 150 = 153 events, so three have to go. The first_open is passed over, and the
    // session_open, the news screen and one workout screen are dropped, which leaves 1 + 149.
    for (int i = 0; i < 150; ++i)
        analytics().openScreen(UsageScreen::workout, true);
    drainEvents();
    const QStringList names = storedNames();
    EXPECT_EQ(names.size(), 150);
    EXPECT_EQ(names.first(), "first_open");
    EXPECT_EQ(names.count("session_open"), 0);
    EXPECT_EQ(names.count("screen_open"), 149);
}

TEST_F(UsageAnalyticsTest, ASessionEndsAfterThirtyMinutesInTheBackgroundOnTheSteadyClock) {
    start(true);
    analytics().background();
    EXPECT_TRUE(timers.running().empty());
    clock->advance(29min);
    analytics().foreground();
    analytics().background();
    // The wall clock is put to a fixed date while the application is in the background, and the
    // thirty minutes after it still end the session. Exactly thirty are enough, where 29 were not.
    // The new session adds a session_open but no second screen_open.
    clock->set(instant("2020-01-01T00:00:00Z"));
    clock->advance(30min);
    analytics().foreground();
    drainEvents();
    EXPECT_EQ(storedNames(),
              QStringList({"first_open", "session_open", "screen_open", "session_open"}));
}

TEST_F(UsageAnalyticsTest, AWithdrawnConsentStaysWithdrawnWhenItCannotBeStored) {
    start(true);
    store->failWrites = true;
    // False reports the failed write, but the consent is off at once. The old record is removed
    // rather than left, since a restart would read the former consent from it.
    EXPECT_FALSE(await(analytics().setEnabled(false)));
    EXPECT_FALSE(analytics().enabled());
    EXPECT_TRUE(stored().isEmpty());
    await(analytics().flush());
    EXPECT_TRUE(bodies.isEmpty());
    EXPECT_TRUE(timers.running().empty());
    store->failWrites = false;

    // A second object over the same store plays the next start of the application. Its send
    // function is empty, so this test must not let it reach a delivery.
    UsageAnalytics restarted({}, timers.starter());
    await(restarted.initialize());
    EXPECT_FALSE(restarted.enabled());
}

TEST_F(UsageAnalyticsTest, AnExtendedWithdrawalThatCannotBeStoredTakesNothingElse) {
    start(true);
    ASSERT_TRUE(await(analytics().setExtendedEnabled(true)));
    analytics().articleRead("0123abcd-0000-4000-8000-00000000beef");
    drainEvents();
    const QString installation = *jsonText(jsonMember(decodeJson(stored()), "installation"));
    store->failWrites = true;
    // Unlike the full withdrawal, this one leaves the record in place when the write fails,
    // because removing it would also lose the basic consent and the installation id.
    EXPECT_FALSE(await(analytics().setExtendedEnabled(false)));
    drainEvents();
    EXPECT_FALSE(analytics().extendedEnabled());
    EXPECT_TRUE(analytics().enabled());
    ASSERT_FALSE(stored().isEmpty()) << "the record with the basic consent stays";
    EXPECT_EQ(jsonText(jsonMember(decodeJson(stored()), "installation")), installation);

    // The next write of the state carries the withdrawal; the installation keeps its id.
    store->failWrites = false;
    analytics().openScreen(UsageScreen::library);
    drainEvents();
    EXPECT_EQ(storedNames(),
              QStringList({"first_open", "session_open", "screen_open", "screen_open"}));
    UsageAnalytics restarted({}, timers.starter());
    await(restarted.initialize());
    EXPECT_TRUE(restarted.enabled());
    EXPECT_FALSE(restarted.extendedEnabled());
    const Json record = decodeJson(stored());
    EXPECT_EQ(jsonText(jsonMember(record, "installation")), installation);
    EXPECT_EQ(jsonMember(record, "extended"), Json(false));
}

TEST_F(UsageAnalyticsTest, AFailedConsentWriteLeavesCollectionOff) {
    start(false);
    store->failWrites = true;
    // Giving consent works the other way round from withdrawing it: it takes effect only once it
    // is stored. canSet() stays true, so it can be tried again.
    EXPECT_FALSE(await(analytics().setEnabled(true)));
    EXPECT_FALSE(analytics().enabled());
    EXPECT_TRUE(analytics().canSet());
    EXPECT_FALSE(await(analytics().setExtendedEnabled(true)));
}

TEST_F(UsageAnalyticsTest, AWithdrawalIgnoresTheBatchOnItsWay) {
    store->records[UsageAnalytics::recordKey] =
        R"({"enabled":true,"extended":true,"installation":"000102030405060708090a0b0c0d0e0f",)"
        R"("firstDelivered":true,)"
        R"("pending":[{"id":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","name":"session_open"},)"
        R"({"id":"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb","name":"article_read",)"
        R"("target":"0123abcd-0000-4000-8000-00000000beef"}]})";
    const Completer<> delivery;
    // The send ends only when delivery is completed, so the withdrawal below falls in the middle
    // of it. delivery is captured by reference and therefore declared before held.
    UsageAnalytics held([&](Json) { return delivery.task(); }, timers.starter());
    await(held.initialize());
    held.foreground();
    drainEvents();
    const Task<> flushed = held.flush();
    ASSERT_TRUE(await(held.setExtendedEnabled(false)));
    delivery.complete();
    await(flushed);
    drainEvents();
    // foreground() had added a session_open and a product_open to the two restored events. The
    // withdrawal removes article_read and product_open, and the end of the old batch then removes
    // nothing more, so both session_open events wait for a new timer.
    EXPECT_EQ(storedNames(), QStringList({"session_open", "session_open"}));
    EXPECT_EQ(timers.running(), std::vector<std::chrono::milliseconds>{3s});
}

TEST_F(UsageAnalyticsTest, TheStoredQueueIsRestoredWithWhatIsValid) {
    const QString installation = R"("installation":"000102030405060708090a0b0c0d0e0f")";
    // The id is one character repeated 32 times, so two events built with the same character are
    // duplicates.
    const auto event = [](char digit, const char* rest) {
        return QString(R"({"id":"%1",%2})").arg(QString(32, QChar(digit)), rest);
    };
    struct Case {
        const char* name;
        QString record;
        bool enabled;
        bool extended;
        QStringList names;
    };
    // In the mixed queue the first event a and the event d survive. The others fall to an unknown
    // name, a repeated id, a target that names no screen, and a product_open without the extended
    // consent.
    const std::vector<Case> cases = {
        {"no record", {}, false, false, {}},
        {"not JSON", "{", false, false, {}},
        {"no installation", R"({"enabled":true})", false, false, {}},
        {"an installation id with a final line feed",
         R"({"enabled":true,"installation":"000102030405060708090a0b0c0d0e0f\n"})",
         false,
         false,
         {}},
        {"consent off keeps nothing",
         "{\"enabled\":false,\"extended\":true," + installation + ",\"pending\":["
             + event('a', R"("name":"session_open")") + "]}",
         false,
         false,
         {}},
        {"unknown name and duplicates dropped",
         "{\"enabled\":true,\"firstDelivered\":true," + installation + ",\"pending\":["
             + event('a', R"("name":"session_open")") + "," + event('b', R"("name":"launch")") + ","
             + event('a', R"("name":"session_open")") + ","
             + event('c', R"("name":"screen_open","target":"Новости")") + ","
             + event('d', R"("name":"screen_open","target":"news")") + ","
             + event('e', R"("name":"product_open")") + "]}",
         true,
         false,
         {"session_open", "screen_open"}},
        {"one first open, not once delivered",
         "{\"enabled\":true,\"extended\":true," + installation + ",\"pending\":["
             + event('a', R"("name":"first_open")") + "," + event('b', R"("name":"first_open")")
             + "," + event('c', R"("name":"product_open","target":null)") + "]}",
         true,
         true,
         {"first_open", "product_open"}},
        {"a delivered first open is not restored",
         "{\"enabled\":true,\"firstDelivered\":true," + installation + ",\"pending\":["
             + event('a', R"("name":"first_open")") + "]}",
         true,
         false,
         {}},
    };
    for (const Case& testCase : cases) {
        store->records.clear();
        // A null string means that there is no record at all, which differs from a record with
        // unreadable text.
        if (!testCase.record.isNull())
            store->records[UsageAnalytics::recordKey] = testCase.record;
        UsageAnalytics restored({}, timers.starter());
        await(restored.initialize());
        EXPECT_EQ(restored.enabled(), testCase.enabled) << testCase.name;
        EXPECT_EQ(restored.extendedEnabled(), testCase.extended) << testCase.name;
        // A session start in the foreground writes what was restored.
        store->records.clear();
        // The store has just been emptied, so without consent nothing is written and the list
        // stays empty. With consent the new events stand behind the restored ones and come off the
        // end: two in the extended cases, else one.
        restored.foreground();
        drainEvents();
        QStringList names = storedNames();
        if (testCase.enabled)
            names.removeLast(); // the session_open of this start
        if (testCase.extended)
            names.removeLast(); // and its product_open
        EXPECT_EQ(names, testCase.names) << testCase.name;
    }
}

} // namespace
} // namespace veltram::test
