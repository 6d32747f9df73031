// What a request to the service costs on top of the network: TLS, reading and parsing.
// The local service shares the UI thread, so its share of the work is in the figures too.

#include "backend/api_response.h"
#include "backend/app_backend.h"
#include "tests/support/await.h"
#include "tests/support/test_service.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

/// A list of publications that takes exactly `size` bytes.
QByteArray feedOfSize(qsizetype size) {
    const QByteArray item = encodeJsonUtf8({{"id", "0b1e6c1e-7a52-4c0e-9d55-3f1f0c6a2b77"},
                                            {"title", "Восстановление после тренировки"},
                                            {"text", QString("Сон и питание. ").repeated(12)},
                                            {"tags", {"сон", "питание"}},
                                            {"views", 1280}});
    const QByteArrayList items(size / (item.size() + 1) - 1, item);
    return (R"({"items":[)" + items.join(',') + "]}").leftJustified(size);
}

void readAnswer(benchmark::State& state) {
    const QByteArray feed = feedOfSize(state.range(0));
    test::TestService service;
    service.handle("/v1/news", [&](const test::ServiceCall& call) {
        call.respond(200, "application/json", feed);
    });
    AppBackend backend(service.endpoint());
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(test::await(backend.request(HttpMethod::get, "news")));
    state.SetBytesProcessed(state.iterations() * feed.size());
}

BENCHMARK(readAnswer)
    ->Arg(2048)
    ->Arg(apiBodyLimit("news"))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    qputenv("no_proxy", "*");
    benchmark::RunSpecifiedBenchmarks();
}
