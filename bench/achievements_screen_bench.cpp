// The achievements page over 2,000 workouts: from opening it until the summary and the first goal
// cards are drawn, and, separately, the achievement book alone, which the day page builds too.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "day/achievements_screen.h"
#include "platform/clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"

#include <QApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <chrono>

namespace veltram {
namespace {

QString journalFolder() {
    return platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1";
}

void firstRows(benchmark::State& state) {
    generateJournal(journalFolder(), int(state.range(0)));
    const platform::ScopedService<WorkoutJournal> journal;
    settle();
    using Clock = std::chrono::steady_clock;
    for ([[maybe_unused]] auto iteration : state) {
        const auto start = Clock::now();
        auto screen =
            std::make_unique<AchievementsScreen>(platform::now(), GoalJournal(), *journal);
        screen->resize(1280, 900);
        screen->show();
        while (!screen->findChild<QWidget*>("achievementsScoreboard"))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        screen->repaint();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count());
        state.PauseTiming();
        screen.reset();
        settle();
        state.ResumeTiming();
    }
}

void book(benchmark::State& state) {
    QList<WorkoutSession> workouts;
    for (int number = 0; number < state.range(0); ++number)
        workouts.push_back(generateWorkout(number));
    for ([[maybe_unused]] auto iteration : state) {
        const AchievementBook built(platform::now(), {}, false, workouts);
        benchmark::DoNotOptimize(built.records().size());
    }
}

BENCHMARK(firstRows)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(book)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    benchmark::ConsoleReporter reporter;
    benchmarks.run(reporter);
}
