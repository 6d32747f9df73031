/*
 * Checks the navigation bar that is built from a stored choice of sections, by running a whole
 * shell in a window. A test puts a JSON array of section names into the fake store, opens the
 * shell at a chosen size, and then reads the result back from object names: `direct-` marks what
 * stands in the bar and `more-` the rows of the sheet. The record has to be in the store before
 * `openShell` when the first bar is to follow it. Later clicks and key presses are judged by the
 * section on screen, the selected entry and the focus.
 */
#include "app/shell/preferred_navigation.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/await.h"
#include "tests/support/scoped_record_scope.h"

#include <QElapsedTimer>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

// The tests without a scope use this bare name; the guest scope has the same name behind a prefix,
// so each has its own record.
constexpr auto recordName = "veltram.navigation.v1";

class PreferredNavigationTest : public ShellFixture {
protected:
    /// The keys under `prefix` on screen, left to right and top to bottom.
    QStringList keysOnScreen(const QString& prefix) const {
        // The position is kept beside the name because findChildren follows the widget tree, which
        // need not match the order on screen.
        std::vector<std::pair<QPoint, QString>> found;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->objectName().startsWith(prefix) && widget->isVisible())
                found.emplace_back(widget->mapTo(window.get(), QPoint()), widget->objectName());
        }
        // The row decides first and the column second: entries at (0, 654) and (140, 654) sort by
        // x, while a sheet row at y 300 comes before one at y 350.
        std::ranges::sort(found, [](const auto& a, const auto& b) {
            return std::pair(a.first.y(), a.first.x()) < std::pair(b.first.y(), b.first.x());
        });
        QStringList keys;
        for (const auto& entry : found)
            keys << entry.second;
        return keys;
    }

    QStringList barEntries() const {
        // The prefix also matches `direct-all`, the button above the bar under large text. It is
        // no entry of the row, whereas `direct-more` is and stays in.
        QStringList keys = keysOnScreen("direct-");
        keys.removeAll("direct-all");
        return keys;
    }

    // Gives the leftmost selected entry, or an empty string when none is selected.
    QString selectedEntry() const {
        for (const QString& key : barEntries()) {
            if (dynamic_cast<Tappable*>(visible(key))->isSelected())
                return key;
        }
        return {};
    }
};

TEST_F(PreferredNavigationTest, TheDefaultChoiceShowsTheStandardBar) {
    openShell({}, {420, 720});
    EXPECT_TRUE(visible("standardNavigation"));
    EXPECT_EQ(barEntries(), QStringList());
}

TEST_F(PreferredNavigationTest, TheStoredChoiceMakesTheBarAndTheRestGoesToMore) {
    // Two of the six sections are chosen, so the other four and the settings row make the five
    // rows expected in the sheet.
    store->records[recordName] = R"(["profile","news"])";
    openShell({}, {420, 720});
    EXPECT_FALSE(visible("standardNavigation"));
    EXPECT_EQ(barEntries(), QStringList({"direct-profile", "direct-news", "direct-more"}));
    // The order in the bar is the stored one, but the shell still starts on the news, here the
    // second entry.
    EXPECT_EQ(selectedEntry(), "direct-news");
    EXPECT_EQ(visible("direct-more")->toolTip(), "Ещё");
    EXPECT_EQ(visible("direct-news")->height(), 66);
    saveScreenshot("preferred_bar", *window);

    click(visible("direct-more"));
    EXPECT_EQ(keysOnScreen("more-"), QStringList({"more-library", "more-calculators", "more-useful",
                                                  "more-shops", "more-settings"}));
    saveScreenshot("preferred_bar_more", *window);
    click(visible("more-calculators"));
    EXPECT_FALSE(visible("bottomSheet"));
    EXPECT_EQ(showing(), "calculators");
    // The calculators have no entry of their own in this bar, so the selection falls to
    // `direct-more` and its tooltip names the open section.
    EXPECT_EQ(selectedEntry(), "direct-more");
    EXPECT_EQ(visible("direct-more")->toolTip(),
              "Ещё, открыт раздел " + titleOf(AppSection::calculators));

    click(visible("direct-profile"));
    EXPECT_EQ(showing(), "profile");
    EXPECT_EQ(selectedEntry(), "direct-profile");
}

TEST_F(PreferredNavigationTest, AllSixReorderedLeaveNoMore) {
    // With all six sections in the bar, no section is left over for `direct-more`.
    store->records[recordName] = R"(["shops","news","library","calculators","useful","profile"])";
    openShell({}, {600, 720});
    EXPECT_EQ(barEntries(), QStringList({"direct-shops", "direct-news", "direct-library",
                                         "direct-calculators", "direct-useful", "direct-profile"}));
}

TEST_F(PreferredNavigationTest, NarrowSlotsKeepTheirWidthAndScroll) {
    store->records[recordName] = R"(["news","library","calculators","useful"])";
    openShell({}, {200, 720});
    // Four chosen entries and `direct-more` make five slots. At 48 each they need 240, more than
    // the 200 of the window, so the row scrolls instead of squeezing them.
    EXPECT_EQ(barEntries().size(), 5);
    EXPECT_EQ(visible("direct-news")->width(), 48);
    EXPECT_EQ(visible("direct-more")->width(), 48);
    EXPECT_TRUE(visible("preferredScroller"));
}

TEST_F(PreferredNavigationTest, TheSelectionFadesUnlessAnimationsAreReduced) {
    store->records[recordName] = R"(["news","profile"])";
    openShell({}, {420, 720});
    // Reads the colour the label has at this moment, so a fade can be caught between its two ends.
    const auto labelColor = [this](const QString& key) {
        return visible(key)->findChild<Text*>()->textStyle().color;
    };
    const QColor idle = colorScheme().onSurfaceVariant;
    const QColor chosen = colorScheme().primary;
    ASSERT_EQ(labelColor("direct-news"), chosen);
    ASSERT_EQ(labelColor("direct-profile"), idle);

    const ScopedReducedAnimations reduced; // Restores the setting at the end.
    click(visible("direct-profile"));
    EXPECT_EQ(labelColor("direct-profile"), chosen);
    EXPECT_EQ(labelColor("direct-news"), idle);

    setReducedAnimations(false);
    // Started before the click, so the measured time covers the whole fade and cannot come out
    // shorter than it.
    QElapsedTimer fade;
    fade.start();
    // Clicked without draining the events after it, which a busy machine could keep at until the
    // whole fade had passed.
    QWidget* news = visible("direct-news");
    QTest::mouseClick(news->window()->windowHandle(), Qt::LeftButton, {},
                      news->mapTo(news->window(), news->rect().center()));
    EXPECT_NE(labelColor("direct-news"), chosen) << "it starts from the old colour";
    // Both labels change together: the old entry has left neither its colour at once nor reached
    // the idle one.
    EXPECT_NE(labelColor("direct-profile"), idle);
    ASSERT_TRUE(waitUntil([&] { return labelColor("direct-news") == chosen; }));
    EXPECT_EQ(labelColor("direct-profile"), idle);
    // Only a lower bound is checked, since a busy machine can stretch the fade but not shorten it.
    EXPECT_GE(fade.elapsed(), 150);
}

TEST_F(PreferredNavigationTest, LargeTextDropsTheLabelsAndOffersEverySection) {
    // Set before the shell is opened, so the bar is laid out for large text from the start.
    const ScopedTextScale text(1.5);
    store->records[recordName] = R"(["shops","news"])";
    openShell({}, {400, 720});
    // Without labels the entry is 50 high, against 66 at the normal text size.
    EXPECT_EQ(visible("direct-news")->height(), 50);
    auto* all = dynamic_cast<Button*>(visible("direct-all"));
    ASSERT_TRUE(all);
    EXPECT_LT(rectIn(*window, all).bottom(), rectIn(*window, visible("direct-news")).top());
    EXPECT_TRUE(findText(*all, titleOf(AppSection::news)));
    saveScreenshot("preferred_bar_large_text", *window);

    click(all);
    // Here the sheet repeats the sections of the bar: the stored two come first, then the others
    // in their usual order, then the settings.
    EXPECT_EQ(keysOnScreen("more-"),
              QStringList({"more-shops", "more-news", "more-library", "more-calculators",
                           "more-useful", "more-profile", "more-settings"}));
    // The focus starts on the current section, the second row, so one Down reaches the library.
    EXPECT_EQ(focused(), "more-news");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(showing(), "library");
    EXPECT_EQ(selectedEntry(), "direct-more");
}

TEST_F(PreferredNavigationTest, TheKeyboardReachesEveryEntry) {
    store->records[recordName] = R"(["library","news"])";
    openShell({}, {420, 720});
    visible("direct-library")->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(showing(), "library");
    EXPECT_EQ(focused(), "direct-library");
    // The first Tab moves from the library to the news and the second to `direct-more`.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "direct-more");
    press(Qt::Key_Space);
    // The library is open but has no row in the sheet, so the focus falls back to the first row;
    // Down then leads to the useful section.
    EXPECT_EQ(focused(), "more-calculators") << "the first row when the current is in the bar";
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(showing(), "useful");
}

TEST_F(PreferredNavigationTest, ASaveElsewhereChangesTheBarAndAnotherScopeHasItsOwn) {
    openShell({}, {420, 720});
    // The choice is saved while the shell is already open, so the standard bar has to be replaced
    // without a restart.
    await(NavigationOptions({AppSection::useful, AppSection::news}).save());
    settle();
    EXPECT_EQ(barEntries(), QStringList({"direct-useful", "direct-news", "direct-more"}));
    EXPECT_EQ(selectedEntry(), "direct-news");

    store->records["veltram.profile.guest." + QString(recordName)] = R"(["library"])";
    {
        const ScopedRecordScope guest("guest");
        // Holds the store's answer back, which keeps the state between asking and knowing the
        // guest's choice on screen long enough to check.
        const Completer<> gate = store->hold();
        // A width of 280 is below the 288 that the standard bar needs at normal text size, so the
        // large text bar stands in for the time being.
        resize(280); // The shell gives its bar a new standard bar under it.
        EXPECT_TRUE(visible("largeTextNavigation")) << "until the guest's choice is read";
        store->stopHolding();
        gate.complete();
        settle();
        EXPECT_EQ(barEntries(), QStringList({"direct-library", "direct-more"}));
    }
}

TEST_F(PreferredNavigationTest, AFailedReadKeepsTheStandardBar) {
    store->records[recordName] = R"(["profile"])";
    // A valid choice is stored, so the standard bar can only remain because the read failed.
    store->failReads = true;
    openShell({}, {420, 720});
    EXPECT_TRUE(visible("standardNavigation"));
}

} // namespace
} // namespace veltram::test
