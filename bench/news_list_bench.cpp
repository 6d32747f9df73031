// The news list over a feed of 1000 publications from the local service: one keystroke in the
// search field (the list filtered and its window of cards built and laid out again), and one
// step of scrolling the page with its cards painted.

#include "bench/screen_benchmarks.h"
#include "news/publication_feed_view.h"
#include "news/server_content.h"
#include "tests/news/news_test.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"
#include "widgets/page_layout.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

struct LoadedList {
    LoadedList() {
        test::serveFeed(service, 1000, 100);
        content.setActive(true);
        content.setRouteCurrent(true);
        (void)test::waitUntil([&] { return !content.newsLoad(); }, std::chrono::seconds(60));
        page.resize(1280, 900);
        page.show();
        QApplication::processEvents();
    }

    test::TemporaryAppPaths paths;
    test::NewsServices services;
    test::TestService service;
    AppBackend backend{service.endpoint()};
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl(service.origin()));
    ServerContent content{backend, ServerContent::newsPath, cache,
                          [](auto, std::function<void()>) { return std::function<void()>([] {}); }};
    PageLayout page{new PublicationFeedView(content, backend, &cache)};
};

/// What the event loop does between two keystrokes: widgets let go are deleted.
void settle() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// One list for both: what its reader still writes goes on in the background, so it stays.
LoadedList& loadedList() {
    static auto* list = new LoadedList;
    return *list;
}

void keystroke(benchmark::State& state) {
    LoadedList& list = loadedList();
    if (list.content.items().size() != 1000U)
        state.SkipWithError("the feed was not loaded");
    const QStringList queries = {"выпуск 1", "выпуск 12"};
    int n = 0;
    for ([[maybe_unused]] auto iteration : state) {
        list.content.setQuery(queries[n++ % 2]);
        settle();
    }
}

void scrollStep(benchmark::State& state) {
    LoadedList& list = loadedList();
    list.content.setQuery({});
    QApplication::processEvents();
    QScrollBar* bar = list.page.verticalScrollBar();
    int direction = 1;
    for ([[maybe_unused]] auto iteration : state) {
        if (bar->value() >= bar->maximum())
            direction = -1;
        else if (bar->value() <= bar->minimum())
            direction = 1;
        bar->setValue(bar->value() + direction * 40);
        list.page.viewport()->repaint();
    }
}

BENCHMARK(keystroke)->UseRealTime();
BENCHMARK(scrollStep)->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
