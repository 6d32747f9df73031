/*
 * Opens the invitation card under a theme that claims to be Android, clicks its share button and
 * looks at the request that the fake share received and at the snack bar. The fake decides by its
 * result and fails fields how the sharing ends, so they are set before the click.
 */
#include "profile/app_invite_card.h"

#include "backend/service_origin.h"
#include "tests/support/fake_share.h"
#include "tests/support/window_fixture.h"

#include <QScopeGuard>

namespace veltram::test {
namespace {

using namespace engine;

class AppInviteCardTest : public WindowFixture {
protected:
    /// The card as a system with a share sheet shows it.
    void openOnAPhone() {
        // The theme has to be installed before the page is built, so that the card is created for
        // a phone.
        Theme phone = Theme::current();
        phone.platform = TargetPlatform::android;
        installTheme(phone);
        openPage([](QWidget*) { return new AppInviteCard; }, {500, 400});
    }

    void TearDown() override {
        WindowFixture::TearDown();
        // The installed theme outlasts a test, so the desktop one returns once the window is gone.
        installTheme(m_desktop);
    }

    ScopedFakeShare share;

private:
    // Taken when the fixture is constructed, before a test can install another theme.
    Theme m_desktop = Theme::current();
};

TEST_F(AppInviteCardTest, SharesAnInvitationPointedAtTheButton) {
    openOnAPhone();
    QWidget* button = visible("inviteShare");
    ASSERT_TRUE(button);
    click(button);
    ASSERT_TRUE(waitUntil([this] { return !share->requests.empty(); }));
    const platform::ShareRequest& request = share->requests[0];
    EXPECT_EQ(request.text, "Скачать приложение «Велтрам»\n" + serviceOrigin() + "/download");
    EXPECT_EQ(request.title, "Скачать «Велтрам»");
    // The anchor is in screen coordinates, not in those of the window.
    EXPECT_EQ(request.anchor, QRect(button->mapToGlobal(QPoint()), button->size()));
    settle();
    EXPECT_EQ(snackBar(), "");
}

TEST_F(AppInviteCardTest, OnlyAShareThatCouldNotBeOfferedIsReported) {
    const std::pair<platform::ShareResult, QString> cases[] = {
        {platform::ShareResult::dismissed, ""},
        {platform::ShareResult::unavailable, "Не удалось открыть меню отправки. Скопируйте ссылку"},
    };
    for (const auto& [result, message] : cases) {
        // A new page for each case keeps the message of the one before from being mistaken for its
        // own.
        openOnAPhone();
        share->result = result;
        click(visible("inviteShare"));
        settle();
        EXPECT_EQ(snackBar(), message);
    }
    openOnAPhone();
    // An error thrown by the sharing must end in the same message as an unavailable share sheet.
    share->fails = true;
    click(visible("inviteShare"));
    settle();
    EXPECT_EQ(snackBar(), "Не удалось открыть меню отправки. Скопируйте ссылку");
}

} // namespace
} // namespace veltram::test
