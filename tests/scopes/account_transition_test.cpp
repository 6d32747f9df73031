/*
 * Checks the dialog that shows a recovery code: how it closes, what copying reports and how a long
 * code fits. The task from showRecoveryCode stays pending while the dialog is open, so the tests
 * use it to tell whether the dialog has gone.
 */
#include "scopes/account_transition.h"

#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

class RecoveryCodeTest : public WindowFixture {
protected:
    // Returns the task without waiting for it, so the caller can act while the dialog is open. The
    // code contains "<b>" to show that it is copied as plain characters.
    Task<> showCode() {
        backend.signIn("anna");
        openPage(keyed("home"));
        const auto shown = showRecoveryCode(navigator(), backend, "K7QF-2M9X-<b>");
        settle();
        return shown;
    }

    ScopedFakeClipboard clipboard;
    ScopedFakeSecureStore store;
    FakeBackend backend;
};

TEST_F(RecoveryCodeTest, OnlyItsButtonLetsTheUserCloseIt) {
    const auto shown = showCode();
    saveScreenshot("recovery_code", *window);
    // Escape, the back shortcut, a click near the window's corner and a refresh of the same
    // account must all leave the dialog open.
    press(Qt::Key_Escape);
    press(Qt::Key_Left, Qt::AltModifier);
    clickAt({2, 2});
    await(backend.refreshAccount());
    EXPECT_FALSE(shown.isDone());
    click(visible("recoveryCodeSaved"));
    EXPECT_TRUE(shown.isDone());
}

TEST_F(RecoveryCodeTest, ItGoesWithItsAccount) {
    const auto shown = showCode();
    // Signing in as someone else ends the task without any click.
    backend.signIn("boris");
    await(shown);
    EXPECT_FALSE(visible("recoveryCode"));
}

TEST_F(RecoveryCodeTest, CopyingSaysHowItWent) {
    // The failing copy runs first; the dialog stays open after either result, so the code can
    // still be read.
    for (const auto& [fails, message] :
         {std::pair(true, "Не удалось скопировать. Сохраните код вручную"),
          {false, "Код скопирован"}}) {
        spawn(showCode());
        clipboard->fails = fails;
        click(visible("copyRecoveryCode"));
        EXPECT_EQ(snackBar(), message);
        EXPECT_TRUE(visible("recoveryCode"));
    }
    EXPECT_EQ(clipboard->text, "K7QF-2M9X-<b>");
}

TEST_F(RecoveryCodeTest, ACodeOfSixtyFourDigitsStaysWithinTheDialog) {
    const QString code(64, u'a');
    backend.signIn("anna");
    openPage(keyed("home"), {360, 720});
    spawn(showRecoveryCode(navigator(), backend, code));
    settle();
    saveScreenshot("recovery_code_long", *window);
    QWidget* shown = visible("recoveryCode");
    ASSERT_TRUE(shown);
    const QRect place = rectIn(*window, shown);
    EXPECT_GE(place.left(), 0);
    // In a window 360 wide the right edge may reach 344.
    EXPECT_LE(place.right(), window->width() - 16) << "wrapped, not cut off";
    EXPECT_GT(place.height(), 30) << "on more than one line";
}

} // namespace
} // namespace veltram::test
