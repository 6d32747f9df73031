// The workout journal over 2,000 workouts: from opening the page until its first rows are drawn.

#include "bench/screen_benchmarks.h"
#include "bench/workout_journal_sample.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal_screen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

/// "Time" is what the user waits; the history is read on the journal's worker meanwhile.
void firstRows(benchmark::State& state) {
    const platform::ScopedService<WorkoutJournal> journal;
    for ([[maybe_unused]] auto iteration : state) {
        auto screen = std::make_unique<WorkoutJournalScreen>(*journal);
        screen->resize(1280, 900);
        screen->show();
        while (!screen->findChild<QWidget*>("entryTile"))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        screen->repaint();
        state.PauseTiming();
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(firstRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    veltram::generateJournal(paths->applicationSupport + "/workouts-v1");
    return benchmarks.run();
}
