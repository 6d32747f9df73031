// A feed of 100, 1,000, 2,000 and 5,000 cards whose covers name 13 addresses, as a news feed's
// do: from making the cards until every cover shows, with the downloads the local service
// answered ("downloads"), the longest stall of the UI thread meanwhile ("stall") and the memory
// added while the cards stand ("rss"). The local service answers on a thread of its own, as the
// real one answers elsewhere: the stall is the client's alone. The table at the end puts the sizes
// side by side.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/service_thread.h"
#include "tests/support/fake_secure_store.h"
#include "widgets/content_cover.h"

#include <QApplication>
#include <QBuffer>
#include <QThreadPool>

#include <atomic>
#include <chrono>

namespace veltram {
namespace {

constexpr int addresses = 13;

/// A photograph's worth of JPEG at the size covers come in.
QByteArray coverPicture(int number) {
    QImage image(1280, 720, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + number * 20) % 256, (y * 3) % 256, (x ^ y) % 256);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

void feedCovers(benchmark::State& state) {
    const int count = int(state.range(0));
    ServiceThread thread({.keepCalls = false});
    test::TestService& service = thread.service();
    std::atomic<int> downloads = 0;
    thread.on([&] {
        for (int number = 0; number < addresses; ++number) {
            service.handle(
                "/covers/" + QByteArray::number(number) + ".jpg",
                [picture = coverPicture(number), &downloads](const test::ServiceCall& call) {
                    ++downloads;
                    call.respond(200, "image/jpeg", picture);
                });
        }
    });
    double stall = 0;
    double busy = 0;
    double rss = 0;
    int perRun = 0;
    for ([[maybe_unused]] auto iteration : state) {
        // Each run starts with a client of its own, which has kept no picture yet.
        auto backend = std::make_unique<AppBackend>(service.endpoint());
        settle();
        const double before = residentMegabytes();
        const int downloadsBefore = downloads;
        StallProbe watch;
        watch.start();
        const auto start = std::chrono::steady_clock::now();
        auto page = std::make_unique<QWidget>();
        QList<ContentCover*> covers;
        for (int card = 0; card < count; ++card) {
            const QString address =
                service.origin() + "/covers/" + QString::number(card % addresses) + ".jpg";
            covers.append(new ContentCover(*backend, address, false));
            covers.last()->setParent(page.get());
        }
        while (std::ranges::any_of(
            covers, [](const ContentCover* cover) { return cover->image().isNull(); }))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        stall = std::max(stall, watch.stop().count());
        busy = std::max(busy, watch.busiest().count());
        rss = std::max(rss, residentMegabytes() - before);
        perRun = downloads - downloadsBefore;
        state.PauseTiming();
        page.reset();
        settle();
        backend.reset();
        thread.on([&] { service.dropConnections(); });
        state.ResumeTiming();
    }
    state.counters["downloads"] = perRun;
    state.counters["stall"] = stall;
    state.counters["busy"] = busy;
    state.counters["rss"] = rss;
}

BENCHMARK(feedCovers)->Apply(overSizesTo5000);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::ScopedFakeSecureStore store;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
