// Runs on a real X server, Xvfb, where windows have a place and a frame of their own.

#include "engine/channels/messenger_pair.h"
#include "host/host_window.h"
#include "platform/channels/video_full_screen_channel.h"
#include "tests/support/widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace veltram::host {
namespace {

class FullScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(window.Create("Велтрам", {10, 10}, {1280, 720}));
        handle = window.GetHandle();
        ASSERT_TRUE(test::waitUntil([&] { return handle->isVisible(); }));
        window.InstallVideoChannel(*ends->host);
    }

    void TearDown() override { test::saveScreenshot("full-screen", *handle); }

    bool covers(const QRect& area) const {
        return handle->geometry() == area && handle->windowHandle()->geometry() == area;
    }

    HostWindow window{engine::EngineProject(SAMPLE_APP_FOLDER)};
    QWidget* handle = nullptr;
    // Declared after the window, which answers its calls, so that it goes first.
    std::unique_ptr<engine::MessengerPair> ends = std::make_unique<engine::MessengerPair>();
    platform::ChannelVideoFullScreen application{*ends->app};
};

TEST_F(FullScreenTest, CoversTheMonitorWithoutFrameAndPutsTheWindowBackExactly) {
    handle->setGeometry(40, 50, 900, 600);
    ASSERT_TRUE(test::waitUntil([&] { return covers({40, 50, 900, 600}); }));
    const Qt::WindowFlags flags = handle->windowHandle()->flags();
    QWidget* content = handle->findChild<QWidget*>("sample-root");
    ASSERT_TRUE(content);

    test::await(application.set(true));
    const QRect monitor = handle->screen()->geometry();
    EXPECT_TRUE(test::waitUntil([&] { return covers(monitor); }));
    EXPECT_TRUE(handle->windowHandle()->flags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(handle->windowHandle()->flags() & Qt::WindowTitleHint);
    EXPECT_TRUE(test::waitUntil([&] { return content->size() == monitor.size(); }));

    test::await(application.set(false));
    EXPECT_TRUE(test::waitUntil([&] { return covers({40, 50, 900, 600}); }));
    EXPECT_EQ(handle->windowHandle()->flags(), flags);
    EXPECT_TRUE(test::waitUntil([&] { return content->size() == QSize(900, 600); }));
    EXPECT_TRUE(handle->isVisible());
}

TEST_F(FullScreenTest, AMaximisedWindowIsMaximisedAgainAfterwards) {
    handle->setGeometry(40, 50, 900, 600);
    handle->showMaximized();
    ASSERT_TRUE(test::waitUntil([&] { return handle->isMaximized(); }));

    test::await(application.set(true));
    EXPECT_TRUE(test::waitUntil([&] { return covers(handle->screen()->geometry()); }));
    test::await(application.set(false));
    EXPECT_TRUE(handle->isMaximized());
    EXPECT_EQ(handle->normalGeometry(), QRect(40, 50, 900, 600));
}

} // namespace
} // namespace veltram::host
