// The news list over a feed of 30, 100 and 1,000 publications from the local service, whose
// covers name 13 addresses: from making the list until its first cards show (`firstRows`), and
// "Показать ещё" pressed, one press a turn of the event loop, until the last publication can be
// reached at the end of the page with the covers of the cards built shown (`everyEntry`), and the
// presses alone once the first cards show (`showMore`). Besides the time: the longest the main
// thread kept a frame waiting ("stall", the slowest press), the memory the list added ("rss") and
// the covers downloaded ("downloads"). The feed is loaded once per size, outside the time.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/service_thread.h"
#include "engine/runtime/async.h"
#include "engine/ui/lazy_list.h"
#include "news/publication_card.h"
#include "news/publication_feed_view.h"
#include "news/server_content.h"
#include "platform/http/http_client.h"
#include "tests/news/news_test.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"
#include "widgets/content_cover.h"
#include "widgets/page_layout.h"

#include <QApplication>
#include <QBuffer>
#include <QScrollBar>

#include <atomic>

namespace veltram {
namespace {

constexpr int addresses = 13;
constexpr int pageSize = 100;

QByteArray coverPicture(int number) {
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(number * 25 % 360, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

/// A feed of `total` publications with covers, served in pages from a thread of the service's
/// own and loaded whole.
struct LoadedFeed {
    explicit LoadedFeed(int total) {
        thread.on([&] {
            test::TestService& service = thread.service();
            for (int number = 0; number < addresses; ++number) {
                service.handle(
                    "/covers/" + QByteArray::number(number) + ".jpg",
                    [this, picture = coverPicture(number)](const test::ServiceCall& call) {
                        ++downloads;
                        call.respond(200, "image/jpeg", picture);
                    });
            }
            for (int first = 0; first < total; first += pageSize) {
                Json page = test::newsPage(first, pageSize, total);
                for (Json& item : page["items"]) {
                    const int number = item["title"].get<QString>().section(' ', 1).toInt();
                    item["image"] =
                        origin + "/covers/" + QString::number(number % addresses) + ".jpg";
                    item["publishedAt"] = "2025-02-01T09:05:00Z";
                }
                service.answer(first == 0
                                   ? QByteArray("/v1/news")
                                   : ("/v1/news/after/" + test::publicationId(first - 1)).toUtf8(),
                               page);
            }
        });
        content.setActive(true);
        content.setRouteCurrent(true);
        (void)test::waitUntil([&] { return !content.newsLoad(); }, std::chrono::seconds(60));
    }

    /// Lets the requests under way end, answered, before their client goes.
    static void finishRequests() {
        (void)test::waitUntil([] { return platform::httpExchangesUnderway() == 0; },
                              std::chrono::seconds(30));
        engine::settleQueuedWork();
    }

    test::TemporaryAppPaths paths;
    test::NewsServices services;
    ServiceThread thread{{.keepCalls = false}};
    QString origin = thread.service().origin();
    std::atomic<int> downloads = 0;
    AppBackend backend{thread.service().endpoint()};
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl(origin));
    ServerContent content{backend, ServerContent::newsPath, cache,
                          [](auto, std::function<void()>) { return std::function<void()>([] {}); }};
};

enum class Reach { firstRows, everyEntry, showMore };

void openFeed(benchmark::State& state, Reach reach) {
    drawFirstText();
    const int total = int(state.range(0));
    LoadedFeed feed(total);
    if (int(feed.content.items().size()) != total) {
        state.SkipWithError("the feed was not loaded");
        return;
    }
    // Each run's covers come through a client of its own, which has kept no picture yet.
    std::unique_ptr<AppBackend> covers;
    std::unique_ptr<PageLayout> page;
    int downloadsBefore = 0;
    int downloads = 0;
    const auto list = [&] { return page->findChild<engine::LazyList*>("newsCards"); };
    const auto open = [&] {
        page = std::make_unique<PageLayout>(
            new PublicationFeedView(feed.content, *covers, &feed.cache));
        page->resize(1280, 900);
        page->show();
    };
    timeScreen(
        state,
        [&] {
            // Every run opens on the first window of the list, as the feed opens for its user:
            // the presses of the run before left the whole of it shown.
            feed.content.setQuery({});
            feed.content.setFilter(NewsFilter::all);
            covers = std::make_unique<AppBackend>(feed.thread.service().endpoint());
            downloadsBefore = feed.downloads;
            if (reach != Reach::showMore)
                return;
            // The first cards stand with their covers before the presses are timed.
            open();
            while (!page->findChild<PublicationCard*>())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
        },
        [&] {
            if (reach != Reach::showMore)
                open();
        },
        [&] {
            if (!page->findChild<PublicationCard*>())
                return false;
            if (reach == Reach::showMore && feed.content.visibleCount() < total) {
                feed.content.showMore();
                return false;
            }
            if (reach == Reach::everyEntry) {
                if (feed.content.visibleCount() < total) {
                    feed.content.showMore();
                    return false;
                }
                if (engine::LazyList* lazy = list())
                    lazy->reveal(lazy->count() - 1);
                else
                    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
                const QString last = test::publicationId(total - 1);
                const auto cards = page->findChildren<PublicationCard*>();
                if (std::ranges::none_of(cards, [&](const PublicationCard* card) {
                        return card->id() == last && card->isVisible();
                    }))
                    return false;
                // Every cover of the cards built shows: the downloads have all been made.
                const auto shownCovers = page->findChildren<ContentCover*>();
                if (std::ranges::any_of(shownCovers, [](const ContentCover* cover) {
                        return cover->isVisible() && cover->image().isNull();
                    }))
                    return false;
            }
            page->repaint();
            downloads = feed.downloads - downloadsBefore;
            return true;
        },
        [&] {
            page.reset();
            settle();
            LoadedFeed::finishRequests();
            covers.reset();
        });
    state.counters["downloads"] = downloads;
}

void firstRows(benchmark::State& state) {
    openFeed(state, Reach::firstRows);
}

void everyEntry(benchmark::State& state) {
    openFeed(state, Reach::everyEntry);
}

/// Only the presses, once the first cards show: "stall" is the slowest of them.
void showMore(benchmark::State& state) {
    openFeed(state, Reach::showMore);
}

void feedSizes(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {30, 100, 1000})
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
}

BENCHMARK(firstRows)->Apply(feedSizes);
BENCHMARK(everyEntry)->Apply(feedSizes);
BENCHMARK(showMore)->Apply(feedSizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
