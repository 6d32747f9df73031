/*
 * Tests the shops page from its helper functions up to the widgets a user sees. The first tests
 * call the functions that pick featured shops, format figures and build request paths. The fixture
 * then opens the real screen against a local test service, and its tests tap and type, wait for
 * the answers and read the texts shown. `ReviewsService` adds a small stateful service for one
 * shop's reviews. Answers have to be set up before the action that requests them, and widgets are
 * looked up by key again after the page rebuilds.
 */
#include "shops/shops_screen.h"

#include "engine/ui/text.h"
#include "news/publication_feed_view.h"
#include "news/server_content.h"
#include "shops/shop_brand_mark.h"
#include "shops/shop_reviews.h"
#include "shops/shop_showcase.h"
#include "tests/news/news_test.h"
#include "tests/support/await.h"
#include "tests/support/fake_transport.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/widgets.h"

#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>

namespace veltram::test {
namespace {

// An empty `url` leaves the member out altogether, which makes a shop without a site. The category
// is padded with spaces so that the texts expected on the cards also prove it is trimmed.
Json shop(const QString& id, const QString& title, const QString& url = "https://shop.example") {
    Json record = {{"id", id}, {"title", title}, {"category", " Спортивное питание "}};
    if (!url.isEmpty())
        record["url"] = url;
    return record;
}

// `save` opens the buffer itself and writes the encoded picture into `bytes`, so no file is
// needed.
QByteArray png(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

/// The ids `featuredShopIds` picks from these records.
QStringList featuredOf(const std::vector<Json>& records) {
    std::vector<Shop> shops;
    for (const Json& record : records)
        shops.push_back(Shop::fromJson(record));
    return featuredShopIds(shops);
}

// Carries each member that `ShopReview` insists on. A test that needs a broken review changes one
// member afterwards.
Json review(int rating, const QString& text, const QString& status = "published") {
    return {{"rating", rating},
            {"text", text},
            {"updatedAt", "2025-03-01T10:00:00Z"},
            {"status", status}};
}

TEST(ShopShowcaseTest, FeaturesBySlugOrBySpelledTitleAndOnlyOnce) {
    const auto& slugs = featuredShopSlugs();
    // The cases below index both slugs, so the test stops here if the number ever changes.
    ASSERT_EQ(slugs.size(), 2U);
    EXPECT_EQ(featuredOf({shop("a", "Другой"), shop(slugs[0], "Первый")}), QStringList{slugs[0]});
    // "atlet-market" read from titles in any case, with spaces, hyphens or dashes, or none.
    const QString squeezed = QString(slugs[0]).remove('-');
    // The titles differ in case and in the kind of separator: a space, an en dash, a spaced em
    // dash, none, and a minus sign. All have to match the same slug.
    for (const QString& title :
         {QString("ATLET MARKET"), QString("Atlet–Market"), QString("atlet \u2014 market"),
          squeezed, QString("Atlet\u2212Market")}) {
        EXPECT_EQ(featuredOf({shop("x", "Прочее"), shop("id-1", title)}), QStringList{"id-1"})
            << title.toStdString();
    }
    // The whole title has to match: one that merely begins with the slug's words isn't enough.
    // With nothing matched, the fallback id is returned.
    EXPECT_EQ(featuredOf({shop("id-1", "Atlet Marketplace")}), QStringList{fallbackShopId()});
    EXPECT_EQ(featuredOf({shop("", "Atlet Market")}), QStringList{fallbackShopId()})
        << "a record without an id is never featured by its title";
    // The second slug matches the id exactly, so the title-matched record stays the first one's.
    EXPECT_EQ(featuredOf(
                  {shop("t", "Atlet Market"), shop("u", "atlet-market"), shop(slugs[1], "Второй")}),
              (QStringList{"t", slugs[1]}));
    // The result is never empty here, even without records, so a returned id need not belong to a
    // shop in the list.
    EXPECT_EQ(featuredOf({}), QStringList{fallbackShopId()});
}

TEST(ShopShowcaseTest, InitialsFiguresAndDetails) {
    EXPECT_EQ(shopInitials("Атлет"), "А");
    // The first two words count and the rest are ignored. Words without a letter or digit give
    // nothing, as the next case shows.
    EXPECT_EQ(shopInitials("железный клуб и ещё"), "ЖК");
    EXPECT_EQ(shopInitials("«— !!! —»"), "");
    EXPECT_EQ(shopInitials("3D фитнес"), "3Ф");
    EXPECT_EQ(shopInitials("e\u0301clair shop"), "E\u0301S") << "a letter with its accent";

    EXPECT_EQ(shopReviewFigures({.rating = 4.2, .count = 3}), "4,2 · 3");
    // 4.25 is exact in binary, so this is a true tie: it has to go up to 4,3, where rounding half
    // to even would give 4,2.
    EXPECT_EQ(shopReviewFigures({.rating = 4.25, .count = 8}), "4,3 · 8");
    EXPECT_EQ(shopReviewFigures({.rating = std::nullopt, .count = 0}), "");
    EXPECT_EQ(shopReviewFigures({.rating = std::nullopt, .count = 2}), "");

    // A blank category is dropped, not shown as an empty line.
    EXPECT_EQ(
        shopDetails(Shop::fromJson({{"category", "  "}, {"summary", " Доставка по России "}})),
        QStringList{"Доставка по России"});
    EXPECT_EQ(shopDetails(Shop::fromJson({{"category", 5}})), QStringList{});
    // The built-in cover needs the id and the image name to agree. The same id with another shop's
    // asset name gives no cover.
    EXPECT_EQ(localShopCover(Shop::fromJson({{"id", "protein-dom"}, {"image", "asset:protein"}})),
              "assets/branding/protein-dom.webp");
    EXPECT_EQ(localShopCover(Shop::fromJson({{"id", "protein-dom"}, {"image", "asset:atlet"}})),
              std::nullopt);
}

TEST(ShopReviewsTest, PathsCarryTheIdAndCursorAsCheckedSegments) {
    EXPECT_EQ(shopReviewsPath("s-1"), "shops/s-1/reviews");
    // Slashes and the question mark are escaped, so an odd id stays one segment and can't change
    // which path is requested.
    EXPECT_EQ(shopReviewsPath("a/../b?c"), "shops/a%2F..%2Fb%3Fc/reviews");
    EXPECT_EQ(shopReviewsPath("s-1", "after 2/3"), "shops/s-1/reviews/after%202%2F3");
    // Escaping can't help with these: dots are legal in a path and `..` would climb out of it,
    // while an empty id would leave an empty segment. The function returns no path at all, for the
    // id and the cursor alike.
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("a\nb")}) {
        EXPECT_EQ(shopReviewsPath(bad), std::nullopt) << bad.toStdString();
        EXPECT_EQ(shopReviewsPath("s-1", bad), std::nullopt) << bad.toStdString();
    }

    // Has no `canReview` on purpose: the answer is still valid, and the missing member reads as
    // false.
    const Json good = {{"items", {review(5, "")}},
                       {"summary", {{"rating", 5}, {"count", 1}}},
                       {"nextAfter", nullptr},
                       {"mine", nullptr}};
    const ShopReviewsAnswer page = ShopReviewsAnswer::fromJson(good);
    EXPECT_EQ(page.count(), 1);
    EXPECT_FALSE(page.canReview()) << "only true allows writing";
    EXPECT_FALSE(page.nextAfter());
    // A single bad item fails the whole answer; it isn't skipped to save the rest of the page.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"rating", "5"}, {"rating", 4.5}, {"text", nullptr}, {"updatedAt", "вчера"}}) {
        Json broken = good;
        broken["items"][0][key] = value;
        EXPECT_THROW(ShopReviewsAnswer::fromJson(broken), FormatError) << key << value.dump();
    }
    Json dotCursor = good;
    dotCursor["nextAfter"] = "..";
    EXPECT_THROW(ShopReviewsAnswer::fromJson(dotCursor), FormatError);
}

/// The shops page and its reviews against the local test service.
class ShopsScreenTest : public FormFixture, protected NewsServices {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        FormFixture::TearDown();
        service.dropConnections();
    }

    /// The shops page as the shell composes it, over the news list's view.
    ShopsScreen* shopsScreen() {
        return new ShopsScreen(backend, [this](ServerContent& content, ShopsShowcase showcase) {
            return new PublicationFeedView(content, backend, nullptr, std::move(showcase));
        });
    }

    // The answer for `/v1/shops` has to be set up first. The wait ends when loading does, whether
    // it succeeded or failed. A failed `ASSERT` in here returns from this helper only, and the
    // calling test goes on.
    void openShops(QSize size = {1100, 900}) {
        openPage(
            [this](QWidget*) {
                screen = shopsScreen();
                return screen;
            },
            size);
        ASSERT_TRUE(waitUntil([&] { return !screen->content().loading(); }));
        settle();
    }

    // Login and account answers name the same user. `authenticate` yields an error or nothing, so
    // `std::nullopt` means success.
    void signIn() {
        service.answer("/v1/auth/login", signInAnswer("anna"));
        service.answer("/v1/me", {{"account", signInAnswer("anna")["account"]}});
        ASSERT_EQ(await(backend.authenticate(AuthAction::login, "anna", "secret-1", {}, {})),
                  std::nullopt);
    }

    // A text widget gives its own text; anything else gives the texts under it joined by `|`. One
    // expected string thus checks wording, order and the absence of extra texts.
    QString texts(const QString& key) const {
        if (auto* text = qobject_cast<engine::Text*>(visible(key)))
            return text->text();
        return textsUnder(visible(key)).join("|");
    }

    void typeComment(const QString& text) const {
        auto* editor = qobject_cast<QPlainTextEdit*>(
            visible("shopReviewComment")->findChild<QPlainTextEdit*>());
        ASSERT_TRUE(editor);
        editor->setFocus();
        // Sends a key press for each character, so the text passes through the editor's own input
        // handling as typing does, which setting it directly would bypass.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(editor, &press);
        }
        settle();
    }

    // Null while no reviews page is visible, so the waits test the pointer before they ask the
    // page anything.
    ShopReviewsPage* reviewsPage() const {
        return dynamic_cast<ShopReviewsPage*>(visible("shopReviewsPage"));
    }

    TemporaryAppPaths paths;
    // Must stay above `backend`: members are initialised in the order declared, and `backend`
    // takes its endpoint from the service.
    TestService service;
    AppBackend backend{service.endpoint()};
    // The widget may be destroyed along with its window; a `QPointer` then becomes null instead of
    // dangling.
    QPointer<ShopsScreen> screen;
};

TEST_F(ShopsScreenTest, TheShowcasePutsFeaturedShopsFirstAndTilesInTwoColumns) {
    Json withReviews = shop("s-2", "Железный клуб");
    withReviews["reviews"] = {{"rating", 4.2}, {"count", 3}};
    Json unrated = shop("s-3", "Витамин лавка");
    unrated["reviews"] = {{"rating", nullptr}, {"count", 0}};
    // No answer is set up for this picture, so its download fails and the tile has to fall back to
    // initials.
    unrated["image"] = "/v1/media/missing.png";
    Json pictured = shop("s-5", "Формула спорта");
    pictured["image"] = "/v1/media/formula.png";
    service.handle("/v1/media/formula.png", [](const ServiceCall& call) {
        call.respond(200, "image/png", png({240, 80}));
    });
    // No site and no category: together with the built-in cover, this is what turns the card into
    // a poster.
    Json builtIn = shop("protein-dom", "Протеин дом", "");
    builtIn["image"] = "asset:protein";
    builtIn.erase("category");
    // The featured shops stand second and fourth here, so finding them on top proves that the page
    // reorders the list. The other four keep their order.
    service.answer("/v1/shops", {{"items",
                                  {withReviews, shop("s-1", "Atlet — Market"), unrated, builtIn,
                                   shop("s-4", "!!!", ""), pictured}},
                                 {"next", nullptr}});
    openShops();
    EXPECT_EQ(textsUnder(window.get()).first(), "Магазины");

    auto* showcase = dynamic_cast<ShopShowcase*>(visible("shopShowcase"));
    ASSERT_TRUE(showcase);
    QStringList featured;
    for (const Shop& shop : showcase->featured())
        featured << shop.id().value_or(QString());
    EXPECT_EQ(featured, (QStringList{"s-1", "protein-dom"})) << "by title, then by id";
    QWidget* first = visible("shop-featured-s-1");
    QWidget* poster = visible("shop-featured-protein-dom");
    ASSERT_TRUE(first && poster);
    EXPECT_LT(first->y(), poster->y());
    EXPECT_TRUE(poster->findChild<QWidget*>("shopPoster"))
        << "a built-in cover without a site or details is a poster";
    EXPECT_EQ(first->accessibleName(), "Открыть сайт магазина Atlet — Market");
    EXPECT_EQ(first->accessibleDescription(), "Реклама. Спортивное питание");

    // Four tiles in two columns: s-2 | s-3, s-4 | s-5.
    QWidget* left = visible("shop-regular-s-2");
    QWidget* right = visible("shop-regular-s-3");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->y(), right->y());
    EXPECT_EQ(left->height(), right->height()) << "a row shares the taller card's height";
    EXPECT_EQ(texts("shop-regular-s-2"), "Железный клуб|Спортивное питание|4,2 · 3|Отзывы");
    // A null rating with count 0 leaves out the figures, but the button to the reviews stays.
    EXPECT_EQ(texts("shop-regular-s-3"), "Витамин лавка|Спортивное питание|Отзывы");
    auto* inert = visible("shop-regular-s-4");
    EXPECT_EQ(inert->accessibleName(), "!!!");
    EXPECT_EQ(inert->focusPolicy(), Qt::NoFocus) << "no site: nothing to open";
    auto* mark = dynamic_cast<ShopBrandMark*>(inert->findChild<QWidget*>("shopBrandMark"));
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->showsMonogram());
    EXPECT_EQ(mark->initials(), "") << "punctuation only: the storefront";
    const auto markOf = [&](const QString& key) {
        return dynamic_cast<ShopBrandMark*>(visible(key)->findChild<QWidget*>("shopBrandMark"));
    };
    // Pictures arrive after the list has loaded, so the end of loading doesn't mean they are there
    // yet.
    ASSERT_TRUE(waitUntil([&] { return !markOf("shop-regular-s-5")->image().isNull(); }));
    EXPECT_EQ(markOf("shop-regular-s-5")->image().size(), QSize(240, 80));
    EXPECT_TRUE(markOf("shop-regular-s-3")->showsMonogram())
        << "a cover that fails leaves initials";
    EXPECT_EQ(markOf("shop-regular-s-3")->initials(), "ВЛ");
    settle();
    saveScreenshot("shops_showcase", *window);

    // Five regular shops would leave the last one at half width; with one fewer featured:
    type("newsSearch", "о");
    // Looked up afresh, since typing in the search rebuilds the showcase and the earlier pointers
    // may be gone.
    QWidget* lone = visible("shop-regular-s-5");
    ASSERT_TRUE(lone);
    // The factor allows a little over half the width; a tile stretched across the row would fail.
    EXPECT_LT(lone->width(), visible("shopShowcase")->width() * 0.55);
}

TEST_F(ShopsScreenTest, ShopsOfOneCoverShareOneDownloadAndOneDecodedCopy) {
    int downloads = 0;
    service.handle("/v1/media/one.png", [&downloads](const ServiceCall& call) {
        ++downloads;
        call.respond(200, "image/png", png({240, 80}));
    });
    std::vector<Json> shops;
    for (const QString& id : {QString("s-1"), QString("s-2"), QString("s-3")}) {
        Json record = shop(id, "Магазин " + id);
        record["image"] = "/v1/media/one.png";
        shops.push_back(std::move(record));
    }
    service.answer("/v1/shops", {{"items", shops}, {"next", nullptr}});
    openShops();
    // Finds the marks anew at each call, because a rebuilt showcase has new widgets. A missing
    // card gives a null entry, which the waits and checks below test for.
    const auto marks = [&] {
        std::vector<ShopBrandMark*> shown;
        for (const QString& id : {QString("s-1"), QString("s-2"), QString("s-3")}) {
            QWidget* card = visible("shop-regular-" + id);
            shown.push_back(card ? card->findChild<ShopBrandMark*>("shopBrandMark") : nullptr);
        }
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(
            marks(), [](ShopBrandMark* mark) { return mark && !mark->image().isNull(); });
    }));
    EXPECT_EQ(downloads, 1) << "the marks waited for one download together";
    // Copies of a `QImage` share their pixels until one is changed, and `constBits` doesn't detach
    // them. Equal addresses therefore mean one decoded buffer, whereas equal pixels could also
    // come from three separate decodes.
    const QImage first = marks()[0]->image();
    for (ShopBrandMark* mark : marks())
        EXPECT_EQ(mark->image().constBits(), first.constBits()) << "one decoded copy";

    // The showcase built again at a keystroke shows the kept picture at once.
    type("newsSearch", "Магазин");
    for (ShopBrandMark* mark : marks()) {
        ASSERT_TRUE(mark);
        EXPECT_FALSE(mark->showsMonogram());
    }
    EXPECT_EQ(downloads, 1);
}

TEST_F(ShopsScreenTest, ANarrowPageShowsOneCompactColumn) {
    Json builtIn = shop("atlet-market", "Атлет маркет");
    builtIn["image"] = "asset:atlet";
    service.answer("/v1/shops", {{"items",
                                  {shop("s-1", "Один"), builtIn, shop("s-2", "Два"),
                                   shop("protein-dom", "Протеин дом")}}});
    // Narrow enough for the compact form, yet wide enough for two regular tiles in a row.
    openShops({460, 900});
    settle();
    QWidget* banner = visible("shop-featured-atlet-market");
    ASSERT_TRUE(banner);
    auto* cover = banner->findChild<QWidget*>("shopBrandMark");
    ASSERT_TRUE(cover);
    EXPECT_TRUE(textsUnder(banner).contains("Спортивное питание"));
    EXPECT_FALSE(textsUnder(banner).contains("Атлет маркет")) << "the picture stands for the title";
    EXPECT_EQ(cover->height(), 136) << "a built-in cover above the text in compact form";
    QWidget* a = visible("shop-regular-s-1");
    QWidget* b = visible("shop-regular-s-2");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->y(), b->y()) << "two columns down to 195 px";
    // The space between the tiles is what remains of the distance between their left edges after
    // the first one's width: with edges at 0 and 225 and a width of 215 it is 10.
    EXPECT_EQ(b->x() - a->x() - a->width(), 10) << "the compact gap";
    saveScreenshot("shops_compact", *window);
}

TEST_F(ShopsScreenTest, AFailureAndAnEmptyListSayWhatHappened) {
    service.hold("/v1/shops");
    // Opens the page directly, as `openShops` waits for loading to end, and that can't happen
    // while the request is held.
    openPage([this](QWidget*) { return screen = shopsScreen(); }, {1100, 900});
    const ServiceCall held = service.awaitCall();
    settle();
    EXPECT_EQ(texts("newsLoading"), "Загружаем магазины");
    EXPECT_FALSE(visible("newsSearch"));
    held.respond(503, "application/json", encodeJsonUtf8({{"error", "Сервис недоступен"}}));
    ASSERT_TRUE(waitUntil([&] { return visible("newsError") != nullptr; }));
    settle();
    EXPECT_EQ(texts("newsError").split('|').first(), "Не удалось загрузить магазины");
    EXPECT_FALSE(texts("newsErrorText").isEmpty());
    EXPECT_FALSE(visible("newsSearch"));
    // Replaces the held answer before the retry is tapped, so that the new request finds it.
    service.answer("/v1/shops", {{"items", Json::array()}});
    tap("newsRetry");
    ASSERT_TRUE(waitUntil([&] { return visible("newsEmpty") != nullptr; }));
    EXPECT_EQ(texts("newsEmpty"), "Здесь пока нет магазинов|Обновить");
}

/// A shop's reviews as the service keeps them: two pages of published ones and the user's own.
struct ReviewsService {
    // The handlers keep `this`, so the object must not be copied or moved once built. They read
    // its fields at each call, and a test steers the next answer by changing them.
    explicit ReviewsService(TestService& service) {
        service.handle("/v1/shops/s%2F1/reviews", [this](const ServiceCall& call) {
            // Checked before anything is stored: a refused save leaves both `posted` and `mine` as
            // they were.
            if (call.method == "POST" && postStatus != 200) {
                answer(call, postStatus, {{"error", "Войдите снова"}});
                return;
            }
            if (call.method == "POST") {
                posted.push_back(decodeJson(call.body));
                // A saved review always goes to moderation, whatever its status was before. The
                // answer holds the review alone and no summary, so the page has to request the
                // first page again to learn the new count.
                mine = review(posted.back()["rating"].get<int>(), *jsonText(posted.back()["text"]),
                              "moderation");
                answer(call, 200, {{"mine", mine}});
                return;
            }
            // The flag isn't cleared here: each request for the first page is kept until a test
            // resets it. Saves and the second page are still answered.
            if (holdNext) {
                held.push_back(call);
                return;
            }
            answer(call, 200, firstPage());
        });
        // The cursor `c/2` has a slash, so this path is reached only if the client escapes it.
        service.handle("/v1/shops/s%2F1/reviews/c%2F2", [this](const ServiceCall& call) {
            answer(call, 200,
                   {{"items", {review(3, "Долгая доставка")}},
                    {"summary", summary()},
                    {"nextAfter", nullptr},
                    {"mine", mine},
                    {"canReview", true}});
        });
    }

    static void answer(const ServiceCall& call, int status, const Json& body) {
        call.respond(status, "application/json", encodeJsonUtf8(body));
    }

    Json summary() const { return {{"rating", rating}, {"count", count}}; }

    Json firstPage() const {
        // Two reviews against a count of 3: the third one is on the second page.
        return {{"items", {review(5, "Быстро и аккуратно"), review(4, "")}},
                {"summary", summary()},
                {"nextAfter", "c/2"},
                {"mine", mine},
                {"canReview", true}};
    }

    Json mine = nullptr;
    double rating = 4.0;
    int count = 3;
    std::vector<Json> posted;
    bool holdNext = false;
    std::vector<ServiceCall> held;
    int postStatus = 200;
};

TEST_F(ShopsScreenTest, AReviewWrittenIsShownOnceTheServiceHasItAndTheCountFollows) {
    Json record = shop("s/1", "Магазин добавок");
    record["reviews"] = {{"rating", 4.0}, {"count", 3}};
    service.answer("/v1/shops", {{"items", {record}}});
    ReviewsService reviews(service);
    signIn();
    openShops();
    ASSERT_TRUE(visible("shop-regular-s/1"));
    EXPECT_EQ(texts("shop-regular-s/1"), "Магазин добавок|Спортивное питание|4,0 · 3|Отзывы");

    click(visible("shop-regular-s/1")->findChild<QWidget*>("shopReviews"));
    // Waits for the count as well as the page, which is visible before its answer has come.
    ASSERT_TRUE(waitUntil([&] { return reviewsPage() && reviewsPage()->count() == 3; }));
    settle();
    EXPECT_EQ(service.calls.back().path(), "/v1/shops/s%2F1/reviews") << "the id is one segment";
    EXPECT_EQ(service.calls.back().header("Authorization"), "Bearer token-anna");
    EXPECT_EQ(texts("shopReviewsSummary"), "4,0 из 5 · Оценок 3");
    EXPECT_EQ(reviewsPage()->reviews().size(), 2U);

    tap("shopReviewsMore");
    ASSERT_TRUE(waitUntil([&] { return reviewsPage()->reviews().size() == 3U; }));
    EXPECT_EQ(service.calls.back().path(), "/v1/shops/s%2F1/reviews/c%2F2");
    settle();
    EXPECT_FALSE(visible("shopReviewsMore")) << "no cursor left";

    tap("shopReviewWrite");
    ASSERT_TRUE(visible("shopReviewEditor"));
    EXPECT_FALSE(visible("shopReviewSend")->isEnabled()) << "no star chosen yet";
    tap("shopReviewStar4");
    EXPECT_TRUE(visible("shopReviewSend")->isEnabled());
    // The outer spaces must be gone from the posted text, which is compared exactly below.
    typeComment("  Хороший выбор  ");
    saveScreenshot("shop_review_editor", *window);

    // The service publishes it at once: the page shows it only from the service's answer.
    reviews.rating = 4.0;
    // Set before the tap, since the handler reads it when the request arrives. The count goes from
    // 3 to 4 in the summary alone, so the new number on the page proves that it was fetched again.
    reviews.count = 4;
    tap("shopReviewSend");
    // Both flags matter: the save is followed by a reload, and waiting for `saving` alone could
    // end before the summary is fresh.
    ASSERT_TRUE(waitUntil([&] { return !reviewsPage()->saving() && !reviewsPage()->loading(); }));
    settle();
    ASSERT_EQ(reviews.posted.size(), 1U);
    EXPECT_EQ(reviews.posted[0], (Json{{"rating", 4}, {"text", "Хороший выбор"}}));
    EXPECT_FALSE(visible("shopReviewEditor"));
    EXPECT_EQ(texts("shopOwnReview").split('|').mid(0, 3),
              (QStringList{"Ваш отзыв", "Хороший выбор", "На проверке"}));
    EXPECT_EQ(texts("shopReviewsSummary"), "4,0 из 5 · Оценок 4");
    saveScreenshot("shop_reviews", *window);

    navigator().pop();
    settle();
    // The answer set for `/v1/shops` still says 3, so the 4 on the card can't come from a reloaded
    // list.
    EXPECT_EQ(texts("shop-regular-s/1"), "Магазин добавок|Спортивное питание|4,0 · 4|Отзывы")
        << "the card took the page's summary";
}

TEST_F(ShopsScreenTest, APublishedReviewSentBackToCheckingLeavesTheCountAtOnce) {
    Json record = shop("s/1", "Магазин добавок");
    record["reviews"] = {{"rating", 4.0}, {"count", 3}};
    service.answer("/v1/shops", {{"items", {record}}});
    ReviewsService reviews(service);
    // Set before the page opens, so the user's review is already published and counted among the
    // 3.
    reviews.mine = review(5, "Было хорошо");
    signIn();
    openShops();
    click(visible("shop-regular-s/1")->findChild<QWidget*>("shopReviews"));
    ASSERT_TRUE(waitUntil([&] { return reviewsPage() && !reviewsPage()->loading(); }));
    settle();
    EXPECT_EQ(texts("shopOwnReview").split('|').last(), "Поделиться моим отзывом");
    EXPECT_TRUE(textsUnder(visible("shopOwnReview")).contains("Опубликован"));

    tap("shopReviewWrite");
    EXPECT_TRUE(visible("shopReviewSend")->isEnabled()) << "the own rating is chosen";
    // Switched on after the first load, so that just the reload following the save is held. Once
    // one call is held, the save itself has been answered.
    reviews.holdNext = true;
    tap("shopReviewSend");
    ASSERT_TRUE(waitUntil([&] { return reviews.held.size() == 1U; }));
    // Leaves while the reload is still unanswered, so the card can show only what the page worked
    // out by itself.
    navigator().pop();
    settle();
    EXPECT_EQ(texts("shop-regular-s/1"), "Магазин добавок|Спортивное питание|Отзывы")
        << "count 2 without a rating until the service says more";
    // One of the 3 published reviews went back to checking, which leaves 2. The old average no
    // longer applies and is dropped, and a count without a rating shows no figures on the card.
    EXPECT_EQ(screen->content().shops()[0].reviews(),
              (ShopReviewSummary{.rating = std::nullopt, .count = 2}));
    // Answers a request whose page has been closed. Nothing is expected afterwards: the late
    // answer just has to be handled without trouble.
    ReviewsService::answer(reviews.held[0], 200, reviews.firstPage());
    settle();
}

TEST_F(ShopsScreenTest, ASaveRefusedForTheSessionLeavesOnlyTheSignInHint) {
    service.answer("/v1/shops", {{"items", {shop("s/1", "Магазин добавок")}}});
    ReviewsService reviews(service);
    signIn();
    service.answer("/v1/logout", Json::object());
    openShops();
    // Puts the reviews page straight on top, with just an id and a title, without going through
    // the shop's card.
    pushPage([this](QWidget*) {
        return new ShopReviewsPage(backend, {.id = "s/1", .title = "Магазин добавок"});
    });
    ASSERT_TRUE(waitUntil([&] { return reviewsPage() && !reviewsPage()->loading(); }));
    settle();
    tap("shopReviewWrite");
    tap("shopReviewStar2");
    // Changed after the page has loaded as signed in, so the session is refused at the save and
    // not at opening.
    reviews.postStatus = 401;
    tap("shopReviewSend");
    ASSERT_TRUE(waitUntil([&] { return visible("shopReviewsSignIn") != nullptr; }));
    EXPECT_FALSE(visible("shopReviewEditor"));
    EXPECT_FALSE(visible("shopOwnReview"));
    EXPECT_FALSE(backend.signedIn()) << "the client forgot the session";
    // The refusal comes before the service records anything, so the review was sent but not kept.
    EXPECT_TRUE(reviews.posted.empty());
}

TEST_F(ShopsScreenTest, SignedOutReadersAreAskedToSignInAndFailuresOfferARetry) {
    Json record = shop("s/1", "Магазин добавок");
    record["reviews"] = {{"rating", nullptr}, {"count", 0}};
    service.answer("/v1/shops", {{"items", {record}}});
    // The list itself loads; only the reviews fail, so the failure has to appear on the reviews
    // page.
    service.answer("/v1/shops/s%2F1/reviews", {{"error", "Сервис недоступен"}}, 503);
    openShops();
    click(visible("shop-regular-s/1")->findChild<QWidget*>("shopReviews"));
    ASSERT_TRUE(waitUntil([&] { return reviewsPage() && visible("shopReviewsFailure"); }));
    EXPECT_EQ(service.calls.back().header("Authorization"), "") << "no session to send";
    EXPECT_FALSE(visible("shopReviewsSummary"));

    // Replaces the 503 before the retry. There is no `nextAfter` here, and the answer is accepted
    // without it.
    service.answer("/v1/shops/s%2F1/reviews", {{"items", Json::array()},
                                               {"summary", {{"rating", nullptr}, {"count", 0}}},
                                               {"mine", nullptr},
                                               {"canReview", false}});
    tap("shopReviewsRetry");
    ASSERT_TRUE(waitUntil([&] { return visible("shopReviewsSignIn") != nullptr; }));
    EXPECT_FALSE(visible("shopReviewsFailure"));
    // With no reviews the summary line becomes a sentence in place of an average and a zero.
    EXPECT_EQ(texts("shopReviewsSummary"), "Пока нет опубликованных отзывов");
    EXPECT_FALSE(visible("shopReviewWrite"));
    saveScreenshot("shop_reviews_signed_out", *window);
}

} // namespace
} // namespace veltram::test
