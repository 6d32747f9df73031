/*
 * Checks how article videos may navigate, fill the window, offer chapters and marks, and load. The
 * first test runs a table through pure functions, and the others drive real widgets or an
 * ArticlePlayer over fake platform services. Panel tests share a fixture whose callbacks wait one
 * event-loop turn, so a click starts work that ends only when events run. A test therefore waits
 * for busy() to fall, or drains events, before it looks at the result.
 */
#include "engine/runtime/async.h"
#include "library/article_player.h"
#include "library/article_video_navigation.h"
#include "library/article_video_viewport.h"
#include "platform/web_page.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_video_full_screen.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace veltram::test {
namespace {

// The rule depends on the kind of page. A hosted playback may open just its exact address, so
// another id on the same host is refused. A direct file is shown from a document the app supplies,
// so even the file's own storage address is refused as a navigation. An outside player may change
// its query, as with ?t=5, but a different scheme, host, port, path or user name is refused.
TEST(PlaybackNavigation, KeepsEachPageToItsOwnAddresses) {
    const QUrl hosted(
        "https://api.veltram.app/v1/player/video/0b6f4e1a-1c2d-4e3f-8a9b-0c1d2e3f4a5b");
    const QUrl outside("https://runtime.video.cloud.yandex.net/player/video/abc");
    // The signature is filled to 64 characters, the length of a SHA-256 HMAC written in hex, so
    // the address has the shape of a signed storage link.
    const QUrl file("https://storage.yandexcloud.net/bucket/video.mp4?X-Amz-Algorithm=AWS4-HMAC-"
                    "SHA256&X-Amz-Signature="
                    + QString("a").repeated(64));
    const struct {
        ArticlePlayback playback;
        QString url;
        // Decides the data: rows: the same address passes while the app is handing over its
        // document and is refused otherwise.
        bool givenDocument;
        bool allowed;
    } cases[] = {
        {{hosted, QString("t").repeated(32)}, hosted.toString(), false, true},
        {{hosted, QString("t").repeated(32)},
         "https://api.veltram.app/v1/player/video/x",
         false,
         false},
        {{hosted, QString("t").repeated(32)}, "https://evil.example/", false, false},
        {{file}, "about:blank", false, true},
        {{file}, "data:text/html,x", true, true},
        {{file}, "data:text/html,x", false, false},
        {{file}, "https://storage.yandexcloud.net/bucket/video.mp4", false, false},
        {{outside}, "https://runtime.video.cloud.yandex.net/player/video/abc?t=5", false, true},
        {{outside}, "https://runtime.video.cloud.yandex.net/player/video/other", false, false},
        {{outside}, "http://runtime.video.cloud.yandex.net/player/video/abc", false, false},
        {{outside}, "https://runtime.video.cloud.yandex.net:8443/player/video/abc", false, false},
        {{outside}, "https://u@runtime.video.cloud.yandex.net/player/video/abc", false, false},
        {{outside}, "https://example.org/player/video/abc", false, false},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(playbackNavigationAllowed(entry.playback, QUrl(entry.url), entry.givenDocument),
                  entry.allowed)
            << entry.url.toStdString();
    // The kind comes from the playback alone. The storage file and the library's intro video both
    // count as own pages, while a player on a foreign host is outside.
    EXPECT_EQ(playbackPage({hosted, "t"}), PlaybackPage::hosted);
    EXPECT_EQ(playbackPage({file}), PlaybackPage::own);
    EXPECT_EQ(playbackPage({libraryIntroVideo()}), PlaybackPage::own);
    EXPECT_EQ(playbackPage({outside}), PlaybackPage::outside);
}

TEST(VideoViewport, ExpandsOnceAndReturnsTheWindowWhenItGoes) {
    platform::ScopedService<platform::VideoFullScreen, FakeVideoFullScreen> fullScreen;
    QWidget window;
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QWidget;
    int exits = 0;
    // The callback only counts. Leaving full screen is the caller's decision, so the test can tell
    // a press of the button from a real collapse.
    auto* viewport = new ArticleVideoViewport(view, [&] { ++exits; });
    layout->addWidget(viewport);
    // The stretch takes the spare height, leaving the viewport at 16:9. Integer division rounds
    // down: a width of 778 gives 7002 / 16 = 437.
    layout->addStretch();
    window.show();
    drainEvents();
    EXPECT_EQ(viewport->height(), viewport->width() * 9 / 16);

    // Expanding twice must ask the platform for full screen once, so the second call has to be a
    // no-op.
    viewport->setExpanded(true);
    viewport->setExpanded(true);
    drainEvents();
    EXPECT_EQ(fullScreen->calls, std::vector<bool>{true});
    // Expanding moves the caller's view into the overlay, which covers the whole window and not
    // just the slot in the layout.
    EXPECT_EQ(view->parentWidget(), viewport->overlay());
    EXPECT_EQ(view->geometry(), window.rect());
    auto* exit = viewport->overlay()->findChild<QAbstractButton*>("videoExitFullscreen");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->toolTip(), "Выйти из полного экрана");
    // The button keeps 10 pixels from both sides. QRect::right() is x + width - 1, so in a window
    // 800 wide it may reach 790.
    EXPECT_GE(exit->x(), 10);
    EXPECT_LE(exit->geometry().right(), window.width() - 10);
    exit->click();
    EXPECT_EQ(exits, 1);

    // No setExpanded(false) came before this. Destroying an expanded viewport must still give the
    // window back, or the platform would stay in full screen with nothing left to end it.
    delete viewport;
    drainEvents();
    EXPECT_EQ((fullScreen->calls), (std::vector<bool>{true, false}));
}

class VideoViewportPage : public WindowFixture {};

TEST_F(VideoViewportPage, TheBackActionLeavesTheFullWindowAndStaysOnThePage) {
    platform::ScopedService<platform::VideoFullScreen, FakeVideoFullScreen> fullScreen;
    // QPointer turns null when the page destroys the viewport, which is how the last check sees
    // that the page has gone. The exit callback reads the same variable, so it must be set before
    // the callback can run.
    QPointer<ArticleVideoViewport> viewport;
    // A page underneath gives the second back action somewhere to return to.
    openPage([](QWidget*) { return new QWidget; });
    pushPage([&](QWidget*) {
        viewport = new ArticleVideoViewport(new QWidget, [&] { viewport->setExpanded(false); });
        return viewport.data();
    });
    settle();
    viewport->setExpanded(true);
    // An expanded viewport uses up the back action: maybePop() reports it as handled, yet the page
    // stays.
    EXPECT_TRUE(navigator().maybePop());
    settle();
    ASSERT_TRUE(viewport);
    EXPECT_FALSE(viewport->expanded());
    EXPECT_EQ((fullScreen->calls), (std::vector<bool>{true, false}));

    EXPECT_TRUE(navigator().maybePop());
    settle();
    EXPECT_FALSE(viewport) << "collapsed, the back action leaves the page";
}

class VideoNavigationTest : public testing::Test {
protected:
    // A stored record has to be in place before load() reads it. The chapters lie at 10, 20 and
    // 1140 seconds, and the reported duration of 600 leaves the last one past the end. Reporting
    // position 0 makes the duration known without using up a resume offer.
    std::shared_ptr<ArticleVideoNotes> notes(const QString& stored = {}) {
        if (!stored.isEmpty())
            store->records[video.key()] = stored;
        auto made =
            await(ArticleVideoNotes::load(video, "0:10 Начало\n0:20 Середина\n19:00 Поздно"));
        made->report(0, 600, false, false);
        return made;
    }

    // Both callbacks suspend for a turn, so busy() can be observed and a second click can arrive
    // midway. The seek is recorded before the wait, and seekAnswer is read after it. The layout
    // hands the panel to the window, which deletes it.
    ArticleVideoNavigation* panel(std::shared_ptr<ArticleVideoNotes> shown) {
        auto* made = new ArticleVideoNavigation(
            std::move(shown),
            [this](qint64 second) -> Task<bool> {
                seeks.push_back(second);
                co_await engine::nextTurn();
                co_return seekAnswer;
            },
            [this]() -> Task<std::optional<qint64>> {
                co_await engine::nextTurn();
                co_return second;
            });
        window.layout()->addWidget(made);
        window.show();
        return made;
    }

    // Draining first lets pending rebuilds finish. Hidden matches are skipped, so nullptr means
    // that nothing by that name is on show. Look a button up again after each action, since a
    // rebuild may have replaced it.
    template <typename T = QAbstractButton>
    T* find(QWidget* in, const QString& name) {
        drainEvents();
        for (T* found : in->findChildren<T*>(name))
            if (found->isVisibleTo(in))
                return found;
        return nullptr;
    }

    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    ArticleVideoStore video{"acc", "m-1", QUrl("https://api.veltram.app/files/videos/a.mp4")};
    QWidget window;
    // Must stay below window, because its initialiser takes that member's address.
    QVBoxLayout* layout = new QVBoxLayout(&window);
    std::vector<qint64> seeks;
    bool seekAnswer = true;
    std::optional<qint64> second = 12;
};

// Chapters alone are not enough: without a duration the panel stays hidden even in a shown window,
// and the first valid report brings it up.
TEST_F(VideoNavigationTest, TakesNoRoomUntilTheDurationIsKnown) {
    auto unknown = await(ArticleVideoNotes::load(video, "0:10 Начало"));
    ArticleVideoNavigation* shown = panel(unknown);
    drainEvents();
    EXPECT_FALSE(shown->isVisible());
    unknown->report(0, 60, false, false);
    drainEvents();
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(VideoNavigationTest, AChapterJumpClosesTheListAndARefusedOneLeavesItOpen) {
    ArticleVideoNavigation* shown = panel(notes());
    QAbstractButton* chapters = find(shown, "videoChapters");
    ASSERT_NE(chapters, nullptr);
    chapters->click();
    ASSERT_NE(find(shown, "videoChapter-20"), nullptr);
    EXPECT_EQ(find(shown, "videoChapter-1140"), nullptr) << "a chapter after the end is left out";

    // A refused seek leaves the list open so that the reader can try again. Both tries reach the
    // callback, hence 20 twice in seeks.
    seekAnswer = false;
    find(shown, "videoChapter-20")->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->busy(); }));
    EXPECT_NE(find(shown, "videoChapter-20"), nullptr);

    seekAnswer = true;
    find(shown, "videoChapter-20")->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->busy(); }));
    EXPECT_EQ(find(shown, "videoChapter-20"), nullptr);
    EXPECT_EQ(seeks, (std::vector<qint64>{20, 20}));
}

TEST_F(VideoNavigationTest, FromTheStartDropsTheResumeOffer) {
    // The stored second 30 is what produces the offer. Starting over seeks to 0 and clears it from
    // the notes as well as from the panel.
    auto shownNotes = notes(R"({"second":30,"marks":[]})");
    ArticleVideoNavigation* shown = panel(shownNotes);
    ASSERT_NE(find(shown, "videoResume"), nullptr);
    find(shown, "videoFromStart")->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->busy(); }));
    EXPECT_EQ(seeks, std::vector<qint64>{0});
    EXPECT_FALSE(shownNotes->resumeAt());
    EXPECT_EQ(find(shown, "videoResume"), nullptr);
}

TEST_F(VideoNavigationTest, MarksOnceForTwoQuickPressesAndStopsAtTheLimit) {
    auto shownNotes = notes();
    ArticleVideoNavigation* shown = panel(shownNotes);
    QAbstractButton* add = find(shown, "videoAddMark");
    // No events run between the clicks, so the second arrives while the first still waits for the
    // position. One mark at 12 must result.
    add->click();
    add->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->busy(); }));
    EXPECT_EQ(shownNotes->marks(), std::vector<qint64>{12});
    ASSERT_NE(find(shown, "videoMark-12"), nullptr);

    // Fills the list to its limit of 100. Second 12 is already marked, so that step adds 500
    // instead; the loop ends after adding 98, which leaves 550 free for the next check.
    for (qint64 at = 0; at < 600 && shownNotes->marks().size() < 100; ++at)
        shownNotes->add(at == 12 ? 500 : at);
    second = 550;
    find(shown, "videoAddMark")->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->busy(); }));
    EXPECT_FALSE(shownNotes->hasMark(550));

    // At the limit 550 was refused without an error. Removing one mark makes room, and the same
    // press then succeeds.
    QAbstractButton* remove = find(shown, "videoMarkRemove-12");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->toolTip(), "Удалить метку 00:12");
    remove->click();
    find(shown, "videoAddMark")->click();
    ASSERT_TRUE(waitUntil([&] { return !shown->busy(); }));
    EXPECT_TRUE(shownNotes->hasMark(550));
}

// Counts load() calls, so the test can prove that a stale answer never gets as far as preparing a
// web page.
class CountingWebPages final : public platform::WebPages {
public:
    Task<> load() override {
        ++loads;
        co_return;
    }
    std::unique_ptr<platform::WebPage> create() override { return nullptr; }

    int loads = 0;
};

TEST(ArticlePlayerState, ClosingOrAnotherMaterialSilencesAPendingLoader) {
    const platform::ScopedService<platform::WebPages, CountingWebPages> pages;
    // Each loader call leaves a completer here, which lets the test answer after the player has
    // moved on. It is declared before the player because the loader refers to it.
    std::vector<Completer<ArticlePlayback>> pending;
    const auto options = [&](const QString& material, const QString& text) {
        return ArticlePlayerOptions{
            .loader =
                [&]() {
                    pending.emplace_back();
                    return pending.back().task();
                },
            .preview = [](const std::function<void()>&) { return new QWidget; },
            .accountId = "acc",
            .materialId = material,
            .chapterText = text};
    };
    ArticlePlayer player(options("m-1", "0:10 Начало"));
    player.open();
    EXPECT_TRUE(player.loading());
    const int opening = player.generation();
    // Changing the chapter text for the same material must not restart loading; an unchanged
    // generation shows that the first request is still the current one.
    player.setOptions(options("m-1", "0:20 Другое"));
    EXPECT_TRUE(player.loading()) << "another text keeps the player open";
    EXPECT_EQ(player.generation(), opening);

    player.setOptions(options("m-2", "0:20 Другое"));
    EXPECT_FALSE(player.loading());
    // The answer arrives after the material changed. It must leave no trace: no page load,
    // playback, error or viewport.
    pending.front().complete(ArticlePlayback(QUrl("https://example.org/player/video/a")));
    drainEvents();
    EXPECT_EQ(pages->loads, 0);
    EXPECT_FALSE(player.playback());
    EXPECT_FALSE(player.error());
    EXPECT_EQ(player.viewport(), nullptr);
}

} // namespace
} // namespace veltram::test
