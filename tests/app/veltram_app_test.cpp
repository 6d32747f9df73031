#include "app/veltram_app.h"

#include "app/privacy_host.h"
#include "app/shell/app_shell.h"
#include "engine/ui/dialog_route.h"
#include "scopes/account_transition.h"
#include "scopes/personal_sync_scope.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

using namespace engine;

struct ChoosingWorkspace : PersonalWorkspace {
    std::optional<QString> pending() const override { return pendingProfile; }

    void settle(const QString& scope) {
        pendingProfile.reset();
        setActiveRecordScope(scope);
        notifyListeners();
    }

    std::optional<QString> pendingProfile;
};

class VeltramAppTest : public WindowFixture {
protected:
    void start(std::optional<QString> startLink = {}) {
        open(new VeltramApp(startLink, PublicNewsCache::forServer(QUrl("https://example.org")),
                            workspace, backend));
    }

    AppShell* shell() const { return window->findChild<AppShell*>(); }
    ValueNotifier<bool>& privacy() const { return window->findChild<PrivacyHost*>()->hidden(); }

    /// What the sign-in form does after a recovery.
    Task<> recover() {
        backend.signIn("anna");
        return AccountTransition::maybeOf(shell())(&navigator(), "K7QF-2M9X");
    }

    bool codeShown() const {
        settle();
        return window->findChild<QWidget*>("recoveryCode");
    }

    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    FakeBackend backend;
    std::shared_ptr<ChoosingWorkspace> workspace = std::make_shared<ChoosingWorkspace>();
};

TEST_F(VeltramAppTest, AChangeOfScopeReplacesTheApplicationAndKeepsItsControllers) {
    start("veltram://go/library");
    EXPECT_EQ(shell()->section(), AppSection::library);
    const QPointer oldShell = shell();
    const QPointer oldWorkout = LiveWorkout::of(shell());
    const QPointer oldUsage = backend.usage();
    const QPointer sync = PersonalSyncScope::maybeOf(shell());
    const auto answer = showDialog<bool>(shell(), keyed<bool>("dialog")).result();
    EXPECT_FALSE(sync->canImport());

    workspace->settle("guest");
    settle();
    EXPECT_FALSE(oldShell || oldWorkout || oldUsage || visible("dialog"));
    EXPECT_EQ(await(answer), std::nullopt);
    EXPECT_TRUE(visible("profile") && visible("desktopSidebar")) << "and no start link again";
    EXPECT_TRUE(backend.usage());
    EXPECT_EQ(PersonalSyncScope::maybeOf(shell()), sync);
    EXPECT_TRUE(sync->canImport()) << "asks the new observer";

    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "hidePersonalData") << "the sidebar's brand row comes first";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "nav0");
}

TEST_F(VeltramAppTest, ThePrivacyButtonCoversTheApplicationUntilTheDataIsShown) {
    start();
    click(visible("privacyButton"));
    settle();
    EXPECT_TRUE(privacy().value());
    EXPECT_TRUE(visible("privacyCover"));
    EXPECT_FALSE(visible("desktopSidebar"));
    workspace->settle("guest");
    settle();
    EXPECT_TRUE(visible("privacyCover")) << "the rebuilt application stays covered";
    click(visible("revealData"));
    settle();
    EXPECT_FALSE(privacy().value());
    EXPECT_TRUE(visible("profile") && visible("desktopSidebar"));

    resize(600);
    settle();
    EXPECT_TRUE(visible("shellAppBar")->isAncestorOf(visible("hidePersonalData")));
}

TEST_F(VeltramAppTest, OtherAccountChangesLeaveTheApplicationAsItIs) {
    setActiveRecordScope("guest");
    start();
    const QPointer page = &pushPage(keyed("page"));
    backend.signIn("anna");
    workspace->settle("guest");
    settle();
    EXPECT_TRUE(page && page->isCurrent());
    EXPECT_EQ(shell()->section(), AppSection::news);
}

TEST_F(VeltramAppTest, AStartLinkStillWaitingIsDroppedWithItsScope) {
    Lifecycle::instance().report(LifecycleState::hidden);
    start("veltram://go/library");
    workspace->settle("guest");
    settle();
    Lifecycle::instance().report(LifecycleState::resumed);
    settle();
    EXPECT_EQ(shell()->section(), AppSection::profile);
}

TEST_F(VeltramAppTest, TheRecoveryCodeWaitsForTheChoiceAndPrivacyAndShowsInTheNewApplication) {
    start();
    workspace->pendingProfile = "profile";
    const auto finished = recover();
    EXPECT_FALSE(codeShown());

    privacy().setValue(true);
    workspace->settle("profile");
    EXPECT_FALSE(codeShown());
    EXPECT_FALSE(shell()->isVisible()) << "privacy outlasts the change of scope";

    privacy().setValue(false);
    EXPECT_TRUE(codeShown());
    EXPECT_EQ(shell()->section(), AppSection::profile);
    EXPECT_FALSE(finished.isDone());
    click(visible("recoveryCodeSaved"));
    await(finished);
}

TEST_F(VeltramAppTest, TheRecoveryCodeSurvivesTheRebuildThatItsSignInCauses) {
    start();
    backend.signIn("anna");
    workspace->settle("profile");
    spawn(AccountTransition::maybeOf(shell())(&navigator(), "K7QF-2M9X"));
    EXPECT_TRUE(codeShown());
    EXPECT_EQ(shell()->section(), AppSection::profile);
}

TEST_F(VeltramAppTest, AWaitingSignInEndsQuietlyWithItsAccountOrTheApplication) {
    start();
    privacy().setValue(true);
    const auto replaced = recover();
    settle();
    backend.signIn("boris");
    privacy().setValue(false);
    await(replaced);
    EXPECT_FALSE(codeShown());

    privacy().setValue(true);
    const auto closed = recover();
    settle();
    window.reset();
    EXPECT_THROW(await(closed), CancelledError);
}

} // namespace
} // namespace veltram::test
