#include "host/host_window.h"

#include "engine/channels/messenger_pair.h"
#include "platform/channels/video_full_screen_channel.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QLineEdit>

namespace veltram::host {
namespace {

class HostWindowTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(create()); }

    void create() {
        ASSERT_TRUE(window.Create("Велтрам", {10, 10}, {1280, 720}));
        EXPECT_FALSE(window.GetHandle()->isVisible());
        EXPECT_EQ(window.GetHandle()->geometry(), QRect(10, 10, 1280, 720));
        ASSERT_TRUE(test::waitUntil([&] { return window.GetHandle()->isVisible(); }));
        root = window.GetHandle()->findChild<QWidget*>("sample-root");
        ASSERT_TRUE(root);
    }

    HostWindow window{engine::EngineProject(SAMPLE_APP_FOLDER)};
    QPointer<QWidget> root;
};

TEST_F(HostWindowTest, AppearsInItsNormalStateAndIsFilledByTheApplication) {
    QWidget* handle = window.GetHandle();
    EXPECT_EQ(handle->windowTitle(), "Велтрам");
    EXPECT_EQ(handle->windowState(), Qt::WindowNoState);
    EXPECT_EQ(root->size(), QSize(1280, 720));
    handle->resize(500, 400);
    EXPECT_TRUE(test::waitUntil([&] { return root->size() == QSize(500, 400); }));
}

TEST_F(HostWindowTest, ActivationGivesTheContentTheFocusButDoesNotTakeItFromAField) {
    const auto activate = [&] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(window.GetHandle(), &event);
        return window.GetHandle()->focusWidget();
    };
    root->clearFocus();
    EXPECT_EQ(activate(), root);

    auto* field = new QLineEdit(root);
    field->show();
    field->setFocus();
    EXPECT_EQ(activate(), field);
}

TEST_F(HostWindowTest, AChangeOfTheSystemsFontsReachesTheApplication) {
    root->setProperty("fontChanged", false);
    emit qApp->fontDatabaseChanged();
    test::drainEvents();
    EXPECT_TRUE(root->property("fontChanged").toBool());
}

TEST_F(HostWindowTest, ClosingDestroysTheApplicationOnceTheCallerHasReturned) {
    root->window()->close();
    EXPECT_TRUE(root);
    test::drainEvents();
    EXPECT_FALSE(root);
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_FALSE(window.StartFailed());
}

TEST_F(HostWindowTest, CreatingAgainReplacesTheWindowAndItsApplication) {
    const QPointer<QWidget> earlier = root;
    window.GetHandle()->close(); // must not take the next window with it
    create();
    EXPECT_FALSE(earlier);
}

/// Says which steps the window took with its frame, each of which can fail.
struct FrameSteps {
    std::vector<std::string> taken;
    bool failSave = false;
    bool failCover = false;
    bool failRestore = false;
};

class FakeFrame final : public WindowFrame {
public:
    explicit FakeFrame(FrameSteps& steps) : m_steps(steps) {}

    bool Save() override { return step("save", m_steps.failSave); }
    bool CoverMonitor() override { return step("cover", m_steps.failCover); }
    bool Restore() override { return step("restore", m_steps.failRestore); }

private:
    bool step(const char* name, bool fails) {
        m_steps.taken.emplace_back(name);
        return !fails;
    }

    FrameSteps& m_steps;
};

class VideoChannelTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Create("Велтрам", {10, 10}, {1280, 720}));
        // The application's start is over then, and stopping it leaves nothing behind.
        ASSERT_TRUE(test::waitUntil([&] { return window.GetHandle()->isVisible(); }));
        window.InstallVideoChannel(*ends->host);
    }

    /// The error code of the answer; none for a success.
    std::optional<QString> set(const engine::Value& argument, const QString& method = "set") {
        try {
            test::await(channel.invokeMethod(method, argument));
        } catch (const PlatformError& error) {
            EXPECT_EQ(error.message(), "");
            return error.code();
        }
        return std::nullopt;
    }

    FrameSteps steps;
    HostWindow window{engine::EngineProject(SAMPLE_APP_FOLDER),
                      [this](std::uintptr_t) { return std::make_unique<FakeFrame>(steps); }};
    // Declared after the window, which answers its calls, so that it goes first.
    std::unique_ptr<engine::MessengerPair> ends = std::make_unique<engine::MessengerPair>();
    engine::MethodChannel channel{*ends->app, "veltram/video_fullscreen"};
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(VideoChannelTest, EntersAndLeavesOnceEach) {
    platform::ChannelVideoFullScreen application(*ends->app);
    test::await(application.set(false));
    EXPECT_THAT(steps.taken, IsEmpty());
    test::await(application.set(true));
    test::await(application.set(true));
    EXPECT_THAT(steps.taken, ElementsAre("save", "cover"));
    test::await(application.set(false));
    test::await(application.set(false));
    EXPECT_THAT(steps.taken, ElementsAre("save", "cover", "restore"));
}

TEST_F(VideoChannelTest, RefusesAnythingButATruthValueAndUnknownMethods) {
    for (const engine::Value& argument :
         {engine::Value(qint32(1)), engine::Value(), engine::Value("true")})
        EXPECT_EQ(set(argument), "VIDEO_FULLSCREEN");
    EXPECT_THROW(set(true, "Set"), MissingPluginError);
    EXPECT_THAT(steps.taken, IsEmpty());
}

TEST_F(VideoChannelTest, AFailedPlacementPutsTheWindowBack) {
    steps.failSave = true;
    EXPECT_EQ(set(true), "VIDEO_FULLSCREEN");
    EXPECT_THAT(steps.taken, ElementsAre("save"));

    steps = {.failCover = true};
    EXPECT_EQ(set(true), "VIDEO_FULLSCREEN");
    EXPECT_THAT(steps.taken, ElementsAre("save", "cover", "restore"));
    EXPECT_EQ(set(false), std::nullopt);
    EXPECT_THAT(steps.taken, ElementsAre("save", "cover", "restore"));
}

TEST_F(VideoChannelTest, AWindowThatCouldNotBePutBackIsNeverReportedAsRestored) {
    ASSERT_EQ(set(true), std::nullopt);
    steps.failRestore = true;
    EXPECT_EQ(set(false), "VIDEO_FULLSCREEN");
    EXPECT_EQ(set(false), "VIDEO_FULLSCREEN");
    steps.failRestore = false;
    EXPECT_EQ(set(false), std::nullopt);
    EXPECT_THAT(steps.taken, ElementsAre("save", "cover", "restore", "restore", "restore"));
}

TEST_F(VideoChannelTest, WithoutItsSystemWindowTheWindowCannotGoFullScreen) {
    window.Destroy();
    EXPECT_EQ(set(true), "VIDEO_FULLSCREEN");
    EXPECT_THAT(steps.taken, IsEmpty());
}

} // namespace
} // namespace veltram::host
