/*
 * Opens the profile section inside a full shell and checks that its cards are there and that the
 * updates button scrolls to the right one. The scroll position is compared before and after the
 * click, in a window too low to show the card at the top.
 */
#include "engine/ui/scroll_view.h"
#include "profile/profile_screen.h"
#include "tests/app/shell/shell_fixture.h"

#include <QScrollBar>

namespace veltram::test {
namespace {

using namespace engine;
using ProfileSection = ShellFixture;

TEST_F(ProfileSection, HostsTheCardsOfTheShell) {
    openShell({}, {1280, 720});
    choose(AppSection::profile);
    ASSERT_TRUE(dynamic_cast<ProfileScreen*>(visible("profile")));
    for (const char* key : {"accountForm", "navigationSettingsButton", "appInviteCard",
                            "updateCard", "usageAnalyticsCard", "showUpdates"})
        EXPECT_TRUE(visible(key)) << key;
    // The other cards appear without an account, but this one must stay away until somebody signs
    // in.
    EXPECT_FALSE(visible("personalSync")) << "nobody is signed in";
    saveScreenshot("profile_section", *window);
}

TEST_F(ProfileSection, TheUpdatesButtonBringsTheirCardIntoView) {
    openShell({}, {420, 640});
    // A bar made from a stored choice names its entry `direct-profile`; without one, `choose`
    // finds the section by its number.
    if (QWidget* profile = visible("direct-profile"))
        click(profile);
    else
        choose(AppSection::profile);
    QWidget* card = visible("updateCard");
    ASSERT_TRUE(card);
    auto* page = dynamic_cast<ScrollView*>(card->parentWidget());
    // Climbs from the card until a ScrollView is met, so the test does not depend on how deeply
    // the card is nested.
    for (QWidget* above = card; above && !page; above = above->parentWidget())
        page = dynamic_cast<ScrollView*>(above);
    ASSERT_TRUE(page);
    // The page starts at the top, which makes any later value above 0 the work of the button.
    EXPECT_EQ(page->verticalScrollBar()->value(), 0);
    click(visible("showUpdates"));
    settle();
    const int top = card->mapTo(page->viewport(), QPoint()).y();
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
    // The card should stop 4 percent down the view, give or take 2: for a viewport 500 high that
    // is 20 below its top edge.
    EXPECT_NEAR(top, page->viewport()->height() * 0.04, 2) << "near the top of the view";
    saveScreenshot("profile_updates_in_view", *window);
}

} // namespace
} // namespace veltram::test
