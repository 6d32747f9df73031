// The first layout of a long publication: 200,000 characters in the reading page's width, and
// the next one at another width, as when the window is resized; the text made again beside the
// first; and the whole reading page of such a publication, from its making until it shows the
// text.

#include "bench/screen_benchmarks.h"
#include "news/news_article_text.h"
#include "news/news_reading.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

QString longBody() {
    QString body;
    while (body.size() < 200'000)
        body +=
            QStringLiteral("Сон, питание и восстановление решают больше, чем кажется: мышцы растут "
                           "между тренировками, а не во время них.\n\n");
    return body.left(200'000);
}

void firstLayout(benchmark::State& state) {
    const QString body = longBody();
    for ([[maybe_unused]] auto iteration : state) {
        NewsArticleText text(body, [](const QString&) {});
        benchmark::DoNotOptimize(text.heightForWidth(int(state.range(0))));
        text.resize(int(state.range(0)), 100);
        QApplication::processEvents();
    }
}

/// The text made again while the first is still there, as when its page is built again.
void madeAgain(benchmark::State& state) {
    const QString body = longBody();
    NewsArticleText first(body, [](const QString&) {});
    first.resize(760, first.heightForWidth(760));
    for ([[maybe_unused]] auto iteration : state) {
        NewsArticleText text(body, [](const QString&) {});
        benchmark::DoNotOptimize(text.heightForWidth(760));
        text.resize(760, 100);
        QApplication::processEvents();
    }
}

/// The reading page in a window of the given width, until it is ready and painted.
void readingPage(benchmark::State& state) {
    const QString body = longBody();
    const test::ScopedFakeSecureStore store;
    test::FakeBackend backend;
    for ([[maybe_unused]] auto iteration : state) {
        QWidget window;
        window.resize(int(state.range(0)), 720);
        auto* reading = new NewsReading(backend, "a", body, [&body](qreal factor) {
            return new NewsArticleText(
                body, [](const QString&) {}, factor);
        });
        reading->setParent(&window);
        reading->resize(window.size());
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (!reading->ready() && waited.elapsed() < 5000)
            QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        if (!reading->ready())
            state.SkipWithError("the page never became ready");
    }
}

BENCHMARK(firstLayout)->Arg(760)->Arg(1000)->UseRealTime();
BENCHMARK(madeAgain)->UseRealTime();
BENCHMARK(readingPage)->Arg(1280)->Arg(600)->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
