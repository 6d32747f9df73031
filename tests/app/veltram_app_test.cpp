/*
 * Runs the whole application over a fake backend and checks what a change of record scope replaces
 * and what it keeps. The shell and the objects below it are built anew, while privacy, the sync
 * controller and a recovery code still waiting to be shown carry over. Most tests sign in and
 * settle the scope as two separate steps through a workspace under their control; the last two use
 * the real PersonalWorkspace, which picks the scope itself or locks when the store stays silent.
 */
#include "app/veltram_app.h"

#include "app/privacy_host.h"
#include "app/shell/app_shell.h"
#include "backend/service_origin.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/text.h"
#include "scopes/account_transition.h"
#include "scopes/personal_sync_scope.h"
#include "sync/personal_sync.h"
#include "tests/support/application_tools.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/window_fixture.h"

#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

/// Sets the scope by hand, whatever account the client holds.
struct ChoosingWorkspace : PersonalWorkspace {
    // While this holds a value the choice of journals counts as open, and a recovery code has to
    // wait. Tests set the field directly; settle() clears it.
    std::optional<QString> pending() const override { return pendingProfile; }
    // Does nothing, so signing in leaves the scope alone until a test calls settle().
    void select(const AppBackend&) override {}

    // The listeners are told last: when they rebuild the application, the choice is already closed
    // and the new scope active.
    void settle(const QString& scope) {
        pendingProfile.reset();
        setActiveRecordScope(scope);
        notifyListeners();
    }

    std::optional<QString> pendingProfile;
};

class VeltramAppTest : public WindowFixture {
protected:
    /// With the workspace settled beforehand, on the scope that the test has set.
    void start(std::optional<QString> startLink = {}) {
        // Preparing the workspace may set a scope of its own, so the one chosen by the test is
        // kept and put back. Without this, a test that sets "guest" before start() could open
        // under another scope.
        const QString scope = activeRecordScope();
        await(workspace->prepare());
        setActiveRecordScope(scope);
        open(new VeltramApp(startLink, PublicNewsCache::forServer(QUrl("https://example.org")),
                            workspace, backend));
    }

    // Looked up anew on each call, because a change of scope destroys the shell. A pointer held
    // across settle() has to be a QPointer.
    AppShell* shell() const { return window->findChild<AppShell*>(); }
    ValueNotifier<bool>& privacy() const { return window->findChild<PrivacyHost*>()->hidden(); }

    /// What the sign-in form does after a recovery.
    Task<> recover() {
        // The sign-in comes first because the waiting transition belongs to the account held at
        // that time; another account signing in later ends it.
        backend.signIn("anna");
        return AccountTransition::maybeOf(shell())(&navigator(), "K7QF-2M9X");
    }

    // Settling first gives the code its chance to appear, so a false result means more than "not
    // yet". The search is for presence in the window, not visibility: even a hidden code counts as
    // shown.
    bool codeShown() const {
        settle();
        return window->findChild<QWidget*>("recoveryCode");
    }

    ScopedRecordScope scope;
    ScopedApplicationTools tools;
    ScopedFakeSecureStore store;
    FakeBackend backend;
    std::shared_ptr<ChoosingWorkspace> workspace = std::make_shared<ChoosingWorkspace>();
};

TEST_F(VeltramAppTest, AChangeOfScopeReplacesTheApplicationAndKeepsItsControllers) {
    start("veltram://go/library");
    EXPECT_EQ(shell()->section(), AppSection::library);
    // A QPointer turns null when its object is destroyed, which is how the test tells replaced
    // objects from kept ones. The old usage must be gone although backend.usage() answers again,
    // while the sync controller must be the very same object.
    const QPointer oldShell = shell();
    const QPointer oldWorkout = LiveWorkout::of(shell());
    const QPointer oldUsage = backend.usage();
    const QPointer sync = static_cast<PersonalSync*>(PersonalSyncScope::maybeOf(shell()));
    const auto answer = showDialog<bool>(shell(), keyed<bool>("dialog")).result();
    EXPECT_FALSE(sync->canImport());

    workspace->settle("guest");
    settle();
    EXPECT_FALSE(oldShell || oldWorkout || oldUsage || visible("dialog"));
    // The dialog goes down with the old application, and whoever awaits its result gets no value
    // instead of waiting forever.
    EXPECT_EQ(await(answer), std::nullopt);
    EXPECT_TRUE(visible("profile") && visible("desktopSidebar")) << "and no start link again";
    EXPECT_TRUE(backend.usage());
    EXPECT_EQ(PersonalSyncScope::maybeOf(shell()), sync.data());
    EXPECT_TRUE(sync->canImport()) << "asks the new observer";

    // The focus that the old application held goes to the first control of the new one.
    EXPECT_EQ(focused(), "hidePersonalData") << "the sidebar's brand row comes first";
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "nav0");
}

TEST_F(VeltramAppTest, TheAccountSignedInOrOutTakesTheFocusThatTheFormLetGo) {
    setActiveRecordScope("guest");
    start();
    // The sign-in form lets the keyboard go as it sends, and the application is built anew.
    const auto change = [this](const QString& scope) {
        // Clearing the focus first leaves the rebuild no focused widget to take over from, so the
        // new application has to find the right control by itself.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        workspace->settle(scope);
        settle();
    };
    backend.signIn("anna");
    change("anna");
    EXPECT_EQ(focused(), "accountSignOut");

    // Signed out on the device, whatever the service answers.
    EXPECT_THROW(await(backend.logout()), ApiException);
    EXPECT_FALSE(backend.login());
    change("guest");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // isAncestorOf() is false for the widget itself, so the case where the login control holds the
    // focus directly is compared separately.
    EXPECT_TRUE(visible("accountLogin")->isAncestorOf(QApplication::focusWidget())
                || visible("accountLogin") == QApplication::focusWidget())
        << focused().toStdString();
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

TEST_F(VeltramAppTest, TheNarrowBarLaysOutThePrivacyButtonOnceItFindsItsHost) {
    start();
    // The widths 360 and 340 lie on either side of the 350 px limit checked below.
    for (const int width : {600, 360, 340, 320}) {
        resize(width);
        QWidget* bar = visible("shellAppBar");
        ASSERT_TRUE(bar) << width;
        saveScreenshot("shell_bar_" + QString::number(width), *bar);
        const QRect privacy = rectIn(*bar, visible("privacyButton"));
        const QRect today = rectIn(*bar, visible("todayShortcut"));
        EXPECT_EQ(privacy.size(), QSize(40, 40)) << width;
        EXPECT_LE(privacy.right(), today.left()) << width << ": nothing covers it";
        EXPECT_EQ(privacy.center().y(), bar->rect().center().y()) << width;
        // Compares two truth values, so it tests both directions: at 600 and 360 the shortcut must
        // not be 40 px wide, at 340 and 320 it must be exactly that.
        EXPECT_EQ(today.width() == 40, width < 350) << width << ": only the icon below 350 px";
        EXPECT_EQ(today.height(), 40) << width << ": as tall as the bar's icon buttons";
        EXPECT_EQ(today.center().y(), bar->rect().center().y()) << width;
        const QWidget* button = visible("open-today");
        for (const auto* label : button->findChildren<engine::Text*>()) {
            const QRect shown(label->mapTo(button, QPoint()), label->size());
            EXPECT_TRUE(button->rect().contains(shown)) << width << ": the label fits the button";
        }
    }
    resize(600);
    EXPECT_GT(rectIn(*window, visible("todayShortcut")).width(), 40) << "and back";
}

TEST_F(VeltramAppTest, OtherAccountChangesLeaveTheApplicationAsItIs) {
    setActiveRecordScope("guest");
    start();
    const QPointer page = &pushPage(keyed("page"));
    backend.signIn("anna");
    // Settling on the scope already active still notifies the listeners. The pushed page and the
    // news section must survive that, where a rebuild would have opened the profile.
    workspace->settle("guest");
    settle();
    EXPECT_TRUE(page && page->isCurrent());
    EXPECT_EQ(shell()->section(), AppSection::news);
}

TEST_F(VeltramAppTest, AStartLinkStillWaitingIsDroppedWithItsScope) {
    // Reported before start(), so that the link stays waiting while the application is hidden. The
    // later resumed report would deliver it if it were still held; it also puts the shared
    // Lifecycle back for the tests that follow.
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

    // Privacy goes up before the choice is settled, so one obstacle is always left and each is
    // seen to hold the code back by itself.
    privacy().setValue(true);
    workspace->settle("profile");
    EXPECT_FALSE(codeShown());
    EXPECT_FALSE(shell()->isVisible()) << "privacy outlasts the change of scope";

    privacy().setValue(false);
    EXPECT_TRUE(codeShown());
    EXPECT_EQ(shell()->section(), AppSection::profile);
    // Showing the code does not finish the task; it ends once the reader confirms that the code is
    // saved.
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
    // Privacy keeps the code from showing, so the transition is still waiting when its account is
    // replaced. The second sign-in must come before privacy is lifted, or the first account's code
    // would appear.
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
    // Destroying the window ends the wait with CancelledError, whereas a replaced account lets the
    // task return normally.
    window.reset();
    EXPECT_THROW(await(closed), CancelledError);
}

class RealWorkspaceTest : public WindowFixture {
protected:
    ScopedRecordScope scope;
    ScopedApplicationTools tools;
    ScopedFakeSecureStore store;
    FakeBackend backend;
    std::shared_ptr<PersonalWorkspace> workspace = std::make_shared<PersonalWorkspace>();
};

TEST_F(RealWorkspaceTest, TheFirstAccountChoosesAndTheApplicationFollowsItsChoice) {
    // Prepared for the logout at the end of the test, which has to succeed here.
    backend.transport.answer("logout", Json::object());
    open(new VeltramApp({}, PublicNewsCache::forServer(QUrl("https://example.org")), workspace,
                        backend));
    settle();
    ASSERT_TRUE(visible("desktopSidebar"));
    EXPECT_EQ(activeRecordScope(), "");

    backend.signIn("anna");
    settle();
    EXPECT_TRUE(visible("chooseJournals"));
    EXPECT_FALSE(visible("desktopSidebar"));
    const QString anna = readerHash(serviceOrigin(), "id-anna");
    // The account's scope is active while the question is still open, so the scope alone does not
    // tell that the application is back; the sidebar does.
    EXPECT_EQ(activeRecordScope(), anna);

    click(visible("separateLocalJournals"));
    settle();
    EXPECT_FALSE(visible("chooseJournals"));
    EXPECT_TRUE(visible("desktopSidebar") && visible("profile"))
        << "the application is built again under the account's scope";
    EXPECT_EQ(activeRecordScope(), anna);

    await(backend.logout());
    settle();
    EXPECT_EQ(activeRecordScope(), "");
    EXPECT_TRUE(visible("desktopSidebar"));
}

TEST(VeltramAppStart, DrawsItsWindowWhileTheStoreDoesNotAnswerAndThenOffersToTryAgain) {
    const ScopedReducedAnimations stillness;
    const ScopedRecordScope scope;
    const ScopedApplicationTools tools;
    const ScopedFakeSecureStore store;
    FakeBackend backend;
    // Holds back the store's answers until silent.complete(), so the workspace can get its scope
    // only by giving up.
    const auto silent = store->hold();
    const auto workspace = std::make_shared<PersonalWorkspace>(std::chrono::milliseconds(200));
    std::unique_ptr<QWidget> window(new VeltramApp(
        "veltram://go/library", PublicNewsCache::forServer(QUrl("https://example.org")), workspace,
        backend));
    window->resize(1280, 720);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    await(endOfFrame());
    drainEvents();
    EXPECT_FALSE(window->findChild<AppShell*>()) << "nothing reads a record before the scope";
    EXPECT_FALSE(workspace->prepared());

    // The workspace was given 200 ms to hear from the store; waiting 300 ms passes that limit, and
    // it locks.
    QTest::qWait(300);
    drainEvents();
    EXPECT_TRUE(workspace->locked());
    EXPECT_EQ(activeRecordScope(), "locked");
    const QWidget* page = findVisible(*window, "lockedJournals");
    EXPECT_TRUE(page);
    EXPECT_FALSE(findVisible(*window, "desktopSidebar"));

    // The reads still waiting end while the client they belong to is there.
    window.reset();
    silent.complete();
    drainEvents();
}

} // namespace
} // namespace veltram::test
