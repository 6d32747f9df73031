// A library material's video from its reading page, through the real embedded browser: the service
// and its player page are one loopback server that the browser reaches under the service's host.

#include "engine/ui/snack_bar.h"
#include "library/article_player.h"
#include "library/article_video_navigation.h"
#include "library/article_video_viewport.h"
#include "news/material_screen.h"
#include "tests/library/web_view_support.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_video_full_screen.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <iostream>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// The playback answer hands this out as the session token, and the test expects it back in the
// Authorization header of the player page's request.
const QString token = QString("s").repeated(48);

// Plays a hosted video in the browser that ModuleWebPages provides, with only the full-screen
// switch and the secure store faked. The service answers for the material, its playback address,
// the player page and the video stream alike, so one list of calls shows what both the app and the
// browser asked for.
class MaterialVideoPageTest : public WindowFixture {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        WindowFixture::TearDown();
        service.dropConnections();
    }

    void SetUp() override {
        // The service is a reference obtained from mappedService and not a member built with the
        // fixture, so its list of calls is emptied before each test.
        service.calls.clear();
        service.answer("/v1/auth/login", {{"token", "token-anna"},
                                          {"account", {{"login", "anna"}, {"id", "id-anna"}}}});
        service.answer("/v1/me", {{"account", {{"login", "anna"}, {"id", "id-anna"}}}});
        // The two timed lines of the body become the video's chapters; the second, at 0:02, is the
        // one the test jumps to.
        service.answer("/v1/material/m-video",
                       {{"kind", "library"},
                        {"id", "m-video"},
                        {"title", "Ферритин на видео"},
                        {"hasHostedVideo", true},
                        {"body", "Разбор анализа.\n0:01 Что такое ферритин\n0:02 Итоги"}});
        // The address leads back to this same service, where the two handlers below serve the page
        // and, one step under it, the video.
        service.answer("/v1/material/m-video/playback",
                       {{"kind", "protected-mp4"},
                        {"playerUrl", (serviceOrigin() + hostedPath).toStdString()},
                        {"sessionToken", token}});
        service.handle(hostedPath, servePlayerPage);
        service.handle(hostedPath + "/stream", serveTestVideo);
        (void)await(backend.authenticate(AuthAction::login, "anna", "secret", {}, {}));
    }

    MaterialScreen* openMaterial() {
        MaterialScreen* made = nullptr;
        // As openPage, but an X server without a window manager activates no window.
        auto* messenger = new engine::SnackBarMessenger;
        auto* root = new engine::Navigator(messenger);
        messenger->setChild(root);
        root->push(std::make_unique<engine::PageRoute>([](QWidget*) { return new QWidget; }, "/"));
        // From here the window owns the messenger and, through it, the navigator and its pages.
        window.reset(messenger);
        window->resize(1000, 860);
        window->show();
        // Waits for exposure and not for activation, which would never come without a window
        // manager.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(messenger));
        pushPage([&](QWidget*) {
            return made = new MaterialScreen(backend, {.id = "m-video", .library = true});
        });
        EXPECT_TRUE(waitUntil([&] { return made->reader() || made->failure(); }));
        settle();
        return made;
    }

    /// Whether the page shows a frame of the video.
    static bool showsAFrame(ArticlePlayer& player) {
        // Before the browser page exists the answer is simply no, so the function can be polled
        // from the moment of the tap.
        if (!player.page())
            return false;
        const Completer<QVariant> answer;
        // The script's result comes later through a callback, which the completer turns into
        // something to await. A readyState of 2 or more means that data for the current position
        // is there; a page still without the element gives false and not a script error.
        player.page()->runScript("(function(){var m=document.getElementById('movie');"
                                 "return Boolean(m&&m.readyState>=2);})()",
                                 [answer](const QVariant& value) { answer.complete(value); });
        return await(answer.task()).toBool();
    }

    ScopedRecordScope scope{"scope-video"};
    ScopedFakeSecureStore store;
    platform::ScopedService<platform::WebPages, ModuleWebPages> pages;
    platform::ScopedService<platform::VideoFullScreen, FakeVideoFullScreen> fullScreen;
    // Declared before the backend, whose initialiser reads the endpoint from it.
    TestService& service = mappedService();
    AppBackend backend{service.endpoint()};
};

TEST_F(MaterialVideoPageTest, PlaysTheMaterialsVideoSeeksByChapterAndGoesFullScreen) {
    MaterialScreen* screen = openMaterial();
    ASSERT_FALSE(screen->failure()) << screen->failure()->toStdString();
    EXPECT_FALSE(visible("articlePlayer")->findChild<QWidget*>("videoWebView"))
        << "nothing is loaded before the tap";
    QWidget* card = visible("materialVideo");
    ASSERT_NE(card, nullptr);

    // Taken before the tap, so that the difference printed below includes starting the browser.
    const qint64 before = residentKb();
    QElapsedTimer tap;
    tap.start();
    click(card);
    auto* player = dynamic_cast<ArticlePlayer*>(visible("articlePlayer"));
    ASSERT_NE(player, nullptr);
    // An error ends the wait early and is reported by the next line. The limit is generous because
    // the browser's start, the page and the first video data all fall within it.
    ASSERT_TRUE(waitUntil([&] { return player->error() || showsAFrame(*player); }, 2min));
    ASSERT_FALSE(player->error()) << player->error()->toStdString();
    std::cout << "Tap to the first frame of video: " << tap.elapsed() << " ms; resident memory "
              << before / 1024 << " MB before the first video page, " << residentKb() / 1024
              << " MB after\n";

    // The first frame may come before the player has finished loading, and the chapter jumps below
    // need its navigation object.
    ASSERT_TRUE(waitUntil([&] { return !player->loading() && player->navigation(); }, 1min));
    const std::vector<ServiceCall>& calls = service.calls;
    // Compares the whole path, so requests for the stream under it are not taken for the page. The
    // iterator is used at once, before events run again, because a further call appended to the
    // vector could invalidate it.
    const auto page = std::ranges::find_if(
        calls, [](const ServiceCall& call) { return call.path() == hostedPath; });
    ASSERT_NE(page, calls.end());
    EXPECT_EQ(page->header("Authorization"), "Bearer " + token.toUtf8());
    EXPECT_EQ(visible("videoClose")->isVisible(), true);

    // A chapter read from the material's text moves the video there.
    ASSERT_TRUE(waitUntil([&] { return visible("videoChapters") != nullptr; }, 1min));
    click(visible("videoChapters"));
    settle();
    ASSERT_NE(visible("videoChapter-2"), nullptr);
    click(visible("videoChapter-2"));
    // The jump is carried out in the page and ends later; until busy() clears, the second read
    // back could still be the old one.
    ASSERT_TRUE(waitUntil([&] { return !player->navigation()->busy(); }));
    settle();
    EXPECT_EQ(visible("videoChapter-2"), nullptr) << "the jump closed the list";
    const std::optional<qint64> now = await(player->readSecond());
    ASSERT_TRUE(now);
    // At least 2 and not exactly 2, since the video plays on after the jump to 0:02.
    EXPECT_GE(*now, 2);

    // Once the video has ended, a chapter still starts it from there, not from the beginning.
    const auto ended = [&] {
        // Asks the page anew on each poll and waits for that one answer; no answer within ten
        // seconds counts as not ended.
        std::optional<bool> answer;
        player->page()->runScript("document.getElementById('movie').ended",
                                  [&](const QVariant& value) { answer = value.toBool(); });
        return waitUntil([&] { return answer.has_value(); }, 10s) && *answer;
    };
    ASSERT_TRUE(waitUntil(ended, 1min));
    click(visible("videoChapters"));
    settle();
    ASSERT_NE(visible("videoChapter-2"), nullptr);
    click(visible("videoChapter-2"));
    ASSERT_TRUE(waitUntil([&] { return !player->navigation()->busy(); }));
    const std::optional<qint64> again = await(player->readSecond());
    ASSERT_TRUE(again);
    EXPECT_GE(*again, 2);
    (void)waitUntil([] { return false; }, 400ms); // a frame of the video is painted
    saveScreenshot("library_material_video",
                   window->screen()->grabWindow(window->winId()).toImage());

    // The page's own expand button, then the back action, which leaves only the full window.
    QWidget* view = player->viewport()->player();
    player->page()->runScript("document.getElementById('expand').click()", {});
    // The click happens inside the page, so the window learns of it only through the page's own
    // message and the change has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return player->viewport()->expanded(); }));
    // The same view moves into the overlay and later back to the viewport. It is never rebuilt,
    // which is why playback goes on and the page is requested only once.
    EXPECT_EQ(view->parentWidget(), player->viewport()->overlay());
    (void)waitUntil([] { return false; }, 400ms);
    saveScreenshot("library_material_video_full",
                   window->screen()->grabWindow(window->winId()).toImage());
    EXPECT_TRUE(navigator().maybePop());
    settle();
    EXPECT_FALSE(player->viewport()->expanded());
    EXPECT_EQ(view->parentWidget(), player->viewport());
    // Full screen was entered once and left once, with no repeated switch in either direction.
    EXPECT_EQ((fullScreen->calls), (std::vector<bool>{true, false}));
    EXPECT_TRUE(visible("materialScreen")) << "the back action stayed on the page";
    // The second can still be read after both moves, so the page has stayed alive.
    EXPECT_TRUE(await(player->readSecond()));
    EXPECT_EQ(callsTo(hostedPath), 1) << "the page is not loaded again";

    click(visible("videoClose"));
    settle();
    // Closing drops the viewport but keeps the player object, which can still be asked; the view
    // taken from the viewport earlier must not be used from here on.
    EXPECT_EQ(player->viewport(), nullptr);
    EXPECT_TRUE(visible("materialVideo")) << "the card stands for the video again";
}

} // namespace
} // namespace veltram::test
