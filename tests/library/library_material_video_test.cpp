/*
 * Checks which records give a library material's reading page a video block, what stands in the
 * block before a tap, and how the card and the player take each other's place. The fixture scripts
 * the service's answers and signs in; each call of open then serves one record and pushes a fresh
 * MaterialScreen that loads it. MissingWebPages stands in for the browser, so a started video ends
 * in an error the tests can wait for. Results are read from the visible widgets and from the calls
 * the service has recorded.
 */
#include "news/material_screen.h"

#include "library/article_player.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/missing_web_pages.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/test_service.h"
#include "widgets/content_cover.h"

#include <QBuffer>

namespace veltram::test {
namespace {

const QString defaultFailure =
    "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз";

class LibraryMaterialVideoTest : public FormFixture {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        FormFixture::TearDown();
        service.dropConnections();
    }

    void SetUp() override {
        service.answer("/v1/auth/login", {{"token", "token-anna"},
                                          {"account", {{"login", "anna"}, {"id", "id-anna"}}}});
        service.answer("/v1/me", {{"account", {{"login", "anna"}, {"id", "id-anna"}}}});
        // The address "x" is no usable player address, so starting a hosted video ends in the
        // refusal that the "hosted" case expects.
        service.answer("/v1/material/m-1/playback", {{"kind", "mp4"}, {"playerUrl", "x"}});
        (void)await(backend.authenticate(AuthAction::login, "anna", "secret", {}, {}));
    }

    // The caller passes only the fields that bear on the video; kind, id, title and body are
    // written over whatever the record holds. The answer must be in place before the page is
    // pushed, because the page asks for it on its own.
    MaterialScreen* open(Json record) {
        record["kind"] = "library";
        record["id"] = "m-1";
        record["title"] = "Материал с видео";
        record["body"] = "0:10 Начало\nТекст материала.";
        service.answer("/v1/material/m-1", record);
        openPage([](QWidget*) { return new QWidget; }, {1000, 800});
        MaterialScreen* made = nullptr;
        pushPage([&](QWidget*) {
            return made = new MaterialScreen(backend, {.id = "m-1", .library = true});
        });
        // A failed load ends the wait as well, so the next line can report its text instead of a
        // bare timeout.
        EXPECT_TRUE(waitUntil([&] { return made->reader() || made->failure(); }));
        EXPECT_FALSE(made->failure()) << made->failure().value_or(QString()).toStdString();
        settle();
        return made;
    }

    int playbackCalls() const {
        return int(std::ranges::count_if(service.calls, [](const ServiceCall& call) {
            return call.path() == "/v1/material/m-1/playback";
        }));
    }

    ScopedRecordScope scope{"scope-material-video"};
    ScopedFakeSecureStore store;
    platform::ScopedService<platform::WebPages, MissingWebPages> pages;
    TestService service;
    AppBackend backend{service.endpoint()};
};

TEST_F(LibraryMaterialVideoTest, EachKindOfVideoGetsItsBlockAboveTheText) {
    // The hosted flag counts even beside an address of an unknown site, but the string "true" is
    // not taken for the boolean. The outside address has spaces around it and must still be
    // recognised.
    const struct {
        const char* name;
        Json record;
        bool player;
        /// What the player shows once opened: the playback request's refusal, or the engine's.
        QString opened;
        int playbackCalls;
    } cases[] = {
        {"hosted",
         {{"hasHostedVideo", true}, {"url", "https://example.org/v"}},
         true,
         "Сервис вернул некорректный адрес видео",
         1},
        {"outside player", {{"url", " https://vk.com/video-1_2 "}}, true, defaultFailure, 0},
        {"hosted only in the library", {{"hasHostedVideo", "true"}, {"url", ""}}, false, {}, 0},
        {"unknown site", {{"url", "https://example.org/v.mp4"}}, false, {}, 0},
        {"none", Json::object(), false, {}, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The calls are counted per case: without this the one playback request of "hosted" would
        // still be there when "outside player" expects none.
        service.calls.clear();
        open(entry.record);
        auto* player = dynamic_cast<ArticlePlayer*>(visible("articlePlayer"));
        EXPECT_EQ(player != nullptr, entry.player);
        // The notice belongs to an address that no player fits; an empty or absent address shows
        // neither a block nor a notice.
        const bool notice = findText(*window, "Видео с этой площадки пока недоступно во "
                                              "встроенном плеере");
        EXPECT_EQ(notice, std::string(entry.name) == "unknown site");
        if (!player) {
            EXPECT_FALSE(visible("materialVideo"));
            continue;
        }
        EXPECT_FALSE(player->loading()) << "closed until the reader starts it";
        if (std::string(entry.name) == "hosted")
            saveScreenshot("library_material_video_card", *window);
        tap("materialVideo");
        // The wait is an ASSERT because the next line reads the optional, which must hold a value
        // by then.
        ASSERT_TRUE(waitUntil([&] { return player->error().has_value(); }));
        EXPECT_EQ(*player->error(), entry.opened);
        EXPECT_EQ(playbackCalls(), entry.playbackCalls);
        EXPECT_TRUE(visible("videoRetry"));
        EXPECT_TRUE(visible("videoClose"));
        tap("videoClose");
        EXPECT_TRUE(visible("materialVideo")) << "closed, the card stands for the video again";
    }
}

TEST_F(LibraryMaterialVideoTest, TheCardIsTheCoverWithABadgeThatStartsThePlayer) {
    service.handle("/v1/media/cover.png", [](const ServiceCall& call) {
        QImage image(QSize(160, 90), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        call.respond(200, "image/png", bytes);
    });
    open({{"hasHostedVideo", true}, {"image", "/v1/media/cover.png"}});
    QWidget* card = visible("materialVideo");
    ASSERT_TRUE(card);
    auto* cover = card->findChild<ContentCover*>();
    ASSERT_TRUE(cover);
    // The cover comes by a request of its own and may arrive after the text is ready.
    ASSERT_TRUE(waitUntil([&] { return !cover->image().isNull(); }));
    settle();
    saveScreenshot("library_material_video_cover", *window);
    // The card keeps 16 to 9 until it is 472 high: a width of 800 gives 450, while a width of 960
    // would give 540 and is held at 472.
    EXPECT_EQ(card->height(), std::min(472, qRound(card->width() * 9.0 / 16)));
    EXPECT_EQ(rectIn(*card, cover), card->rect()) << "the cover fills the card";
    engine::Text* label = findText(*card, "Смотреть видео");
    ASSERT_TRUE(label);
    const QRect badge = rectIn(*card, label->parentWidget()->parentWidget());
    EXPECT_EQ(badge.left(), 12);
    // QRect::bottom() is the last row inside the rectangle, hence the extra one: in a card 450
    // high a badge whose bottom is 437 leaves 450 - 437 - 1 = 12.
    EXPECT_EQ(card->height() - badge.bottom() - 1, 12);
    EXPECT_TRUE(findText(*window, "Смотреть видео") == label) << "no separate button";

    tap("materialVideo");
    auto* player = dynamic_cast<ArticlePlayer*>(visible("articlePlayer"));
    ASSERT_TRUE(player);
    ASSERT_TRUE(waitUntil([&] { return player->error().has_value(); }));
    EXPECT_FALSE(visible("materialVideo")) << "the card gives way to the player";
}

} // namespace
} // namespace veltram::test
