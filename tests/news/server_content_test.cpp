#include "news/server_content.h"

#include "tests/news/news_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"

namespace veltram::test {
namespace {

/// The news list against the local test service, with its timer in the test's hand.
class ServerContentTest : public testing::Test, protected NewsServices {
protected:
    /// What the lists left under way ends while the store and the service are still there.
    void TearDown() override {
        for (const auto& list : lists) {
            if (list->statsLoad()) {
                EXPECT_TRUE(waitUntil([&] { return list->statsLoad()->isDone(); }));
            }
        }
        lists.clear();
        drainEvents();
        // The cache's queue runs in order: once this read is done, so are the writes before it.
        await(cache.feed());
        drainEvents();
    }

    /// Kept until the test has ended, so that its last loads can be waited for.
    ServerContent* makeNews() {
        auto timer = [this](auto delay, std::function<void()> fire) {
            EXPECT_EQ(delay, ServerContent::refreshInterval);
            ticks.push_back(std::move(fire));
            return std::function<void()>([this] { ++cancelled; });
        };
        lists.push_back(
            std::make_unique<ServerContent>(backend, ServerContent::newsPath, cache, timer));
        return lists.back().get();
    }
    /// Puts the list in view, which starts its silent load.
    void show(ServerContent& list) {
        list.setActive(true);
        list.setRouteCurrent(true);
    }
    void saveFeed(int count) {
        std::vector<Json> items;
        for (int n = 0; n < count; ++n)
            items.push_back(publication(100 + n));
        await(cache.saveFeed(items, instant("2025-02-01T09:00:00Z")));
    }
    static QString firstId(const ServerContent& list) {
        return list.items().empty() ? QString() : list.items().front().id();
    }
    static void respond(const ServiceCall& call, const Json& answer, int status = 200) {
        call.respond(status, "application/json", encodeJsonUtf8(answer));
    }
    bool settled(const ServerContent& list) const {
        return waitUntil([&] { return !list.newsLoad(); });
    }

    TemporaryAppPaths paths;
    TestService service;
    AppBackend backend{service.endpoint()};
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl(service.origin()));
    std::vector<std::function<void()>> ticks;
    int cancelled = 0;
    std::vector<std::unique_ptr<ServerContent>> lists;
};

TEST_F(ServerContentTest, TheFirstViewLoadsSilentlyPagesBackAndSavesTheFeed) {
    serveFeed(service, 70);
    service.answer("/v1/news-feedback", {{"items", Json::array()}});
    const auto list = makeNews();
    EXPECT_TRUE(service.calls.empty()) << "nothing loads before the list is in view";
    show(*list);
    EXPECT_EQ(list->newsLoad(), ServerContent::NewsLoad::automatic);
    ASSERT_TRUE(settled(*list));
    EXPECT_EQ(list->items().size(), 70U);
    EXPECT_TRUE(list->hasNews());
    EXPECT_FALSE(list->offline());
    EXPECT_FALSE(list->loading());
    EXPECT_EQ(list->updated(), clock->now());
    EXPECT_TRUE(waitUntil([&] { return list->reader()->online(); }));
    const auto saved = await(cache.feed());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->items.size(), 30U);
    EXPECT_EQ(ticks.size(), 1U);
}

TEST_F(ServerContentTest, AnOfflineStartShowsTheSavedFeed) {
    saveFeed(3);
    service.answer("/v1/news", {{"error", "Сервис недоступен"}}, 503);
    const auto list = makeNews();
    show(*list);
    ASSERT_TRUE(settled(*list));
    EXPECT_TRUE(list->offline());
    EXPECT_TRUE(list->hasNews());
    EXPECT_EQ(list->items().size(), 3U);
    EXPECT_EQ(firstId(*list), publicationId(100));
    EXPECT_EQ(list->updated(), instant("2025-02-01T09:00:00Z"));
    EXPECT_FALSE(list->error());
}

TEST_F(ServerContentTest, TheSavedFeedShowsWhileASlowServiceAnswers) {
    saveFeed(3);
    service.hold("/v1/news");
    const auto list = makeNews();
    show(*list);
    ASSERT_TRUE(waitUntil([&] { return list->offline(); }));
    EXPECT_EQ(firstId(*list), publicationId(100));
    respond(service.awaitCall(), newsPage(0, 5, 5));
    ASSERT_TRUE(settled(*list));
    EXPECT_FALSE(list->offline());
    EXPECT_EQ(firstId(*list), publicationId(0));
}

TEST_F(ServerContentTest, AWithdrawnFeedIsClearedEvenBySilentLoads) {
    saveFeed(3);
    service.answer("/v1/news", {{"error", "Лента снята с публикации"}}, 404);
    const auto list = makeNews();
    show(*list);
    ASSERT_TRUE(settled(*list));
    EXPECT_EQ(list->error(), "Лента снята с публикации");
    EXPECT_TRUE(list->items().empty());
    EXPECT_FALSE(list->hasNews());
    EXPECT_FALSE(list->offline());
    EXPECT_TRUE(waitUntil([&] { return !await(cache.feed()); }));
}

TEST_F(ServerContentTest, AnUnreachableServiceKeepsTheNewsOnScreen) {
    serveFeed(service, 5);
    const auto list = makeNews();
    show(*list);
    ASSERT_TRUE(settled(*list));
    await(cache.clear());

    service.answer("/v1/news", {{"error", "Перегрузка"}}, 503);
    await(list->load());
    EXPECT_TRUE(list->offline());
    EXPECT_EQ(list->items().size(), 5U);

    // A malformed answer is no feed: the saved one stays where it is.
    saveFeed(2);
    service.answer("/v1/news", {{"items", "none"}});
    await(list->load());
    EXPECT_EQ(list->error(), "Не удалось прочитать ответ сервера");
    EXPECT_TRUE(list->items().empty());
    EXPECT_EQ(await(cache.feed())->items.size(), 2U);
}

TEST_F(ServerContentTest, AStaleAnswerIsDroppedAndLeavesTheNewerLoadItsMark) {
    service.hold("/v1/news");
    const auto list = makeNews();
    show(*list);
    const ServiceCall silent = service.awaitCall(1);
    const Task<> manual = list->load();
    EXPECT_EQ(list->newsLoad(), ServerContent::NewsLoad::manual);
    const ServiceCall fresh = service.awaitCall(2);

    // A tick and another manual refresh while the manual load runs do nothing.
    ticks.back()();
    await(list->load());
    EXPECT_EQ(service.calls.size(), 2U);

    respond(silent, newsPage(50, 2, 52));
    EXPECT_FALSE(waitUntil([&] { return !list->items().empty(); }, std::chrono::milliseconds(300)));
    EXPECT_EQ(list->newsLoad(), ServerContent::NewsLoad::manual);

    respond(fresh, newsPage(0, 3, 3));
    await(manual);
    EXPECT_EQ(firstId(*list), publicationId(0));
    EXPECT_FALSE(list->newsLoad());
}

TEST_F(ServerContentTest, EarlierIssuesRaiseTheMinimumAndTheWindow) {
    serveFeed(service, 1100);
    service.answer("/v1/news-feedback", {{"items", Json::array()}});
    const auto list = makeNews();
    show(*list);
    ASSERT_TRUE(settled(*list));
    EXPECT_EQ(list->items().size(), 1000U);
    ASSERT_TRUE(list->archive() && list->archive()->next);

    await(list->load(true));
    EXPECT_EQ(list->minimum(), 2000);
    EXPECT_EQ(list->visibleCount(), 60);
    EXPECT_EQ(list->items().size(), 1100U);
    EXPECT_FALSE(list->archive()->next);
}

TEST_F(ServerContentTest, TheTimerRunsOnlyWhileTheListIsInViewAndTheAppInFront) {
    serveFeed(service, 2);
    const auto list = makeNews();
    list->setActive(true);
    EXPECT_TRUE(ticks.empty());
    list->setRouteCurrent(true);
    EXPECT_EQ(ticks.size(), 1U);
    ASSERT_TRUE(settled(*list));

    list->setForeground(false);
    EXPECT_FALSE(list->refreshing());
    EXPECT_EQ(cancelled, 1);
    list->setForeground(true);
    EXPECT_EQ(ticks.size(), 2U);
    ASSERT_TRUE(settled(*list));
    ticks.back()();
    ASSERT_TRUE(settled(*list));
    EXPECT_EQ(ticks.size(), 3U);
    EXPECT_EQ(std::ranges::count_if(
                  service.calls, [](const ServiceCall& call) { return call.path() == "/v1/news"; }),
              3);

    list->setRouteCurrent(false);
    EXPECT_FALSE(list->refreshing());
}

TEST_F(ServerContentTest, AnAccountChangeAttachesANewReaderWithoutReloading) {
    serveFeed(service, 2);
    const auto list = makeNews();
    show(*list);
    ASSERT_TRUE(settled(*list));
    list->setFilter(NewsFilter::unread);
    const auto before = list->reader();
    const auto calls = service.calls.size();
    service.answer("/v1/auth/login", {{"token", "t"}, {"account", {{"login", "r"}, {"id", "i"}}}});
    service.answer("/v1/me", {{"account", {{"login", "r"}, {"id", "i"}}}});
    await(backend.authenticate(AuthAction::login, "r", "password", {}, {}));
    EXPECT_NE(list->reader(), before);
    EXPECT_EQ(list->filter(), NewsFilter::all);
    EXPECT_EQ(list->visibleCount(), 30);
    for (std::size_t i = calls; i < service.calls.size(); ++i)
        EXPECT_NE(service.calls[i].path(), "/v1/news");
}

TEST_F(ServerContentTest, TheShopsLoadAtOnceAndKeepNoCopy) {
    service.answer("/v1/shops", {{"items", {{{"id", "s1"}, {"title", "Магазин"}}}}});
    ServerContent shops(backend, ServerContent::shopsPath, cache);
    EXPECT_TRUE(shops.loading());
    ASSERT_TRUE(waitUntil([&] { return !shops.loading(); }));
    ASSERT_EQ(shops.shops().size(), 1U);
    EXPECT_EQ(shops.shops()[0].title(), "Магазин");
    EXPECT_TRUE(shops.items().empty());
    EXPECT_FALSE(shops.hasNews());

    service.answer("/v1/shops", {{"items", {1}}});
    shops.setQuery("  магазин ");
    EXPECT_EQ(shops.query(), "магазин");
    await(shops.load());
    EXPECT_EQ(shops.error(), "Не удалось прочитать ответ сервера");
    EXPECT_TRUE(shops.query().isEmpty());
    EXPECT_FALSE(await(cache.feed()));
}

} // namespace
} // namespace veltram::test
