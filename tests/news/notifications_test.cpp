#include "news/notification_setup_dialog.h"

#include "engine/channels/messenger_pair.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "platform/channels/phone_notifications_channel.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

/// A program that serves neither channel, as the desktop's does not.
class NotificationsTest : public WindowFixture {
protected:
    NotificationsTest() { openPage(keyed("home")); }

    QString textOf(const QString& key) const {
        return static_cast<engine::Text*>(visible(key))->text();
    }

    ScopedFakeSecureStore store;
    FakeBackend backend;
    engine::MessengerPair ends;
    platform::ScopedService<platform::PhoneNotifications, platform::ChannelPhoneNotifications>
        phone{std::make_shared<platform::ChannelPhoneNotifications>(*ends.app)};
    NewsPushService newsPush{backend};
    NotificationSetup setup;
};

TEST_F(NotificationsTest, TheDesktopHasNoNewsNotifications) {
    EXPECT_FALSE(newsPush.available());
    EXPECT_EQ(newsPush.statusLabel(), "Новостные уведомления доступны на Android");
    EXPECT_FALSE(await(setup.shouldOffer()));
    EXPECT_EQ(await(setup.unavailableReason()), std::nullopt);
    EXPECT_THROW(await(setup.openSettings()), MissingPluginError);

    int notified = 0;
    QObject owner;
    newsPush.addListener(&owner, [&] { ++notified; });
    newsPush.initialize();
    newsPush.initialize();
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(newsPush.started());

    // A pending publication would be asked for; here nobody answers and nothing opens.
    std::vector<QString> opened;
    newsPush.setOpenNews(&owner, [&](const QString& id) { opened.push_back(id); });
    await(newsPush.openPendingNews());
    EXPECT_THAT(opened, testing::IsEmpty());

    newsPush.dispose();
    EXPECT_TRUE(newsPush.disposed());
    newsPush.initialize();
    EXPECT_EQ(notified, 1);
}

TEST_F(NotificationsTest, ThePhonesPendingPublicationOpensOnlyWhenItIsAnId) {
    engine::MethodChannel host(*ends.host, "veltram/news_push");
    QString answer;
    host.setMethodCallHandler(
        [&](const engine::MethodCall&) -> Task<engine::Value> { co_return engine::Value(answer); });
    std::vector<QString> opened;
    QObject owner;
    newsPush.setOpenNews(&owner, [&](const QString& id) { opened.push_back(id); });
    for (const QString id : {"0F8FAD5B-D9CB-469F-A165-70867728950E", "x/../shops",
                             "0f8fad5b-d9cb-469f-a165-70867728950e"}) {
        answer = id;
        await(newsPush.openPendingNews());
    }
    EXPECT_THAT(opened, testing::ElementsAre("0f8fad5b-d9cb-469f-a165-70867728950e"));
}

TEST_F(NotificationsTest, TheOfferSaysWhenTheSettingsCannotOpen) {
    const Task<> shown = showNotificationSetup(visible("home"), newsPush, setup);
    settle();
    ASSERT_NE(visible("notificationSetup"), nullptr);
    EXPECT_TRUE(textOf("notificationSetupText").startsWith("Разрешите уведомления"));
    press(Qt::Key_Escape);
    settle();
    ASSERT_NE(visible("notificationSetup"), nullptr);

    click(visible("notificationSetupOpen"));
    ASSERT_TRUE(waitUntil([&] { return visible("notificationSetupError") != nullptr; }));
    EXPECT_EQ(textOf("notificationSetupError"),
              "Не удалось открыть настройки Android. Попробуйте ещё раз");
    EXPECT_TRUE(visible("notificationSetupLater")->isEnabled());
    saveScreenshot("notification_setup", *window);

    click(visible("notificationSetupLater"));
    ASSERT_TRUE(waitUntil([&] { return shown.isDone(); }));
    EXPECT_EQ(visible("notificationSetup"), nullptr);
}

TEST_F(NotificationsTest, TheSettingsShowASwitchThatCannotChange) {
    const Task<> shown = showNewsNotificationSettings(visible("home"), newsPush);
    settle();
    QWidget* toggle = visible("newsPushSwitch");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->isEnabled());
    saveScreenshot("news_notification_settings", *window);
    click(visible("closeNewsNotificationSettings"));
    ASSERT_TRUE(waitUntil([&] { return shown.isDone(); }));
}

} // namespace
} // namespace veltram::test
