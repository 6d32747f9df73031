#include "host/plugins/plugins.h"

#include "engine/channels/messenger_pair.h"
#include "engine/channels/method_channel.h"
#include "platform/clipboard.h"
#include "platform/desktop/platform_services.h"
#include "platform/files.h"
#include "platform/secure_store.h"
#include "platform/share.h"
#include "platform/url_opener.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QFileInfo>
#include <QLibrary>
#include <QWidget>

#include <unistd.h>

// The browser engine frees one of its own objects with the wrong size.
extern "C" Q_DECL_EXPORT const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace veltram::host {
namespace {

using platform::service;
using test::await;

/// The four plugins at one end of a messenger and the application's services at the other.
class RunningPlugins final : public engine::PluginRegistrar {
public:
    RunningPlugins() {
        RegisterWebViewPlugin(*this);
        RegisterSecureStoragePlugin(*this);
        RegisterSharePlugin(*this);
        RegisterUrlOpenerPlugin(*this);
        platform::installPlatformServices(appEnd());
    }

    engine::BinaryMessenger& appEnd() { return *m_ends.app; }
    engine::BinaryMessenger& messenger() override { return *m_ends.host; }
    void addPlugin(std::unique_ptr<engine::Plugin> plugin) override {
        m_plugins.push_back(std::move(plugin));
    }

private:
    std::vector<std::unique_ptr<engine::Plugin>> m_plugins;
    engine::MessengerPair m_ends;
};

bool isWebEngineLoaded() {
    return platform::readFile("/proc/self/maps").value().contains("libQt6WebEngineCore");
}

TEST(Plugins, StoreIsOpenedByItsFirstUseAndKeepsRecordsForTheNextRun) {
    const test::TemporaryAppPaths paths;
    std::optional<RunningPlugins> plugins(std::in_place);
    test::drainEvents();
    EXPECT_FALSE(QFileInfo::exists(paths->applicationSupport));
    await(service<platform::SecureStore>().write("вес", "80"));
    EXPECT_TRUE(QFileInfo::exists(paths->applicationSupport + "/secure-store/records.db"));

    plugins.reset();
    EXPECT_THROW(await(service<platform::SecureStore>().read("вес")), MissingPluginError);
    plugins.emplace();
    EXPECT_EQ(await(service<platform::SecureStore>().read("вес")), "80");
}

TEST(Plugins, EveryOtherServiceAnswers) {
    const RunningPlugins plugins;
    EXPECT_FALSE(await(service<platform::UrlOpener>().open(QUrl())));
    EXPECT_EQ(await(service<platform::Share>().share({.files = {{"a.png", "x"}}})),
              platform::ShareResult::unavailable);
    EXPECT_NO_THROW(await(service<platform::Clipboard>().setText("текст")));
}

TEST(Plugins, WebEngineIsLoadedOnlyOnRequestAndThenRunsAPage) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the sandbox refuses to run as root
    RunningPlugins plugins;
    const engine::MethodChannel channel(plugins.appEnd(), "veltram/web_view");
    EXPECT_THROW(await(channel.invokeMethod("other")), MissingPluginError);
    EXPECT_FALSE(isWebEngineLoaded());

    await(channel.invokeMethod("load"));
    EXPECT_TRUE(isWebEngineLoaded());

    const auto createWebPage =
        reinterpret_cast<QWidget* (*)()>(QLibrary::resolve(TEST_WEB_PAGE, "createWebPage"));
    ASSERT_NE(createWebPage, nullptr);
    const std::unique_ptr<QWidget> page(createWebPage());
    page->show();
    EXPECT_TRUE(test::waitUntil([&] { return page->property("title") == "answer 42"; },
                                std::chrono::minutes(2)));
}

TEST(Plugins, AsRootWithItsSandboxOnTheBrowserIsRefusedInsteadOfEndingTheProgram) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a program run as root is refused";
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    RunningPlugins plugins;
    const engine::MethodChannel channel(plugins.appEnd(), "veltram/web_view");
    try {
        await(channel.invokeMethod("load"));
        ADD_FAILURE() << "the browser was started";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.message(), "Встроенный браузер не запускается от имени администратора");
    }
    EXPECT_FALSE(isWebEngineLoaded());
}

} // namespace
} // namespace veltram::host
