#include "engine/ui/dialog_route.h"
#include "library/reading_places.h"
#include "scopes/news_actions.h"
#include "tests/app/shell/shell_fixture.h"

#include <QScopeGuard>

namespace veltram::test {
namespace {

using namespace engine;
using ShellRoutesTest = ShellFixture;

TEST_F(ShellRoutesTest, AStartLinkOpensItsSectionAndAnInvalidOneNothing) {
    for (const auto& [link, section] : {std::pair("veltram://go/library", "library"),
                                        {"veltram://go/workout", "useful"},
                                        {"veltram://go/profile", "news"},
                                        {"--help", "news"}}) {
        openShell(link);
        EXPECT_EQ(showing(), section) << link;
    }
}

TEST_F(ShellRoutesTest, AStartLinkWaitsForTheForegroundAndForDialogsAndOpensOnce) {
    Lifecycle::instance().report(LifecycleState::hidden);
    openShell("veltram://go/library");
    showDialog(shell, keyed("dialog"));
    report(LifecycleState::resumed);
    EXPECT_EQ(showing(), "news");

    navigator().pop();
    settle();
    EXPECT_EQ(showing(), "library");
    choose(AppSection::news);
    report(LifecycleState::hidden);
    report(LifecycleState::resumed);
    EXPECT_EQ(showing(), "news");
}

TEST_F(ShellRoutesTest, ALinkToALibraryMaterialOpensItOnceTheCatalogHasLoaded) {
    const QString id = "3f2b8c4e-1a2b-4c3d-8e9f-0a1b2c3d4e5f";
    backend.signIn("anna");
    backend.transport.answer(
        "library", {{"items", Json::array({{{"id", id}, {"title", "Ферритин: норма"}}})}});
    openShell("veltram://go/library?id=" + id);
    ASSERT_TRUE(waitUntil([this] { return visible("libraryMaterialPage") != nullptr; }));
    navigator().pop();
    settle();
    EXPECT_EQ(showing(), "library");
    EXPECT_EQ(await(ReadingPlaceStore("id-anna").load()).last, id) << "the visit is recorded";
}

TEST_F(ShellRoutesTest, AScreenOpensALinkThroughTheShell) {
    openShell();
    choose(AppSection::calculators);
    EXPECT_TRUE(await(NewsActions::open(visible("calculators"), "library")));
    EXPECT_EQ(showing(), "library");
}

TEST_F(ShellRoutesTest, BackClosesOnlyAPageOfTheSectionOnScreen) {
    openShell();
    choose(AppSection::calculators);
    pushSectionPage("tool");
    choose(AppSection::library);
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(showing(), "library");

    choose(AppSection::calculators);
    EXPECT_TRUE(visible("tool") && visible("desktopSidebar"));
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(showing(), "calculators");
}

TEST_F(ShellRoutesTest, OnAPhoneBackRetracesTheSectionsAndThenAsksToLeave) {
    Theme phone = Theme::current();
    const auto restore = qScopeGuard([desktop = phone] { installTheme(desktop); });
    phone.platform = TargetPlatform::android;
    installTheme(phone);
    openShell({}, {400, 720});
    choose(AppSection::library);
    choose(AppSection::useful);

    for (const char* expected : {"library", "news", "news"}) {
        press(Qt::Key_Back);
        EXPECT_EQ(showing(), expected);
    }
    click(visible("exitApplication"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellRoutesTest, TheCalculatorCardsOpenTheirToolsInsideTheSection) {
    openShell();
    choose(AppSection::calculators);
    const std::pair<const char*, UsageScreen> tools[] = {
        {"consumptionCard", UsageScreen::consumption},
        {"eliminationCard", UsageScreen::elimination},
        {"peptidesCard", UsageScreen::peptides},
        {"dosageCard", UsageScreen::dosage},
    };
    for (const auto& [card, screen] : tools) {
        click(visible(card));
        settle();
        EXPECT_TRUE(visible("toolBack") && visible("desktopSidebar")) << card;
        EXPECT_EQ(usage.screens.back(), screen) << card;
        click(visible("toolBack"));
        settle();
        EXPECT_EQ(showing(), "calculators");
    }
    click(visible("consumptionCard"));
    settle();
    EXPECT_TRUE(visible("consumptionScreen"));
    click(visible("toolBack"));
    settle();
    click(visible("dosageCard"));
    settle();
    EXPECT_TRUE(visible("dosageParametersScreen"));
}

} // namespace
} // namespace veltram::test
