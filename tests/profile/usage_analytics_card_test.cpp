/*
 * Opens a UsageAnalyticsCard in a window, clicks its switches and reads each one back as a short
 * text. The card works on one UsageAnalytics and one NewsConsent, both held by the fixture, while
 * a fake secure store lets a test hold a write open or make it fail. Tests open the card first and
 * call initialize() after it, so the switches can also be seen before the stored state has been
 * read.
 */
#include "profile/usage_analytics_card.h"

#include "tests/support/fake_secure_store.h"
#include "tests/support/window_fixture.h"
#include "widgets/switch_tile.h"

namespace veltram::test {
namespace {

using namespace engine;

constexpr auto basicKey = "usage-analytics-switch";
constexpr auto extendedKey = "extended-analytics-switch";
constexpr auto newsKey = "news-analytics-switch";

/// Timers that never fire: nothing is sent while the card is looked at.
std::function<void()> noTimer(std::chrono::milliseconds, std::function<void()>) {
    // The callback is dropped without being run, and the caller still gets a function it can call.
    return [] {};
}

class UsageAnalyticsCardTest : public WindowFixture {
protected:
    void openCard() {
        openPage([this](QWidget*) { return new SurfaceCard(new UsageAnalyticsCard(usage, news)); },
                 {600, 700});
        settle();
    }

    // Null both when nothing visible has this key and when the widget found is no SwitchTile;
    // state() turns either into "-".
    SwitchTile* tile(const QString& key) const { return qobject_cast<SwitchTile*>(visible(key)); }

    /// Whether the switch is on screen, on and usable, as "on", "off", "on, disabled" or "-".
    QString state(const QString& key) const {
        const SwitchTile* shown = tile(key);
        if (!shown)
            return "-";
        return QString(shown->value() ? "on" : "off") + (shown->isEnabled() ? "" : ", disabled");
    }

    void initialize() {
        await(usage.initialize());
        settle();
    }

    // Declared before usage and news, so it is built before them and destroyed after them.
    ScopedFakeSecureStore store;
    UsageAnalytics usage{[](Json) -> Task<> { co_return; }, noTimer};
    NewsConsent news;
};

TEST_F(UsageAnalyticsCardTest, SwitchesWaitForTheStoredStateAndShowIt) {
    openCard();
    EXPECT_EQ(state(basicKey), "off, disabled") << "not read yet";
    initialize();
    EXPECT_EQ(state(basicKey), "off");
    EXPECT_EQ(state(extendedKey), "-") << "only with the basic consent";
    EXPECT_EQ(state(newsKey), "off");
    saveScreenshot("usage_analytics_card_off", *window);
}

TEST_F(UsageAnalyticsCardTest, TheExtendedConsentComesAndGoesWithTheBasicOne) {
    openCard();
    initialize();
    click(tile(basicKey));
    ASSERT_TRUE(waitUntil([this] { return state(basicKey) == "on"; }));
    EXPECT_EQ(state(extendedKey), "off");
    click(tile(extendedKey));
    ASSERT_TRUE(waitUntil([this] { return state(extendedKey) == "on"; }));
    EXPECT_TRUE(usage.extendedEnabled());
    saveScreenshot("usage_analytics_card_on", *window);

    // Just the basic switch is clicked here; the extended consent has to go with it, on screen and
    // in usage alike.
    click(tile(basicKey));
    ASSERT_TRUE(waitUntil([this] { return state(basicKey) == "off"; }));
    EXPECT_EQ(state(extendedKey), "-");
    EXPECT_FALSE(usage.extendedEnabled());
}

TEST_F(UsageAnalyticsCardTest, WhileAChangeIsSavedBothUsageSwitchesWait) {
    openCard();
    initialize();
    click(tile(basicKey));
    ASSERT_TRUE(waitUntil([this] { return state(basicKey) == "on"; }));
    // Taken before the click, so the write of the extended consent stays open while both switches
    // are looked at.
    const Completer<> write = store->hold();
    click(tile(extendedKey));
    EXPECT_EQ(state(basicKey), "on, disabled");
    EXPECT_EQ(state(extendedKey), "off, disabled");
    store->stopHolding();
    write.complete();
    ASSERT_TRUE(waitUntil([this] { return state(extendedKey) == "on"; }));
    EXPECT_EQ(state(basicKey), "on");
}

TEST_F(UsageAnalyticsCardTest, AConsentThatWasNotStoredIsReportedAndNotShown) {
    openCard();
    initialize();
    store->failWrites = true;
    click(tile(basicKey));
    ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
    EXPECT_EQ(snackBar(), "Не удалось сохранить настройку");
    EXPECT_EQ(state(basicKey), "off");
    EXPECT_FALSE(usage.enabled());

    click(tile(newsKey));
    // The switch reads "off" before the click too, so waiting for that text would prove nothing;
    // the end of saving() shows that the attempt is over.
    ASSERT_TRUE(waitUntil([this] { return !news.saving(); }));
    settle();
    EXPECT_EQ(state(newsKey), "off");
}

TEST_F(UsageAnalyticsCardTest, AWithdrawalThatWasNotStoredHoldsAllTheSame) {
    openCard();
    initialize();
    click(tile(basicKey));
    ASSERT_TRUE(waitUntil([this] { return state(basicKey) == "on"; }));
    // The consent is stored while writes still work, so it is the withdrawal that meets the
    // failing store.
    store->failWrites = true;
    click(tile(basicKey));
    ASSERT_TRUE(waitUntil([this] { return snackBar() == "Не удалось сохранить настройку"; }));
    EXPECT_EQ(state(basicKey), "off") << "nothing more is collected";
    EXPECT_FALSE(usage.enabled());
    EXPECT_FALSE(store->records.contains(UsageAnalytics::recordKey))
        << "nor at the next start, which finds no consent";
}

TEST_F(UsageAnalyticsCardTest, TheNewsSwitchFollowsTheNewsConsent) {
    openCard();
    initialize();
    click(tile(newsKey));
    ASSERT_TRUE(waitUntil([this] { return state(newsKey) == "on"; }));
    EXPECT_TRUE(news.enabled());
    EXPECT_EQ(state(basicKey), "off") << "the two kinds are apart";
}

} // namespace
} // namespace veltram::test
