#include "engine/ui/bottom_sheet.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "library/library_screen.h"
#include "news/news_screen.h"
#include "scopes/news_actions.h"
#include "scopes/usage_scope.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/await.h"

#include <QAbstractButton>
#include <QTimer>

namespace veltram::test {
namespace {

using namespace engine;
using testing::ElementsAre;
using AppShellTest = ShellFixture;

TEST_F(AppShellTest, PagesAreBuiltAtTheFirstVisitAndKeptExceptTheShops) {
    openShell();
    EXPECT_EQ(showing(), "news");
    EXPECT_FALSE(window->findChild<QWidget*>("library"));
    const auto* news = dynamic_cast<NewsScreen*>(visible("news"));

    choose(AppSection::library);
    const auto* library = dynamic_cast<LibraryScreen*>(visible("library"));
    EXPECT_TRUE(library->active() && !news->active());
    choose(AppSection::shops);
    click(visible("shopsConfirm"));
    const QPointer shops = visible("shops");
    EXPECT_EQ(showing(), "shops");

    choose(AppSection::news);
    choose(AppSection::news);
    EXPECT_EQ(visible("news"), news);
    EXPECT_TRUE(news->active() && !library->active());
    EXPECT_FALSE(shops);
    EXPECT_THAT(usage.screens, ElementsAre(UsageScreen::news, UsageScreen::library,
                                           UsageScreen::shops, UsageScreen::news));
}

TEST_F(AppShellTest, TheKeyboardAloneSwitchesSectionsAndAnswersTheShopsDialog) {
    openShell();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "nav0");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(showing(), "library");
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_EQ(showing(), "calculators");

    // The dialog opens on its first answer; Tab goes on to the second.
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Return})
        press(key);
    EXPECT_EQ(showing(), "shops");
    EXPECT_EQ(focused(), "nav4");
}

TEST_F(AppShellTest, TheShopsAskAtEveryEntryAndOpenOnlyOnConfirmation) {
    openShell();
    const std::function<void()> refusals[] = {
        [&] { click(visible("shopsDecline")); },
        [&] { press(Qt::Key_Escape); },
        [&] {
            clickAt({5, 5});
        },
    };
    for (const auto& refuse : refusals) {
        choose(AppSection::shops);
        ASSERT_TRUE(visible("shopEntryDialog"));
        saveScreenshot("shell_shops_dialog", *window);
        refuse();
        EXPECT_FALSE(visible("shopEntryDialog"));
        EXPECT_EQ(showing(), "news");
    }
    choose(AppSection::shops);
    click(visible("shopsConfirm"));
    choose(AppSection::shops);
    EXPECT_FALSE(visible("shopEntryDialog"));
    EXPECT_EQ(showing(), "shops");

    choose(AppSection::profile);
    choose(AppSection::shops);
    EXPECT_TRUE(visible("shopEntryDialog"));
}

TEST_F(AppShellTest, TheShowcaseLoadsOnlyOnceTheAgeIsConfirmed) {
    backend.transport.answer(
        "shops", {{"items",
                   {{{"id", "s-1"}, {"title", "Atlet Market"}, {"url", "https://atlet.example"}},
                    {{"id", "s-2"},
                     {"title", "Железный клуб"},
                     {"url", "https://club.example"},
                     {"reviews", {{"rating", 4.5}, {"count", 2}}}}}}});
    openShell();
    choose(AppSection::shops);
    click(visible("shopsDecline"));
    EXPECT_FALSE(backend.transport.paths().contains("shops")) << "nothing asked before the answer";

    choose(AppSection::shops);
    click(visible("shopsConfirm"));
    ASSERT_TRUE(waitUntil([&] { return visible("shopShowcase") != nullptr; }));
    settle();
    EXPECT_TRUE(visible("shop-featured-s-1"));
    EXPECT_TRUE(visible("shop-regular-s-2"));
    EXPECT_EQ(backend.transport.paths().count("shops"), 1);
    saveScreenshot("shell_shops", *window);
}

TEST_F(AppShellTest, TheShopsDialogNeverOpensTwiceAndYieldsToAnotherSection) {
    openShell();
    const auto first = shell->select(AppSection::shops);
    await(shell->select(AppSection::shops));
    EXPECT_EQ(window->findChildren<QWidget*>("shopEntryDialog").size(), 1);

    await(shell->select(AppSection::useful));
    await(first);
    EXPECT_FALSE(navigator().canPop());
    EXPECT_EQ(showing(), "useful");
}

TEST_F(AppShellTest, AConfirmationThatOutlivesTheShellTouchesNothing) {
    openShell();
    const auto selection = shell->select(AppSection::shops);
    qobject_cast<QAbstractButton*>(visible("shopsConfirm"))->click(); // no events run
    window.reset();
    EXPECT_THROW(await(selection), CancelledError);
    EXPECT_THAT(usage.screens, ElementsAre(UsageScreen::news));
}

TEST_F(AppShellTest, TheStoredSessionIsRestoredOnlyAfterTheFirstFrame) {
    store->records["veltram_reader_session"] = "token";
    backend.transport.answer("me", signInAnswer("anna"));
    std::optional<bool> touchedBeforeFrame;
    {
        auto hold = std::make_shared<FrameHold>();
        afterNextFrame(&backend, [&] { touchedBeforeFrame = backend.signedIn(); });
        QTimer::singleShot(50, [hold] {});
    }
    openShell();
    EXPECT_EQ(touchedBeforeFrame, false);
    EXPECT_EQ(backend.login(), "anna");
}

TEST_F(AppShellTest, TheAccountIsRefreshedOnLibraryProfileAndResumeWhileSignedIn) {
    openShell();
    choose(AppSection::profile);
    report(LifecycleState::resumed);
    EXPECT_FALSE(backend.transport.paths().contains("me")) << "only the public news feed is read";

    backend.signIn("anna");
    backend.transport.fail("me", ApiException("Нет связи"));
    const auto refreshes = [&] { return backend.transport.paths().count("me"); };
    choose(AppSection::calculators);
    report(LifecycleState::inactive);
    EXPECT_EQ(refreshes(), 0);
    choose(AppSection::library);
    choose(AppSection::profile);
    report(LifecycleState::resumed);
    EXPECT_EQ(refreshes(), 3);
    EXPECT_EQ(showing(), "profile");
}

TEST_F(AppShellTest, AnalyticsFollowTheLifecycle) {
    using enum LifecycleState;
    Lifecycle::instance().report(hidden);
    openShell();
    EXPECT_FALSE(usage.inForeground);
    for (const auto& [state, inForeground] : {std::pair(resumed, true),
                                              {inactive, true},
                                              {paused, false},
                                              {inactive, false},
                                              {resumed, true},
                                              {hidden, false},
                                              {resumed, true},
                                              {detached, false}}) {
        report(state);
        EXPECT_EQ(usage.inForeground, inForeground) << static_cast<int>(state);
    }
}

TEST_F(AppShellTest, ImportsAreSafeOnlyOnTheBareShellAndOnTheSyncPage) {
    openShell();
    EXPECT_TRUE(observer->safeForImport());
    const struct {
        std::function<void()> open;
        bool safe;
        bool dialog;
    } cases[] = {
        {[&] { pushPage(keyed("page")); }, false, false},
        {[&] { pushPage(keyed("page"), "personal-sync"); }, true, false},
        {[&] { showDialog(shell, keyed("dialog")); }, false, true},
        {[&] { showBottomSheet(shell, keyed("sheet")); }, false, true},
    };
    for (const auto& [open, safe, dialog] : cases) {
        open();
        EXPECT_EQ(observer->safeForImport(), safe);
        EXPECT_EQ(observer->dialogOpen(), dialog);
        navigator().pop();
        EXPECT_TRUE(observer->safeForImport() && !observer->dialogOpen());
    }
    for (const AppSection section : {AppSection::calculators, AppSection::useful}) {
        choose(section);
        pushSectionPage("tool");
        choose(AppSection::news);
        EXPECT_FALSE(observer->safeForImport()) << "also while another section shows";
        choose(section);
        Navigator::of(visible("tool"))->pop();
        EXPECT_TRUE(observer->safeForImport());
    }
}

TEST_F(AppShellTest, AnUpdateFoundUnderADialogIsOfferedWhenThatCloses) {
    openShell();
    choose(AppSection::shops);
    updates.release();
    settle();
    EXPECT_TRUE(updates.canPromptAutomatically());
    press(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(updates.canPromptAutomatically());
}

TEST_F(AppShellTest, ScreensFindTheShellsServicesUntilItEnds) {
    openShell();
    const QWidget* page = &pushPage(keyed("page"));
    EXPECT_TRUE(backend.usage() && UsageScope::maybeOf(page) == backend.usage());
    ASSERT_TRUE(LiveWorkout::of(page));
    LiveWorkout::of(page)->showUseful();
    EXPECT_EQ(shell->section(), AppSection::useful);
    EXPECT_TRUE(newsPush.started() && newsPush.openNews());

    delete shell;
    EXPECT_FALSE(UsageScope::maybeOf(page) || LiveWorkout::of(page) || backend.usage());
    EXPECT_FALSE(await(NewsActions::open(page, "news")));
    EXPECT_FALSE(newsPush.openNews() || observer->routeChanged || observer->sectionPageOpen);
    updates.release();
    report(LifecycleState::resumed);
    EXPECT_TRUE(updates.canPromptAutomatically());
}

} // namespace
} // namespace veltram::test
