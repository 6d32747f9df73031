// What the news list waits for before it can show a feed of 500 publications: the saved copy
// read back from the cache file, and the feed paged from the local service in pages of 20.

#include "news/news_archive.h"
#include "news/news_connections.h"
#include "news/public_news_cache.h"
#include "tests/news/news_feed_service.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

constexpr int feedSize = 500;

std::vector<Json> publications() {
    std::vector<Json> items;
    for (int n = 0; n < feedSize; ++n) {
        Json item = test::publication(n);
        item["body"] = QString("Сон, питание и нагрузка. ").repeated(200);
        items.push_back(std::move(item));
    }
    return items;
}

/// Saving the received feed, which keeps 30 cards and refreshes the saved texts.
void saveFeed(benchmark::State& state) {
    const test::TemporaryAppPaths paths;
    const PublicNewsCache cache = PublicNewsCache::forServer(QUrl("https://example.org"));
    const std::vector<Json> items = publications();
    for ([[maybe_unused]] auto iteration : state)
        test::await(cache.saveFeed(items, Instant()));
}

/// Reading the saved feed back, as the list does before the service answers.
void readSavedFeed(benchmark::State& state) {
    const test::TemporaryAppPaths paths;
    const PublicNewsCache cache = PublicNewsCache::forServer(QUrl("https://example.org"));
    const std::vector<Json> items = publications();
    test::await(cache.saveFeed(items, Instant()));
    for (int n = 0; n < PublicNewsCache::textLimit; ++n)
        test::await(cache.saveText(test::publicationId(n), items[n]));
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(test::await(cache.feed()));
}

/// The first page and the 24 older ones that the archive follows.
void loadFromService(benchmark::State& state) {
    test::TestService service;
    test::serveFeed(service, feedSize);
    AppBackend backend(service.endpoint());
    for ([[maybe_unused]] auto iteration : state) {
        const Json first = test::await(backend.readPublic("news"));
        const NewsArchive archive =
            test::await(NewsArchive::read(&backend, first, [] { return true; }));
        if (archive.items.size() != feedSize)
            state.SkipWithError("the feed was not read whole");
    }
}

/// A feed of 1000 publications dated in the past, with the titles of a real editorial year.
std::shared_ptr<const std::vector<NewsItem>> connectedFeed() {
    std::vector<NewsItem> items;
    for (int n = 0; n < 1000; ++n) {
        Json item = test::publication(n);
        item["title"] = QStringLiteral("Восстановление после нагрузки, выпуск %1").arg(n);
        item["summary"] = "Сон, питание и мышцы спортсмена";
        item["publishedAt"] = "2024-01-01T10:00:00Z";
        items.push_back(NewsItem::fromJson(item));
    }
    return std::make_shared<const std::vector<NewsItem>>(std::move(items));
}

const QString connectedBody = QString("Абзац о восстановлении и сне.\n\n").repeated(40)
                              + "По теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос";

/// The connections of one publication worked out over the whole feed.
void parseConnections(benchmark::State& state) {
    const auto feed = connectedFeed();
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(
            NewsConnections::parse(connectedBody, test::publicationId(0), *feed));
}

/// The same when the page is built again over the same feed.
void memoisedConnections(benchmark::State& state) {
    const auto feed = connectedFeed();
    NewsConnectionsMemo memo;
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(memo.connections(connectedBody, test::publicationId(0), feed));
}

/// The same when the page only has the feed's items, as the reading screen does.
void memoisedByItems(benchmark::State& state) {
    const std::vector<NewsItem> feed = *connectedFeed();
    NewsConnectionsMemo memo;
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(memo.connections(connectedBody, test::publicationId(0), feed));
}

BENCHMARK(parseConnections)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(memoisedConnections)->Unit(benchmark::kMicrosecond);
BENCHMARK(memoisedByItems)->Unit(benchmark::kMillisecond);
BENCHMARK(saveFeed)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(readSavedFeed)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(loadFromService)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    qputenv("no_proxy", "*");
    benchmark::RunSpecifiedBenchmarks();
}
