/*
 * Checks how NewsArchive::read pages back through a feed, starting from a first page that the test
 * hands in. The fixture joins an AppBackend to a fake service; tests script that service with a
 * whole feed or with single answers, then compare the items, the next cursor and the partial flag.
 * The recorded calls show how many pages were asked for, or that no request went out. A later page
 * that fails leaves the items so far with partial set, whereas an unreadable first page fails the
 * whole read.
 */
#include "news/news_archive.h"

#include "tests/news/news_feed_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

class NewsArchiveTest : public testing::Test {
protected:
    NewsArchive read(Json first, int minimum = NewsArchive::defaultMinimum) {
        return await(NewsArchive::read(
            &backend, std::move(first), [] { return true; }, minimum));
    }
    std::vector<QByteArray> paths() const {
        std::vector<QByteArray> paths;
        for (const ServiceCall& call : service.calls)
            paths.push_back(call.path());
        return paths;
    }

    ScopedFakeSecureStore store;
    // Must stand before backend, whose initializer takes the endpoint from it; the backend is then
    // also destroyed first.
    TestService service;
    AppBackend backend{service.endpoint()};
};

TEST_F(NewsArchiveTest, PagesBackUntilTheMinimumAndKeepsTheCursor) {
    serveFeed(service, 1500);
    const NewsArchive archive = read(newsPage(0, 20, 1500));
    ASSERT_EQ(archive.items.size(), 1000U);
    EXPECT_EQ(jsonText(archive.items[999]["id"]), publicationId(999));
    EXPECT_EQ(archive.next, publicationId(999));
    EXPECT_FALSE(archive.partial);
    // The first page is handed in, so only 980 of the 1000 items are fetched, 20 at a time: 980 /
    // 20 = 49 requests.
    EXPECT_EQ(service.calls.size(), 49U);
    EXPECT_EQ(paths().front(), "/v1/news/after/" + publicationId(19).toUtf8());
}

TEST_F(NewsArchiveTest, AFeedThatEndsIsComplete) {
    serveFeed(service, 45);
    const NewsArchive archive = read(newsPage(0, 20, 45));
    EXPECT_EQ(archive.items.size(), 45U);
    EXPECT_FALSE(archive.next);
    EXPECT_FALSE(archive.partial);

    service.calls.clear();
    const NewsArchive single = read(newsPage(0, 20, 20));
    EXPECT_EQ(single.items.size(), 20U);
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(NewsArchiveTest, AFailingPageKeepsWhatWasLoaded) {
    serveFeed(service, 100);
    // Publications 0 to 19 are handed in and 20 to 39 load; the request after number 39 fails,
    // which leaves 40.
    service.answer(("/v1/news/after/" + publicationId(39)).toUtf8(), {{"error", "Сбой"}}, 503);
    const NewsArchive archive = read(newsPage(0, 20, 100));
    EXPECT_EQ(archive.items.size(), 40U);
    EXPECT_TRUE(archive.partial);
    EXPECT_FALSE(archive.next);

    // A reply that arrives but holds numbers instead of publications counts as a failed page too.
    service.answer(("/v1/news/after/" + publicationId(39)).toUtf8(), {{"items", {1, 2}}});
    EXPECT_TRUE(read(newsPage(0, 20, 100)).partial);
}

TEST_F(NewsArchiveTest, BrokenCursorsEndThePagingWithoutARequest) {
    struct Case {
        const char* name;
        Json next;
    };
    const QString withLineFeed = publicationId(19) + '\n';
    // A cursor is followed only if it is a UUID string and equals the id of the page's last item:
    // number 3 is well formed, but the page ends with 19.
    for (const Case& example :
         {Case{"not a uuid", "x/../shops"}, Case{"not the last id", Json(publicationId(3))},
          Case{"a number", 5}, Case{"a final line feed", Json(withLineFeed)}}) {
        Json first = newsPage(0, 20, 100);
        if (example.next == Json(withLineFeed))
            first["items"][19]["id"] =
                withLineFeed; // the last item's id, so only the form is wrong
        first["next"] = example.next;
        service.calls.clear();
        const NewsArchive archive = read(first);
        EXPECT_TRUE(archive.partial) << example.name;
        EXPECT_EQ(archive.items.size(), 20U) << example.name;
        EXPECT_TRUE(service.calls.empty()) << example.name;
    }
}

TEST_F(NewsArchiveTest, RepeatedIdsKeepTheirFirstPlace) {
    Json first = newsPage(0, 20, 60);
    // The next page repeats one id and adds the rest.
    Json second = newsPage(20, 20, 60);
    // Number 5 takes the place of number 20, so 20 + 19 + 20 = 59 distinct items remain. The page
    // still ends with 39, which keeps its cursor valid.
    second["items"][0] = publication(5);
    service.answer(("/v1/news/after/" + publicationId(19)).toUtf8(), second);
    service.answer(("/v1/news/after/" + publicationId(39)).toUtf8(), newsPage(40, 20, 60));
    const NewsArchive archive = read(first);
    EXPECT_EQ(archive.items.size(), 59U);
    EXPECT_FALSE(archive.partial);

    // A page that brings nothing new but points further cannot go on.
    Json repeated = newsPage(0, 20, 60);
    // This is the id of the page's last item, so the cursor passes the check; following it would
    // fetch the same page again without end.
    repeated["next"] = publicationId(19);
    service.answer(("/v1/news/after/" + publicationId(19)).toUtf8(), repeated);
    EXPECT_TRUE(read(first).partial);
}

TEST_F(NewsArchiveTest, AnUpperCaseCursorIsFollowedAsItCame) {
    Json first = newsPage(0, 1, 1);
    const QString upper = "ABCDEF00-0000-4000-8000-000000000000";
    first["items"][0]["id"] = upper;
    first["next"] = upper;
    // The answer is set for the upper-case path, so a cursor turned to lower case would miss it.
    // One item plus two gives 3.
    service.answer(("/v1/news/after/" + upper).toUtf8(), newsPage(1, 2, 3));
    EXPECT_EQ(read(first).items.size(), 3U);
}

TEST_F(NewsArchiveTest, PagingStopsQuietlyOnceTheCallerLostInterest) {
    serveFeed(service, 200);
    // The callback says yes twice and then no: 20 + 2 * 20 = 60 items. Stopping this way is no
    // failure, so partial stays false, and no cursor is given although the feed goes on.
    int asked = 0;
    const NewsArchive archive =
        await(NewsArchive::read(&backend, newsPage(0, 20, 200), [&] { return ++asked < 3; }));
    EXPECT_EQ(archive.items.size(), 60U);
    EXPECT_FALSE(archive.partial);
    EXPECT_FALSE(archive.next);
}

TEST_F(NewsArchiveTest, AFirstPageWithoutItemsFails) {
    EXPECT_EQ(failureOf<FormatError>(
                  NewsArchive::read(&backend, {{"items", "none"}}, [] { return true; })),
              "Не удалось прочитать ответ сервера");
}

} // namespace
} // namespace veltram::test
