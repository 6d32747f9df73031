/*
 * Opens the introduction video from the library page on a system where the browser engine fails to
 * load. The fake engine counts its load calls, which shows that loading waits until the video is
 * opened, and its error must reach the user as a message with a retry button.
 */
#include "screens/library_screen.h"

#include "backend/app_backend.h"
#include "library/article_player.h"
#include "platform/web_page.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

/// A system whose browser engine cannot be loaded.
class MissingWebPages final : public platform::WebPages {
public:
    Task<> load() override {
        ++loads;
        // The co_return after the throw makes this function a coroutine, so the error travels
        // through the task to whoever awaits it.
        throw PlatformError("web_view", "Не удалось загрузить встроенный браузер");
        co_return;
    }
    std::unique_ptr<platform::WebPage> create() override { return nullptr; }

    int loads = 0;
};

class LibraryScreenTest : public WindowFixture {};

TEST_F(LibraryScreenTest, OpensTheIntroductionVideoOnItsOwnPage) {
    const platform::ScopedService<platform::WebPages, MissingWebPages> pages;
    const ScopedFakeSecureStore store;
    FakeBackend backend;
    openPage([&](QWidget*) { return new LibraryScreen(backend); });
    EXPECT_EQ(pages->loads, 0) << "the library page loads no browser";

    click(visible("libraryIntro"));
    settle();
    auto* player = dynamic_cast<ArticlePlayer*>(visible("articlePlayer"));
    ASSERT_NE(player, nullptr);
    // The failure arrives asynchronously, so the message is awaited.
    ASSERT_TRUE(waitUntil([&] { return player->error().has_value(); }));
    // One attempt: the player does not try again by itself.
    EXPECT_EQ(pages->loads, 1);
    EXPECT_EQ(*player->error(),
              "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");
    EXPECT_NE(visible("videoRetry"), nullptr);
    EXPECT_EQ(visible("videoClose"), nullptr) << "the introduction has no close row";
}

} // namespace
} // namespace veltram::test
