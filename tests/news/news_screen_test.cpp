/*
 * Drives the news page in a real window against a local service: loading, paging, search, filters,
 * the saved feed, the gallery and the layout. A test sets the service's answers first, then opens
 * the page, waits with `settled` until the load has ended and the layout is done, and looks
 * widgets up by their object names. The list builds just the cards near the view, so the tests
 * distinguish between the cards that exist and the entries the list counts. Widgets may be rebuilt
 * after a change and are usually looked up again.
 */
#include "news/news_screen.h"

#include "data/identifiers.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/text.h"
#include "news/material_screen.h"
#include "news/news_reader.h"
#include "news/publication_card.h"
#include "news/publication_feed_view.h"
#include "news/server_content.h"
#include "tests/news/news_test.h"
#include "tests/support/application_tools.h"
#include "tests/support/await.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/widgets.h"

namespace veltram::test {
namespace {

/// The news page against the local test service.
class NewsScreenTest : public FormFixture, protected NewsServices {
protected:
    ScopedApplicationTools tools;

    // The page, the requests and the cache are brought to rest while the members they use still
    // exist, since those are destroyed after this returns. One test also calls it halfway to close
    // its first page, so it has to work more than once.
    void TearDown() override {
        // The pointer is empty if the page was never opened or is already gone.
        if (screen)
            (void)waitUntil([&] { return !screen->content().newsLoad(); });
        FormFixture::TearDown();
        // The requests still under way end before the backend goes.
        service.dropConnections();
        drainEvents();
        await(cache.feed());
        drainEvents();
    }

    // Returns without waiting for the feed, which lets a test look at the loading state; the
    // others call `settled` next.
    void openNews(QSize size = {1280, 900}) {
        openPage(
            [this](QWidget*) {
                screen = new NewsScreen(backend, push, cache, [this] { ++guides; });
                return screen;
            },
            size);
        settle();
    }
    // The layout is settled even when the wait runs out, and the result tells the caller whether
    // the load really ended.
    bool settled() {
        const bool done = waitUntil([&] { return !screen->content().newsLoad(); });
        settle();
        return done;
    }
    // Null while the page shows a loading, error or empty state in place of the cards.
    engine::LazyList* feedList() const {
        return qobject_cast<engine::LazyList*>(visible("newsCards"));
    }
    /// The ids of every entry of the list, each brought into view in turn.
    QStringList listedIds() const {
        QStringList ids;
        engine::LazyList* list = feedList();
        for (int index = 0; list && index < list->count(); ++index) {
            // Revealing a row makes the list build it and scrolls it into view, so this helper
            // moves the page. The row is either the card itself or a wrapper around it.
            QWidget* row = list->reveal(index);
            auto* card = qobject_cast<PublicationCard*>(row);
            if (!card && row)
                card = row->findChild<PublicationCard*>();
            // An entry without a card still takes its place, so that the positions and the count
            // stay comparable.
            ids << (card ? card->id() : QString("<none>"));
        }
        return ids;
    }
    /// The cards built, in the list's order.
    std::vector<PublicationCard*> cards() const {
        // Unlike `listedIds` this scrolls nothing and therefore returns fewer cards than a long
        // list has entries.
        std::vector<PublicationCard*> shown;
        for (auto* card : window->findChildren<PublicationCard*>())
            if (card->isVisibleTo(window.get()))
                shown.push_back(card);
        return shown;
    }
    QString textOf(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        // The placeholder carries the key, so a failed comparison names the widget that was not
        // found.
        return text ? text->text() : QString("<none: %1>").arg(key);
    }
    QString buttonLabel(const QString& key) const {
        QWidget* button = visible(key);
        if (!button)
            return "<none>";
        // A button may be made of several texts; joining them with a bar keeps their borders
        // visible in a comparison.
        QStringList texts;
        for (auto* text : button->findChildren<engine::Text*>())
            texts << text->text();
        return texts.join("|");
    }

    // The backend and the cache take their addresses from the service and the push service takes
    // the backend, so the order of these members is also the order in which they depend on each
    // other.
    TemporaryAppPaths paths;
    TestService service;
    AppBackend backend{service.endpoint()};
    NewsPushService push{backend};
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl(service.origin()));
    // The window owns the page and may delete it; this pointer then becomes null by itself.
    QPointer<NewsScreen> screen;
    int guides = 0;
};

TEST(PublicationCardTest, HeaderJoinsCategoryDateAndReadingTime) {
    const Instant published = *Instant::fromIso8601("2025-02-01T09:05:00Z");
    // The expected date is formatted in local time, so the test does not depend on the time zone
    // of the machine.
    const QString when = newsLocalDateTime(published);
    EXPECT_EQ(when, published.toLocal().toString("dd.MM.yyyy · HH:mm"));
    const auto metadata = [](const Json& item) {
        const NewsItem record = NewsItem::fromJson(item);
        return publicationMetadata(record.category(), record.published());
    };
    const auto minutes = [](const Json& item) {
        return publicationReadingMinutes(NewsItem::fromJson(item));
    };
    const Json item = {{"category", "  Здоровье "},
                       {"publishedAt", "2025-02-01T09:05:00Z"},
                       {"readingMinutes", 4}};
    // The category loses the spaces around it before it is joined to the date.
    EXPECT_EQ(metadata(item), "Здоровье · " + when);
    EXPECT_EQ(minutes(item), 4);

    // A part that cannot be read disappears together with its separator, so no lone dot is left
    // behind.
    EXPECT_EQ(metadata({{"category", " Спорт "}, {"publishedAt", "вчера"}}), "Спорт");
    EXPECT_EQ(metadata({{"category", 5}, {"publishedAt", 20250201}}), "");
    EXPECT_EQ(metadata(Json::object()), "");
    EXPECT_EQ(minutes(Json::object()), std::nullopt)
        << "saved cards have no body and show no reading time";
    // Zero minutes count as not given and a blank body offers no words to count, so no time is
    // shown.
    EXPECT_EQ(minutes({{"readingMinutes", 0}, {"body", "   "}}), std::nullopt);
    EXPECT_TRUE(minutes({{"readingMinutes", 0}, {"body", "Слово слово"}}))
        << "0 minutes fall back to the body";
    // A JSON 2.0 is a floating-point number and not a whole one; without a body there is nothing
    // to fall back to.
    EXPECT_FALSE(minutes({{"readingMinutes", 2.0}}));
    // The compact title applies below a width of 360, and the lead card's resize test relies on
    // the same limit.
    EXPECT_TRUE(compactNewsTitle(359));
    EXPECT_FALSE(compactNewsTitle(360));
}

TEST(FeedSearchTest, FoldsCaseAndYo) {
    // Both the case and the letter ё are folded, so a search finds a word whichever way it was
    // typed.
    EXPECT_EQ(foldNewsSearch("Ёлка ЕЩЁ"), "елка еще");
}

TEST_F(NewsScreenTest, ShowsAWindowOfThirtyCardsThatGrows) {
    // With the default size of 20 the feed comes in three pages, 0 to 19, 20 to 39 and 40 to 56;
    // the window of 30 does not coincide with any of them.
    serveFeed(service, 57);
    openNews();
    ASSERT_TRUE(settled());
    engine::LazyList* list = feedList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 30);
    EXPECT_LT(cards().size(), 30U) << "only the cards near the view are built";
    EXPECT_EQ(buttonLabel("newsShowMore"), "Показать ещё · 30 из 57");
    EXPECT_EQ(cards().front()->id(), publicationId(0));
    saveScreenshot("news_screen", *window);

    // The cards built stay where they are: none of them is built or put into the list again.
    class Moves : public QObject {
    public:
        int count = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            // Raising a widget or giving it another parent would mean that it was put into the
            // list again. The events are counted and passed on.
            count += event->type() == QEvent::ZOrderChange || event->type() == QEvent::ParentChange;
            return false;
        }
    } moves;
    // The button at the end of the list comes into view first, as a user scrolls to it.
    QWidget* showMore = visible("newsShowMore");
    ASSERT_TRUE(showMore);
    // Scrolling may itself build and drop cards, so it has to be finished before the cards to
    // watch are collected.
    scrollAreaAbove(showMore)->ensureWidgetVisible(showMore);
    settle();
    std::vector<QPointer<PublicationCard>> built;
    for (PublicationCard* card : cards()) {
        // The card, or the wrapper that reports its impression.
        card->installEventFilter(&moves);
        card->parentWidget()->installEventFilter(&moves);
        // These pointers become null when a card is deleted, which is how the test notices a
        // rebuild later.
        built.emplace_back(card);
    }
    ASSERT_FALSE(built.empty());
    click(visible("newsShowMore"));
    settle();
    EXPECT_EQ(moves.count, 0);
    EXPECT_TRUE(std::ranges::all_of(built, [](const auto& card) { return !card.isNull(); }));
    // The window grows by 30, but the feed ends at 57.
    EXPECT_EQ(list->count(), 57);
    EXPECT_EQ(listedIds().back(), publicationId(56)) << "the last entry comes into view";
    EXPECT_FALSE(visible("newsShowMore"));
    EXPECT_FALSE(visible("newsLoadEarlier")) << "the whole feed is loaded";

    type("newsSearch", "выпуск 5");
    EXPECT_EQ(screen->content().visibleCount(), ServerContent::window)
        << "typing returns the window to 30";
    const QStringList ids = listedIds();
    // The numbers run from 0 to 56, so the titles that contain "выпуск 5" are 5 itself and the
    // seven from 50 to 56. The capital letter in the titles does not matter.
    EXPECT_EQ(ids.size(), 8) << "Выпуск 5 and 50 to 56";
    EXPECT_EQ(ids.front(), publicationId(5));

    type("newsSearch", "нет такого");
    EXPECT_EQ(textOf("newsEmptyMessage"), "Ничего не найдено");
    EXPECT_EQ(buttonLabel("newsEmptyReset"), "Очистить поиск");
    tap("newsEmptyReset");
    EXPECT_EQ(feedList()->count(), 30);
    EXPECT_EQ(screen->content().query(), "");
}

TEST_F(NewsScreenTest, ShowMoreKeepsItsFocusAndTheFiltersWhileTheWindowGrows) {
    // The feed fits one page of 100, so each press widens the window without another request: 30,
    // 60, 90.
    serveFeed(service, 100, 100);
    openNews();
    ASSERT_TRUE(settled());
    // Guarded pointers tell a widget that stayed from a new one under the same name: a deleted one
    // reads as null.
    const QPointer<QWidget> filters = visible("newsFilters");
    const QPointer<QWidget> more = visible("newsShowMore");
    ASSERT_TRUE(filters && more);
    scrollAreaAbove(more)->ensureWidgetVisible(more);
    settle();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    more->setFocus(Qt::TabFocusReason);
    // The button is pressed by key and not by mouse, since the focus is what must survive the
    // growing list.
    QTest::keyClick(more, Qt::Key_Space);
    settle();
    EXPECT_EQ(feedList()->count(), 60);
    ASSERT_TRUE(more) << "the button stays while it shows more";
    EXPECT_TRUE(more->hasFocus())
        << "a second press is a second key away: the cards built meanwhile take no focus";
    EXPECT_EQ(buttonLabel("newsShowMore"), "Показать ещё · 60 из 100");
    // Screen readers take the accessible name, which has to follow the counts just as the visible
    // label does.
    EXPECT_EQ(more->accessibleName(), "Показать ещё · 60 из 100");
    EXPECT_EQ(visible("newsFilters"), filters.data()) << "the same filters stay as they are";

    QTest::keyClick(more, Qt::Key_Return);
    settle();
    EXPECT_EQ(buttonLabel("newsShowMore"), "Показать ещё · 90 из 100");

    // Another filter is another bar, which shows it, and the window starts again.
    screen->content().setFilter(NewsFilter::favorites);
    settle();
    EXPECT_FALSE(filters) << "the bar is built again for the filter chosen";
    EXPECT_TRUE(visible("newsFilters"));
    EXPECT_EQ(textOf("newsEmptyMessage"),
              "Нажми на закладку в карточке, чтобы добавить новость в избранное");
    EXPECT_FALSE(visible("newsShowMore"));
    screen->content().setFilter(NewsFilter::all);
    settle();
    // Returning to the first filter does not bring back the 90 cards shown before.
    EXPECT_EQ(buttonLabel("newsShowMore"), "Показать ещё · 30 из 100");
    EXPECT_EQ(feedList()->count(), 30);
}

TEST_F(NewsScreenTest, ACardOpensWithTheListItCameFrom) {
    Json page = newsPage(0, 4, 4);
    // A humour publication with a picture: the gallery offers it.
    page["items"][2]["summary"] = "Юмор из зала · штанга";
    page["items"][2]["image"] = "/v1/media/meme.jpg";
    page["items"][2]["publishedAt"] = "2025-01-01T10:00:00Z";
    service.answer("/v1/news", page);
    openNews();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(visible("newsGalleryButton"));
    type("newsSearch", "выпуск");
    std::vector<QPointer<PublicationCard>> shown;
    for (auto* card : cards())
        shown.emplace_back(card);
    ASSERT_EQ(shown.size(), 4U);
    const QPointer<PublicationCard> second = shown[1];
    // Both searches match the same four titles, so the list's content does not change and the
    // second card must be the very same widget.
    type("newsSearch", "ыпуск");
    EXPECT_EQ(cards()[1], second) << "a keystroke that keeps the list keeps its cards";

    // A mark changes the card it was set on; the keyboard's focus stays on its mark.
    QWidget* favorite = cards()[1]->findChild<QWidget*>("newsFavorite");
    ASSERT_TRUE(favorite);
    EXPECT_EQ(favorite->toolTip(), "В избранное");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The focus is set first because marking the card may rebuild it, and the focus then has to
    // move to the new mark.
    favorite->setFocus(Qt::TabFocusReason);
    click(favorite);
    // The mark shows after the change has gone through the reader, so the card and its button are
    // looked up again on every try.
    ASSERT_TRUE(waitUntil([&] {
        auto* shown = cards()[1]->findChild<QWidget*>("newsFavorite");
        return shown && shown->toolTip() == "Убрать из избранного";
    }));
    // The window's own: the page may lose the active window meanwhile, which keeps its focus.
    QWidget* focused = window->focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), "newsFavorite");
    EXPECT_TRUE(cards()[1]->isAncestorOf(focused));
    EXPECT_EQ(listedIds(), (QStringList{publicationId(0), publicationId(1), publicationId(2),
                                        publicationId(3)}));

    click(cards()[1]);
    settle();
    MaterialScreen* material = nullptr;
    // Other material pages may exist in the window without being shown, so the visible one is
    // chosen.
    for (auto* candidate : window->findChildren<MaterialScreen*>())
        if (candidate->isVisible())
            material = candidate;
    ASSERT_TRUE(material);
    EXPECT_EQ(material->id(), publicationId(1));
    EXPECT_FALSE(material->options().savedFeed);
    // The page receives the whole feed and, separately, the ids in the order shown, which it needs
    // to turn to a neighbour.
    EXPECT_EQ(material->options().feedItems.size(), 4U);
    EXPECT_EQ(material->options().visibleIds, (QStringList{publicationId(0), publicationId(1),
                                                           publicationId(2), publicationId(3)}));
}

TEST_F(NewsScreenTest, SaysWhenSearchCoversOnlyTheLoadedIssues) {
    serveFeed(service, 1100, 100);
    openNews();
    ASSERT_TRUE(settled());
    // A first load stops at 1000 publications, ten pages of 100, and leaves the last 100 for a
    // request of the user.
    EXPECT_EQ(screen->content().items().size(), 1000U);
    type("newsSearch", "нет такого");
    // The wording differs from the plain "nothing found" because a match may still lie among the
    // issues not loaded.
    EXPECT_EQ(textOf("newsEmptyMessage"), "Среди загруженных выпусков совпадений нет");
    type("newsSearch", "выпуск 99");
    EXPECT_EQ(textOf("newsLoadedNote"), "Поиск и фильтры применены к загруженным выпускам · 1000");
    // Without a search or filter the note has nothing to qualify and disappears.
    tap("newsSearchClear");
    EXPECT_FALSE(visible("newsLoadedNote"));
    EXPECT_EQ(feedList()->count(), 30);
}

TEST_F(NewsScreenTest, EarlierIssuesLoadOnRequestAndAPartialArchiveOffersARetry) {
    serveFeed(service, 1100, 100);
    openNews();
    ASSERT_TRUE(settled());
    type("newsSearch", "выпуск 99");
    // Titles from 1000 on are not loaded yet, and 1099 would not match anyway, since the search
    // text begins with the word before the number.
    EXPECT_EQ(feedList()->count(), 11) << "99 and 990 to 999";
    EXPECT_FALSE(visible("newsShowMore"));
    tap("newsLoadEarlier");
    ASSERT_TRUE(settled());
    // Loading the earlier issues ends the feed, which takes away both the button and the note
    // about the loaded part.
    EXPECT_EQ(screen->content().items().size(), 1100U);
    EXPECT_FALSE(visible("newsLoadEarlier")) << "nothing older is left";
    EXPECT_FALSE(visible("newsLoadedNote"));

    // An older page that fails leaves a part of the archive, which the list says.
    service.answer(("/v1/news/after/" + publicationId(99)).toUtf8(),
                   {{"error", "Сервис недоступен"}}, 503);
    // The refresh starts again from the newest page. The second page, asked for after publication
    // 99, now fails, so 100 items are left.
    tap("newsRefresh");
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen->content().items().size(), 100U);
    QWidget* retry = visible("newsArchiveRetry");
    ASSERT_TRUE(retry);
    EXPECT_TRUE(textsUnder(retry->parentWidget()).contains("Загружена только часть архива"));
    EXPECT_FALSE(visible("newsLoadedNote")) << "the archive notice stands instead";
    // Serving the feed again replaces the failing answer, so the retry can pass the point where
    // the refresh broke off.
    serveFeed(service, 1100, 100);
    tap("newsArchiveRetry");
    ASSERT_TRUE(settled());
    EXPECT_FALSE(visible("newsArchiveRetry"));
    // The retry returns to the depth the user had reached and does not stop at the usual 1000.
    EXPECT_EQ(screen->content().items().size(), 1100U) << "as far back as asked for before";
}

TEST_F(NewsScreenTest, TheFirstLoadSaysSoUntilTheServiceAnswers) {
    service.hold("/v1/news");
    openNews();
    // Waiting for the call makes sure the request has arrived and is being held, so the loading
    // state cannot pass unseen.
    const ServiceCall held = service.awaitCall();
    settle();
    EXPECT_EQ(textsUnder(visible("newsLoading")), QStringList{"Загружаем новости"});
    EXPECT_FALSE(visible("newsSearch"));
    EXPECT_TRUE(cards().empty());
    // The held request is answered by hand, which ends the loading state at a moment the test
    // chooses.
    held.respond(200, "application/json", encodeJsonUtf8(newsPage(0, 2, 2)));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(visible("newsLoading"));
    EXPECT_EQ(cards().size(), 2U);
}

TEST_F(NewsScreenTest, AnEmptyFeedOffersARefresh) {
    service.answer("/v1/news", {{"items", Json::array()}, {"next", nullptr}});
    openNews();
    ASSERT_TRUE(settled());
    EXPECT_EQ(textOf("newsEmptyMessage"), "Пока нет опубликованных новостей");
    EXPECT_FALSE(visible("newsSearch")) << "no search over an empty list";
    // The new answer is in place before the button is pressed, and the same page turns from the
    // empty state to the list.
    serveFeed(service, 2);
    tap("newsEmptyRefresh");
    ASSERT_TRUE(settled());
    EXPECT_EQ(cards().size(), 2U);
}

TEST_F(NewsScreenTest, SaysOnceThatDamagedMarksWereSetAside) {
    // The damaged record has to be stored before the page opens, since the reader loads its marks
    // then.
    store->records[NewsReader::marksPrefix + contentKey(newsScope(backend))] = "не JSON {";
    serveFeed(service, 2);
    openNews();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return !snackBar().isEmpty(); }));
    EXPECT_EQ(snackBar(), NewsReader::setAsideNotice);
    EXPECT_EQ(store->records.at(screen->content().reader()->asideKey("не JSON {")), "не JSON {");
    // The page has already taken the notice in order to show it, so no other place can show it a
    // second time.
    EXPECT_FALSE(screen->content().reader()->takeSetAside());
}

TEST_F(NewsScreenTest, AFailureWithoutASavedFeedOffersARetry) {
    // The cache holds nothing here, which is why the failure takes the whole page; with a saved
    // feed the same failure would show that feed.
    service.answer("/v1/news", {{"message", "Сервис недоступен"}}, 500);
    openNews();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(visible("newsError"));
    EXPECT_FALSE(textOf("newsErrorText").isEmpty());
    // A search makes no sense without a list, so it is absent in the error state as well as in the
    // empty one.
    EXPECT_FALSE(visible("newsSearch"));

    serveFeed(service, 3);
    tap("newsRetry");
    ASSERT_TRUE(settled());
    EXPECT_FALSE(visible("newsError"));
    EXPECT_EQ(cards().size(), 3U);
}

TEST_F(NewsScreenTest, OfflineShowsTheSavedFeedWithItsDate) {
    std::vector<Json> saved;
    // The numbers start at 100, so these ids cannot be confused with those of a served feed.
    for (int n = 0; n < 3; ++n)
        saved.push_back(publication(100 + n));
    // The second publication has what the gallery asks for, so its absence below is due to the
    // saved feed and not to the content.
    saved[1]["summary"] = "Юмор из зала · штанга";
    saved[1]["image"] = "/v1/media/meme.jpg";
    saved[1]["publishedAt"] = "2025-01-01T10:00:00Z";
    const Instant updated = *Instant::fromIso8601("2025-02-01T09:00:00Z");
    // The copy must be complete before the page opens and its request fails.
    await(cache.saveFeed(saved, updated));
    service.answer("/v1/news", {{"message", "Сервис недоступен"}}, 503);
    openNews();
    ASSERT_TRUE(settled());
    EXPECT_EQ(textOf("newsSavedFeed"), "Сохранённая лента · " + newsLocalDateTime(updated));
    EXPECT_FALSE(visible("newsGalleryButton")) << "no gallery over the saved feed";
    ASSERT_EQ(cards().size(), 3U);
    // The saved feed holds cards without their texts, so the prompt says that reading needs the
    // internet.
    EXPECT_EQ(cards().front()->findChild<engine::Text*>("publicationPrompt")->text(),
              "Для чтения нужен интернет");
    saveScreenshot("news_screen_offline", *window);

    click(cards().front());
    settle();
    MaterialScreen* material = nullptr;
    for (auto* candidate : window->findChildren<MaterialScreen*>())
        if (candidate->isVisible())
            material = candidate;
    ASSERT_TRUE(material) << "an unavailable card still opens";
    EXPECT_EQ(material->id(), publicationId(100));
    EXPECT_FALSE(material->library());
    // The page is told that its list is a copy and gets no ids to turn through.
    EXPECT_TRUE(material->options().savedFeed);
    EXPECT_TRUE(material->options().visibleIds.isEmpty()) << "no text of the list is saved";
}

TEST_F(NewsScreenTest, TheGalleryOfTheSearchRowOpensAHumourPublicationAmongTheOthers) {
    Json page = newsPage(0, 4, 4);
    // Publications 1 and 3 qualify, dated the 1st and the 3rd of February, so the gallery's order
    // by date is the reverse of the feed's.
    for (int n : {1, 3}) {
        page["items"][std::size_t(n)]["summary"] = "Юмор из зала · мем недели";
        page["items"][std::size_t(n)]["image"] = "/v1/media/meme.jpg";
        page["items"][std::size_t(n)]["publishedAt"] =
            "2025-02-0" + QByteArray::number(n).toStdString() + "T10:00:00Z";
    }
    service.answer("/v1/news", page);
    // The material is served for publication 1 alone, the one that the test opens.
    service.answer(("/v1/material/" + publicationId(1)).toUtf8(), publication(1));
    openNews();
    ASSERT_TRUE(settled());
    QWidget* gallery = visible("newsGalleryButton");
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->toolTip(), "Галерея мемов");
    EXPECT_EQ(gallery->parentWidget()->parentWidget(), visible("newsSearch")->parentWidget())
        << "the button stands in the search row";
    saveScreenshot("news_gallery_button", *window);
    tap("newsGalleryButton");
    ASSERT_TRUE(waitUntil([&] { return visible("newsGallery") != nullptr; }));
    const QList<QWidget*> tiles = window->findChildren<QWidget*>("newsGalleryTile");
    ASSERT_EQ(tiles.size(), 2);
    saveScreenshot("news_gallery", *window);
    // The newest comes first, so the last tile is publication 1.
    click(tiles.back());
    MaterialScreen* material = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        material = qobject_cast<MaterialScreen*>(visible("materialScreen"));
        return material != nullptr;
    }));
    EXPECT_EQ(material->id(), publicationId(1)) << "the tiles stand newest first";
    // Turning follows the order of the feed, 1 and then 3, although the tiles show 3 first.
    EXPECT_EQ(material->turnIds(), QStringList({publicationId(1), publicationId(3)}))
        << "the page turns through the humour publications";
    EXPECT_EQ(material->feed().size(), 4U);
    // Waiting for the text lets the page's request end before the test is taken down.
    ASSERT_TRUE(waitUntil([&] { return material->material().has_value(); }));
}

TEST_F(NewsScreenTest, AFeedWithoutHumourOrShownFromItsCopyHasNoGallery) {
    serveFeed(service, 3);
    openNews();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(visible("newsSearch"));
    EXPECT_FALSE(visible("newsGalleryButton"));
    // Closes the first page and ends its requests, so that the second half starts afresh with the
    // same service and cache.
    TearDown();

    // This publication would have a gallery if it came from the service; shown from the copy it
    // must not.
    Json meme = publication(7);
    meme["summary"] = "Юмор из зала · мем недели";
    meme["image"] = "/v1/media/meme.jpg";
    meme["publishedAt"] = "2025-02-01T10:00:00Z";
    await(cache.saveFeed({meme}, instant("2025-02-01T11:00:00Z")));
    service.answer("/v1/news", {{"message", "Сервис недоступен"}}, 503);
    openNews();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(visible("newsSavedFeed"));
    EXPECT_TRUE(visible("newsSearch"));
    EXPECT_FALSE(visible("newsGalleryButton"));
}

TEST_F(NewsScreenTest, TheCardsDrawTheirHeadersAndPromptsInTheirColours) {
    Json page = {{"items", Json::array()}, {"next", nullptr}};
    for (int n = 0; n < 3; ++n) {
        Json item = publication(n);
        item["category"] = "Восстановление";
        item["publishedAt"] = "2026-12-27T13:00:00Z";
        item["readingMinutes"] = 4;
        page["items"].push_back(item);
    }
    service.answer("/v1/news", page);
    openNews();
    ASSERT_TRUE(settled());
    saveScreenshot("news_feed_colours", *window);
    const engine::ColorScheme& colors = engine::colorScheme();
    // Draws a single text of a card into an image, so that the colours of its neighbours cannot
    // affect the check. A missing text is reported and gives an empty image instead of a crash.
    const auto texts = [&](PublicationCard* card, const char* key) {
        auto* text = card->findChild<engine::Text*>(key);
        EXPECT_TRUE(text) << key;
        return text ? render(*text) : QImage();
    };
    const std::vector<PublicationCard*> shown = cards();
    ASSERT_EQ(shown.size(), 3U);
    // The lead card's header in the accent, the others' muted; every prompt in the accent.
    EXPECT_TRUE(hasColor(texts(shown[0], "publicationHeader"), colors.primary));
    // The absence of the plain text colour shows that the header is not drawn a second time or
    // partly in the default.
    EXPECT_FALSE(hasColor(texts(shown[0], "publicationHeader"), colors.onSurface));
    for (PublicationCard* card : {shown[1], shown[2]}) {
        EXPECT_TRUE(hasColor(texts(card, "publicationHeader"), colors.onSurfaceVariant));
        EXPECT_FALSE(hasColor(texts(card, "publicationHeader"), colors.onSurface));
    }
    for (PublicationCard* card : shown) {
        EXPECT_TRUE(hasColor(texts(card, "publicationPrompt"), colors.primary));
        EXPECT_FALSE(hasColor(texts(card, "publicationPrompt"), colors.onSurface));
    }

    // The lead title follows the window as it is resized, both ways.
    const auto leadTitle = [&] {
        // The card and its title are looked up on each call, since resizing may replace them.
        return cards().front()->findChild<engine::Text*>("publicationTitle")->textStyle().size;
    };
    EXPECT_EQ(leadTitle(), engine::textTheme().headlineSmall.size);
    // One pixel below the limit of 360 gives the smaller title, and the step back to 360 shows
    // that the change is not one-way.
    resize(359, 900);
    EXPECT_EQ(leadTitle(), engine::textTheme().titleLarge.size);
    saveScreenshot("news_feed_359", *window);
    resize(360, 900);
    EXPECT_EQ(leadTitle(), engine::textTheme().headlineSmall.size);
}

TEST_F(NewsScreenTest, HeadingOffersTodayOnlyWhenWideAndTheGuide) {
    service.answer("/v1/news", {{"items", Json::array()}, {"next", nullptr}});
    openNews();
    ASSERT_TRUE(settled());
    // The button is hidden until the page is told to show it, even in a window as wide as this
    // one.
    EXPECT_FALSE(visible("open-today"));
    tap("news-start-guide");
    EXPECT_EQ(guides, 1);

    screen->setShowToday(true);
    settle();
    ASSERT_TRUE(visible("open-today"));
    click(visible("open-today"));
    settle();
    // The navigator's top route proves that the page was really opened, not just that the button
    // took the click.
    EXPECT_EQ(navigator().topRoute()->name(), "/today");
}

TEST_F(NewsScreenTest, ContactsStandSideBySideOrStacked) {
    service.answer("/v1/news", {{"items", Json::array()}, {"next", nullptr}});
    openNews();
    ASSERT_TRUE(settled());
    QWidget* chat = visible("newsContactChat");
    QWidget* consultation = visible("newsContactConsultation");
    ASSERT_TRUE(chat && consultation);
    EXPECT_EQ(chat->y(), consultation->y());
    EXPECT_EQ(chat->height(), consultation->height());
    // The two share the width as 47 to 53, so a chat button of 470 stands beside a consultation of
    // 530; three pixels are allowed for rounding.
    EXPECT_NEAR(chat->width() * 53.0 / 47.0, consultation->width(), 3);
    EXPECT_EQ(chat->toolTip(), "Вопросы и обратная связь в Telegram");

    resize(270, 900);
    settle();
    // The narrow layout may use new widgets, so the earlier pointers are not relied on after the
    // resize.
    chat = visible("newsContactChat");
    consultation = visible("newsContactConsultation");
    ASSERT_TRUE(chat && consultation);
    EXPECT_GT(consultation->y(), chat->y()) << "stacked on a narrow page";
}

} // namespace
} // namespace veltram::test
