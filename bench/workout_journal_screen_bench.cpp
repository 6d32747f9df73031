// The workout journal over 100, 1,000, 2,000 and 5,000 workouts: from opening the page until its
// first rows are drawn, and until every entry is there. The table at the end puts the sizes side
// by side: the growth per workout and how many cores the process kept busy meanwhile.

#include "bench/screen_benchmarks.h"
#include "bench/workout_journal_sample.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal_screen.h"

#include <QApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

namespace veltram {
namespace {

const int sizes[] = {100, 1000, 2000, 5000};

QString journalFolder() {
    return platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1";
}

std::chrono::duration<double> processTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Lets whatever the last page left running end before the next is timed.
void settle() {
    QApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
}

/// "Time" is what the user waits; the counter "cores" is the process's CPU time over it.
template <typename Done>
void openJournal(benchmark::State& state, Done done) {
    const int count = int(state.range(0));
    generateJournal(journalFolder(), count);
    const platform::ScopedService<WorkoutJournal> journal;
    settle();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> busy{};
    std::chrono::duration<double> waited{};
    for ([[maybe_unused]] auto iteration : state) {
        const auto cpu = processTime();
        const auto start = Clock::now();
        auto screen = std::make_unique<WorkoutJournalScreen>(*journal);
        screen->resize(1280, 900);
        screen->show();
        while (!done(*screen, count))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        screen->repaint();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        busy += processTime() - cpu;
        waited += elapsed;
        state.SetIterationTime(elapsed.count());
        state.PauseTiming();
        screen.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["cores"] = busy / waited;
}

void firstRows(benchmark::State& state) {
    openJournal(state, [](const WorkoutJournalScreen& screen, int) {
        return screen.findChild<QWidget*>("entryTile") != nullptr;
    });
}

void everyEntry(benchmark::State& state) {
    openJournal(state, [](const WorkoutJournalScreen& screen, int count) {
        // Entries of a page built before wait hidden until they are deleted.
        const QList<QWidget*> entries = screen.findChildren<QWidget*>("entryTile");
        return std::ranges::count_if(entries, &QWidget::isVisible) == count;
    });
}

void sized(benchmark::internal::Benchmark* benchmark) {
    for (const int size : sizes)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(firstRows)->Apply(sized);
BENCHMARK(everyEntry)->Apply(sized);

/// Prints the usual lines and, at the end, the sizes side by side.
class GrowthReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const int size = std::stoi(name.substr(slash + 1));
            m_times[name.substr(0, slash)][size] = run.GetAdjustedRealTime();
            m_cores[name.substr(0, slash)][size] = run.counters.at("cores");
        }
    }

    void printTable() const {
        for (const auto& [name, times] : m_times) {
            std::printf("\n%-11s %9s %9s\n", name.c_str(), "ms", "cores");
            for (const auto& [size, time] : times)
                std::printf("%11d %9.1f %9.2f\n", size, time, m_cores.at(name).at(size));
            if (times.contains(100) && times.contains(5000))
                std::printf("growth from 100 to 5,000: %.1f us per workout\n",
                            (times.at(5000) - times.at(100)) * 1000 / 4900);
        }
    }

private:
    std::map<std::string, std::map<int, double>> m_times;
    std::map<std::string, std::map<int, double>> m_cores;
};

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    veltram::GrowthReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
