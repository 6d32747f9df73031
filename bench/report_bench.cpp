// The athlete's report of a full year, twelve pages: laid out, measured and written as a PDF, as
// the report screen makes it before the preview opens ("yearReport"); and the same year read from
// a history of 100, 1,000, 2,000, 5,000 and 10,000 workouts, one every second day from 2015, from
// the tap until the document is there ("yearOverHistory"), with the longest stall of the main
// thread meanwhile and the resident memory it added. The table at the end puts the sizes side by
// side.

#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/errors.h"
#include "recovery/recovery_journal.h"
#include "recovery/report_document.h"
#include "tests/recovery/report_samples.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"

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

Task<ReportDocument> makeReport(ReportOptions options, ReportSources sources) {
    const Task<AthleteReportData> reading = readAthleteReport(std::move(options), sources);
    AthleteReportData data = co_await reading;
    const Task<ReportDocument> making = ReportDocument::create(std::move(data));
    co_return co_await making;
}

void yearOverHistory(benchmark::State& state) {
    generateJournal(platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1",
                    int(state.range(0)));
    const platform::ScopedService<WorkoutJournal> workouts;
    const platform::ScopedService<MeasurementJournal> measurements;
    const platform::ScopedService<DailyEnergyJournal> energy;
    const platform::ScopedService<RecoveryJournal> recovery;
    const ReportOptions options(QDate(2015, 1, 1), QDate(2015, 12, 31), ReportReader::self, {},
                                {ReportPart::training, ReportPart::body});
    test::await(ReportPaper::create());
    std::optional<Task<ReportDocument>> making;
    timeScreen(
        state, [] {},
        [&] {
            making = makeReport(options, {*workouts, *measurements, *energy, *recovery});
        },
        [&] { return making->isDone(); },
        [&] {
            try {
                benchmark::DoNotOptimize(making->result().bytes().size());
            } catch (const Error& error) {
                state.SkipWithError(qPrintable(error.message()));
            }
            making.reset();
        });
}
BENCHMARK(yearOverHistory)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    benchmark::Initialize(&argc, argv);
    veltram::SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
