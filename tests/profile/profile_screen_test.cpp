/*
 * Operates the profile page as a user would, with clicks and keys, and checks what it shows and
 * what reaches the local test service. Canned answers or held calls are registered by path before
 * the action that needs them; then openProfile builds the page, and waits let the asynchronous
 * sign-in, sign-out or restoring finish. Widgets are found by key through visible(), so a null
 * result also serves as proof that something is not shown. The fixture's service, backend and
 * secure store are shared by the page and the test.
 */
#include "profile/profile_screen.h"

#include "backend/service_origin.h"
#include "navigation/navigation_settings.h"
#include "updates/update_card.h"

#include "engine/ui/snack_bar.h"
#include "scopes/personal_sync_scope.h"
#include "scopes/usage_scope.h"
#include "sync/personal_sync.h"

#include "engine/ui/form_field.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "tests/support/application_tools.h"
#include "tests/support/await.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/test_service.h"
#include "tests/support/window_fixture.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

// 64 letters, in both cases. The recovery test cuts off one to get a code that is refused.
const QString recoveryCode = QString(40, 'a') + QString(24, 'F');

// Token and id are derived from the login, so "anna" gives "token-anna", which the sign-out test
// later expects in the Authorization header.
Json accountAnswer(const QString& login) {
    return {{"token", "token-" + login}, {"account", {{"login", login}, {"id", "id-" + login}}}};
}

/// The profile of a signed-out device, against the local test service.
class ProfileScreenTest : public WindowFixture {
protected:
    ScopedApplicationTools tools;

    /// The requests still under way end before the backend goes.
    void TearDown() override {
        WindowFixture::TearDown();
        service.dropConnections();
    }

    void openProfile(QSize size = {1280, 900}, bool withUpdates = true) {
        openPage(
            [this, withUpdates](QWidget*) {
                // Without updates the function itself stays empty, instead of returning no widget.
                std::function<QWidget*()> updateCard;
                if (withUpdates)
                    updateCard = [this] { return new UpdateCard(updates); };
                return screen = new ProfileScreen(
                           {.backend = backend,
                            .navigationCard = [] { return new NavigationSettingsButton; },
                            .updateCard = updateCard});
            },
            size);
    }

    // Null when the key is not visible or belongs to another kind of widget.
    QLineEdit* editor(const QString& key) const {
        auto* field = qobject_cast<TextField*>(visible(key));
        return field ? field->editor() : nullptr;
    }

    /// Clicks into the field and types, as a user does.
    void type(const QString& key, const QString& text) const {
        // The keys go to whatever the field holds already; tests that want to replace a text call
        // setText on the editor.
        QLineEdit* line = editor(key);
        ASSERT_TRUE(line) << key;
        click(line);
        QTest::keyClicks(line, text);
        drainEvents();
    }

    QString errorOf(const QString& key) const {
        auto* field = qobject_cast<FormField*>(visible(key));
        // A missing field gives a text of its own, as an empty string would read as a field
        // without an error.
        return field ? field->errorText() : "(no field)";
    }

    QString shownError() const {
        auto* line = qobject_cast<Text*>(visible("accountError"));
        // Gives an empty text when no error line is visible, so tests can wait for it to become
        // non-empty.
        return line ? line->text() : QString();
    }

    // Needs the submit button on screen, that is the form and not the account summary.
    QString submitLabel() const { return visible("accountSubmit")->accessibleName(); }

    /// Waits for the sign-in to end in the account summary.
    void awaitSummary() const {
        ASSERT_TRUE(waitUntil([this] { return visible("accountSignOut") != nullptr; }));
        settle();
    }

    QString sentBody(std::size_t index = 0) const {
        return QString::fromUtf8(service.calls.at(index).body);
    }

    // The order of these members matters: the backend is built from the service's endpoint, and as
    // it is declared later it is destroyed first, while the store and the service still exist.
    ScopedFakeSecureStore store;
    TestService service;
    AppBackend backend{service.endpoint()};
    AppUpdates updates{AppUpdates::Operations{}};
    ProfileScreen* screen = nullptr;
};

TEST_F(ProfileScreenTest, SignsInWithTheKeyboardAndOut) {
    service.answer("/v1/auth/login", accountAnswer("anna"));
    service.answer("/v1/me", {{"account", {{"login", "anna"}, {"id", "id-anna"}}}});
    service.answer("/v1/logout", {{"ok", true}});
    openProfile();
    saveScreenshot("profile_sign_in", *window);
    EXPECT_EQ(visible("accountPassword")->findChild<QLineEdit*>()->echoMode(), QLineEdit::Password);

    // Blanks around the login are typed on purpose and must be gone from the request, whereas
    // those around the password must be kept.
    type("accountLogin", " anna ");
    press(Qt::Key_Return);
    EXPECT_TRUE(editor("accountPassword")->hasFocus()) << "Enter leads on to the password";
    QTest::keyClicks(editor("accountPassword"), " secret ");
    press(Qt::Key_Return);
    awaitSummary();

    // At least one call, as others, such as the one for the account, may follow the sign-in.
    ASSERT_GE(service.calls.size(), 1U);
    EXPECT_EQ(service.calls[0].path(), "/v1/auth/login");
    EXPECT_EQ(sentBody(), R"({"login":"anna","password":" secret "})")
        << "the password goes as typed";
    EXPECT_TRUE(findText(*window, "anna"));
    EXPECT_TRUE(findText(*window, "Вы вошли в аккаунт"));
    EXPECT_TRUE(visible("openCoach")) << "an account id is known";
    saveScreenshot("profile_signed_in", *window);

    click(visible("accountSignOut"));
    ASSERT_TRUE(waitUntil([this] { return visible("accountForm") != nullptr; }));
    EXPECT_FALSE(visible("openCoach"));
    EXPECT_FALSE(backend.signedIn());
    // The form can be back before the request to log out reaches the service, so that one is
    // awaited separately.
    ASSERT_TRUE(waitUntil(
        [this] { return !service.calls.empty() && service.calls.back().path() == "/v1/logout"; }));
    // The backend no longer counts as signed in at this point, yet the request must still carry
    // the token of the session it ends.
    EXPECT_EQ(service.calls.back().header("Authorization"), "Bearer token-anna");
    EXPECT_EQ(editor("accountLogin")->text(), "") << "the form starts afresh";
}

TEST_F(ProfileScreenTest, AnEmptyFormIsRefusedWithoutAskingTheService) {
    openProfile();
    click(visible("accountSubmit"));
    EXPECT_EQ(errorOf("accountLogin"), "Введите логин");
    EXPECT_EQ(errorOf("accountPassword"), "Введите пароль");
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(ProfileScreenTest, AFailedSubmitLeavesThePageWhereItWas) {
    for (const QString mode : {"accountModeRegister", "accountModeSwitch"}) {
        // A phone-sized window, in which the page may have to scroll.
        openProfile({360, 720});
        click(visible(mode));
        settle();
        QWidget* area = visible("accountLogin");
        // Climbs from the field to the scroll area around it, and ends with null if there is none.
        while (area && !qobject_cast<QScrollArea*>(area))
            area = area->parentWidget();
        ASSERT_TRUE(area);
        QScrollBar* page = static_cast<QScrollArea*>(area)->verticalScrollBar();
        const int before = page->value();
        click(visible("accountSubmit"));
        settle();
        EXPECT_EQ(errorOf("accountLogin"), "Введите логин") << mode;
        // The error texts and any change of focus must not scroll the page away from the button
        // just clicked.
        EXPECT_EQ(page->value(), before) << mode;
    }
}

TEST_F(ProfileScreenTest, PasswordLimitsDependOnTheMode) {
    openProfile();
    // Signing in accepts passwords that registering would not: 100 characters pass in the first
    // mode, while the second stops after 48. The pairs 48 and 49 stand on both sides of that
    // limit.
    const std::tuple<QString, int, QString> cases[] = {
        {"accountModeLogin", 129, "Пароль слишком длинный"},
        {"accountModeLogin", 100, ""},
        {"accountModeRegister", 49, "Пароль — от 6 до 48 символов"},
        {"accountModeRegister", 5, "Пароль — от 6 до 48 символов"},
        {"accountModeRegister", 48, ""},
    };
    for (const auto& [mode, length, error] : cases) {
        click(visible(mode));
        // Replaces the text of the previous case; typing would add to it.
        editor("accountPassword")->setText(QString(length, 'p'));
        click(visible("accountSubmit"));
        EXPECT_EQ(errorOf("accountPassword"), error) << mode << ' ' << length;
    }
    // Even the passwords that pass send nothing, because the other field is still refused.
    EXPECT_TRUE(service.calls.empty()) << "the login was empty all along";
}

TEST_F(ProfileScreenTest, RegistersWithANormalisedPhone) {
    // The answer has no account id, on which the entry to the coach depends at the end of the
    // test.
    service.answer("/v1/auth/register-phone",
                   {{"token", "token-new"}, {"account", {{"login", "new_reader"}}}});
    service.answer("/v1/me", {{"account", {{"login", "new_reader"}}}});
    openProfile();
    // Both fields are filled in sign-in mode first, to see what the change of mode keeps.
    type("accountLogin", "new_reader");
    type("accountPassword", "password");
    click(visible("accountModeRegister"));
    EXPECT_EQ(editor("accountLogin")->text(), "new_reader") << "the login stays";
    EXPECT_EQ(editor("accountPassword")->text(), "") << "the password goes";
    EXPECT_TRUE(
        findText(*window, "3–40 символов: латинские буквы, цифры и нижнее подчёркивание (_)"));
    saveScreenshot("profile_register", *window);

    // Typed the way people write it; in the request the leading 8 has become +7, and brackets,
    // blanks and dashes are gone.
    type("accountPhone", "8 (900) 123-45-67");
    press(Qt::Key_Return);
    // Enter moves on from the phone to the password, as it is not the last field.
    EXPECT_TRUE(editor("accountPassword")->hasFocus());
    QTest::keyClicks(editor("accountPassword"), "password");
    press(Qt::Key_Return);
    awaitSummary();
    EXPECT_EQ(service.calls[0].path(), "/v1/auth/register-phone");
    EXPECT_EQ(sentBody(), R"({"login":"new_reader","password":"password","phone":"+79001234567"})");
    EXPECT_FALSE(visible("openCoach")) << "no account id was given";
}

TEST_F(ProfileScreenTest, RecoveryShowsTheNewCodeOnce) {
    Json answer = accountAnswer("anna");
    answer["recoveryCode"] = "fresh-code";
    service.answer("/v1/auth/recover", answer);
    service.answer("/v1/me", {{"account", {{"login", "anna"}, {"id", "id-anna"}}}});
    openProfile();
    click(visible("accountModeSwitch"));
    EXPECT_TRUE(findText(*window, "Восстановить доступ"));
    EXPECT_FALSE(visible("accountMode"));
    type("accountLogin", "anna");
    type("accountPassword", "new password");
    press(Qt::Key_Return);
    EXPECT_TRUE(editor("accountRecovery")->hasFocus());
    // 63 characters once the blanks are cut off, one too few, so the form refuses it without a
    // request.
    QTest::keyClicks(editor("accountRecovery"), "  " + recoveryCode.left(63) + "  ");
    press(Qt::Key_Return);
    EXPECT_EQ(errorOf("accountRecovery"), "Введите код от Divarivu или ранее сохранённый код");
    saveScreenshot("profile_recover", *window);
    EXPECT_TRUE(service.calls.empty());

    // The same blanks around the full code do no harm, and the request below holds the code
    // without them.
    editor("accountRecovery")->setText("  " + recoveryCode + "  ");
    click(visible("accountSubmit"));
    // The new code is shown before the account summary, and stays until the user confirms having
    // saved it.
    ASSERT_TRUE(waitUntil([this] { return visible("recoveryCode") != nullptr; }));
    EXPECT_EQ(sentBody(), R"({"login":"anna","password":"new password","recoveryCode":")"
                              + recoveryCode + R"("})");
    click(visible("recoveryCodeSaved"));
    settle();
    EXPECT_FALSE(visible("recoveryCode"));
    EXPECT_TRUE(visible("accountSignOut"));
}

TEST_F(ProfileScreenTest, RecoveryLeadsToTheAuthorAndBackToSignIn) {
    ScopedFakeUrlOpener browser;
    openProfile();
    type("accountLogin", "anna");
    type("accountPassword", "secret");
    // Changing to recovery and back keeps the login but clears the password, which the last two
    // checks confirm.
    click(visible("accountModeSwitch"));
    click(visible("accountContact"));
    ASSERT_EQ(browser->requests.size(), 1U);
    // The fake opener only records the request, so no browser starts.
    EXPECT_EQ(browser->requests[0].scheme(), "https");
    click(visible("accountModeSwitch"));
    EXPECT_TRUE(visible("accountMode"));
    EXPECT_FALSE(visible("accountRecovery"));
    EXPECT_EQ(editor("accountLogin")->text(), "anna");
    EXPECT_EQ(editor("accountPassword")->text(), "");
}

TEST_F(ProfileScreenTest, TheServicesRefusalStaysUntilTheNextEdit) {
    // The markup in the message shows whether the page would interpret text that comes from the
    // service.
    service.answer("/v1/auth/login", {{"error", "<b>Неверный</b> пароль"}}, 401);
    openProfile();
    type("accountLogin", "anna");
    type("accountPassword", "wrong");
    click(visible("accountSubmit"));
    ASSERT_TRUE(waitUntil([this] { return !shownError().isEmpty(); }));
    EXPECT_EQ(shownError(), "<b>Неверный</b> пароль") << "shown as plain text";
    EXPECT_EQ(submitLabel(), "Войти");
    EXPECT_EQ(editor("accountPassword")->text(), "wrong") << "nothing typed is lost";
    saveScreenshot("profile_refused", *window);
    // One more character is enough for the error to go, without a new submit.
    QTest::keyClicks(editor("accountPassword"), "x");
    drainEvents();
    EXPECT_FALSE(visible("accountError"));
}

TEST_F(ProfileScreenTest, TheRequestToSignInAgainStandsOnlyUnderTheSignInForm) {
    service.answer("/v1/auth/login", accountAnswer("anna"));
    service.answer("/v1/me", {{"account", {{"login", "anna"}, {"id", "id-anna"}}}});
    openProfile();
    // Signs in through the backend instead of the form; the open page has to follow its state.
    ASSERT_FALSE(await(backend.authenticate(AuthAction::login, "anna", "secret", {}, {})));
    awaitSummary();
    // The service refuses the session: the client forgets it and says why.
    service.answer("/v1/library", {{"error", "Сессия истекла"}}, 401);
    // A single refused request has two effects: the caller gets the exception, and the page goes
    // back to the form.
    EXPECT_THROW(await(backend.readerRequest(HttpMethod::get, "library")), ApiException);
    ASSERT_TRUE(waitUntil([this] { return visible("accountForm") != nullptr; }));
    const QString reason = "Сервер запросил повторный вход — войдите в аккаунт";
    EXPECT_EQ(shownError(), reason);

    // The reason must only be hidden while another mode is chosen, not forgotten, as it has to be
    // there again on return.
    click(visible("accountModeSwitch"));
    ASSERT_TRUE(visible("accountRecovery"));
    EXPECT_FALSE(visible("accountError")) << "recovering is not signing in";
    click(visible("accountModeSwitch"));
    EXPECT_EQ(shownError(), reason) << "and back under the sign-in form";
    click(visible("accountModeRegister"));
    EXPECT_FALSE(visible("accountError"));
}

TEST_F(ProfileScreenTest, BusyFormCannotBeEditedOrSentTwice) {
    // A held call stays unanswered until the test responds, which freezes the form in its busy
    // state.
    service.hold("/v1/auth/login");
    openProfile();
    type("accountLogin", "anna");
    type("accountPassword", "secret");
    click(visible("accountSubmit"));
    const ServiceCall call = service.awaitCall();
    settle();
    EXPECT_EQ(submitLabel(), "Проверяем…");
    EXPECT_FALSE(visible("accountSubmit")->isEnabled());
    EXPECT_TRUE(editor("accountLogin")->isReadOnly());
    EXPECT_FALSE(visible("accountModeRegister")->isEnabled());
    EXPECT_FALSE(visible("accountModeSwitch")->isEnabled());
    // Showing the password changes nothing that is sent, so it stays available while the rest is
    // locked.
    EXPECT_TRUE(visible("accountPasswordVisible")->isEnabled());
    click(visible("accountPasswordVisible"));
    EXPECT_EQ(editor("accountPassword")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(visible("accountPasswordVisible")->toolTip(), "Скрыть пароль");
    saveScreenshot("profile_busy", *window);
    // Enter must not get around the disabled button: the count of calls stays at one.
    press(Qt::Key_Return);
    EXPECT_EQ(service.calls.size(), 1U);

    call.respond(500, "application/json", R"({"error":"Сбой"})");
    // A failed sign-in has to unlock the form again, and only then can the error be read.
    ASSERT_TRUE(waitUntil([this] { return !screen->busy(); }));
    settle();
    EXPECT_FALSE(editor("accountLogin")->isReadOnly());
    EXPECT_EQ(shownError(), "Сбой");
}

TEST_F(ProfileScreenTest, ASavedSessionWithoutAnAccountIsNotCalledSignedIn) {
    // The record has to be in the store before initialize() runs, which looks for a saved session
    // there.
    store->records["veltram_reader_session"] = "kept";
    // A 503 says nothing about the session, unlike a 401: it is kept, but whose account it is
    // remains unknown.
    service.answer("/v1/me", {{"error", "Сбой"}}, 503);
    openProfile();
    // Started without waiting for its result; the next line waits until the backend reports that
    // it is ready.
    spawn(backend.initialize());
    ASSERT_TRUE(waitUntil([this] { return backend.ready(); }));
    settle();
    EXPECT_TRUE(findText(*window, "Сохранённый аккаунт"));
    EXPECT_FALSE(findText(*window, "Вы вошли в аккаунт"));
    EXPECT_FALSE(visible("personalSync"));
}

TEST_F(ProfileScreenTest, WhileTheSavedSignInIsRestoredOnlyProgressIsShown) {
    store->records["veltram_reader_session"] = "kept";
    // Holding the account request keeps the restoring under way while the page is opened and
    // inspected.
    service.hold("/v1/me");
    spawn(backend.initialize());
    const ServiceCall call = service.awaitCall();
    openProfile();
    EXPECT_FALSE(visible("accountForm"));
    ASSERT_TRUE(visible("accountRestoring"));
    EXPECT_EQ(visible("accountRestoring")->accessibleName(), "Восстановление входа");
    call.respond(200, "application/json", R"({"account":{"login":"anna"}})");
    ASSERT_TRUE(waitUntil([this] { return visible("accountSignOut") != nullptr; }));
    EXPECT_TRUE(findText(*window, "Вы вошли в аккаунт"));
}

/// Records the screens it is told of.
class ScreenLog : public UsageAnalytics {
public:
    ScreenLog() : UsageAnalytics({}) {}
    // Only notes the call and does not pass it on to the base class.
    void openScreen(UsageScreen screen, bool repeat) override {
        opened.push_back({screen, repeat});
    }
    std::vector<std::pair<UsageScreen, bool>> opened;
};

TEST_F(ProfileScreenTest, SyncAndCoachOpenForTheSignedInAccount) {
    PersonalWorkspace workspace;
    // Declared before the page is opened, as the page reaches both through the scopes above it.
    PersonalSync sync(backend, workspace, [] { return true; });
    ScreenLog usage;
    service.answer("/v1/auth/login", accountAnswer("anna"));
    service.answer("/v1/logout", {{"ok", true}});
    await(backend.authenticate(AuthAction::login, "anna", "secret", {}, {}));
    // The window of the fixture makes way for a tree built by hand: the sync scope holds the
    // messenger, that holds the navigator, and the profile is its first route. Pages opened from
    // the profile thus find the same scope and messenger.
    window.reset();
    auto* scope = new PersonalSyncScope(sync, nullptr);
    auto* messenger = new SnackBarMessenger(scope);
    scope->setChild(messenger);
    auto* root = new Navigator(messenger);
    messenger->setChild(root);
    // Binds a plain pointer to a local object, so it is unbound again before the test ends.
    UsageScope::bind(*root, &usage);
    root->push(std::make_unique<PageRoute>(
        [this](QWidget*) { return screen = new ProfileScreen({.backend = backend}); }, "/"));
    open(scope, {1280, 900});

    ASSERT_TRUE(visible("personalSync"));
    click(visible("personalSync"));
    settle();
    EXPECT_EQ(navigator().topRoute()->name(), "personal-sync");
    navigator().topRoute()->close();
    settle();
    click(visible("openCoach"));
    settle();
    EXPECT_EQ(navigator().topRoute()->name(), "coach");
    navigator().topRoute()->close();
    settle();
    ASSERT_EQ(usage.opened.size(), 2U);
    // Opening by a click is reported with the repeat flag set.
    EXPECT_EQ(usage.opened[0], std::pair(UsageScreen::sync, true));
    EXPECT_EQ(usage.opened[1], std::pair(UsageScreen::coach, true));

    click(visible("accountSignOut"));
    ASSERT_TRUE(waitUntil([this] { return visible("accountForm") != nullptr; }));
    EXPECT_FALSE(visible("personalSync"));
    EXPECT_FALSE(visible("openCoach"));
    UsageScope::bind(*root, nullptr);
    // The window goes before the sync and the analytics that it was given.
    window.reset();
    // Runs what the closing window has left in the event queue while the sync and the backend
    // still exist.
    drainEvents();
}

TEST_F(ProfileScreenTest, UpdatesOnlyWithTheirController) {
    // Without a factory for the update card, both the card and the button leading to it must be
    // absent.
    openProfile({1280, 900}, false);
    EXPECT_FALSE(visible("showUpdates"));
    EXPECT_FALSE(visible("updateCard"));
    openProfile({1280, 900}, true);
    EXPECT_TRUE(visible("showUpdates"));
    EXPECT_TRUE(visible("updateCard"));
}

TEST_F(ProfileScreenTest, ColumnsStandSideBySideFromTheirWidth) {
    openProfile({1280, 900});
    // True only if the invitation starts under the lower edge of the account card; side by side
    // the two overlap in height.
    const auto inviteBelowAccount = [this] {
        return rectIn(*window, visible("appInviteCard")).top()
               > rectIn(*window, visible("accountCard")).bottom();
    };
    EXPECT_FALSE(inviteBelowAccount());
    // The page leaves 40 on each side of its content from 960 on, and 24 below it.
    resize(819 + 48, 900);
    EXPECT_TRUE(inviteBelowAccount());
    saveScreenshot("profile_narrow", *window);
    resize(820 + 48, 900);
    EXPECT_FALSE(inviteBelowAccount());
}

TEST_F(ProfileScreenTest, NarrowCardsStackTheModesAndTheSignOut) {
    service.answer("/v1/auth/login", accountAnswer("anna"));
    openProfile({280, 800});
    // Compares the top of one widget with the bottom of the other, so widgets in one row do not
    // count as below even if their heights differ.
    const auto below = [this](const QString& lower, const QString& upper) {
        return rectIn(*window, visible(lower)).top() > rectIn(*window, visible(upper)).bottom();
    };
    // 280 less the two margins of 24 is 232, and the card needs some of that for itself.
    EXPECT_LT(rectIn(*window, visible("accountMode")).width(), 232);
    EXPECT_TRUE(below("accountModeRegister", "accountModeLogin"));
    resize(480, 800);
    EXPECT_FALSE(below("accountModeRegister", "accountModeLogin"));

    await(backend.authenticate(AuthAction::login, "anna", "secret", {}, {}));
    settle();
    EXPECT_FALSE(below("accountSignOut", "accountLogin")) << "room for one line";
    // Between 480 and 400 the summary runs out of room, and the sign-out moves under the login.
    resize(400, 800);
    EXPECT_TRUE(below("accountSignOut", "accountLogin"));
    saveScreenshot("profile_signed_in_narrow", *window);
}

TEST_F(ProfileScreenTest, TheInvitationCopiesTheDownloadPage) {
    ScopedFakeClipboard clipboard;
    openProfile();
    EXPECT_FALSE(visible("inviteShare")) << "no share sheet on this platform";
    // The fixture keeps the desktop theme, so copying is the way offered here.
    click(visible("inviteCopy"));
    ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
    EXPECT_EQ(clipboard->text, serviceOrigin() + "/download");
    EXPECT_EQ(snackBar(), "Ссылка скопирована");
    clipboard->fails = true;
    click(visible("inviteCopy"));
    // Waits for the exact text, as the first message may still be showing and a check for any
    // message would pass too early.
    ASSERT_TRUE(waitUntil([this] { return snackBar() == "Не удалось скопировать ссылку"; }))
        << "the second message replaces the first at once";
}

} // namespace
} // namespace veltram::test
