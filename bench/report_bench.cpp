// The athlete's report of a full year, twelve pages: laid out, measured and written as a PDF, as
// the report screen makes it before the preview opens.

#include "recovery/report_document.h"
#include "tests/recovery/report_samples.h"
#include "tests/support/await.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

void yearReport(benchmark::State& state) {
    const AthleteReportData data = test::yearReport();
    // The fonts load once per process, as in the application.
    test::await(ReportPaper::create());
    for (auto _ : state) {
        const ReportDocument document = test::await(ReportDocument::create(data));
        benchmark::DoNotOptimize(document.bytes().size());
        state.counters["pages"] = double(document.pages().size());
    }
}
BENCHMARK(yearReport)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
