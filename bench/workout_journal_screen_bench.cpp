// The workout journal over 100, 1,000, 2,000 and 5,000 workouts: from opening the page until its
// first rows are drawn, until the oldest entry can be reached at the end of the page, and the
// reload when it comes back from a page it opened. Meanwhile a 16 ms timer notes the longest the
// main thread kept it waiting ("stall"), and the resident memory that the screen added is read at
// the end ("rss"). The table at the end puts the sizes side by side, with the growth per workout
// and how many cores the process kept busy.

#include "bench/screen_benchmarks.h"
#include "bench/workout_journal_sample.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal_screen.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <unistd.h>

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

/// The resident memory of the process, after freed memory has gone back to the system.
double residentMegabytes() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The longest gap between the turns of a 16 ms timer: how long the main thread kept the next
/// frame waiting. 16 ms means it never did.
class StallProbe {
public:
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void start() {
        m_last = Clock::now();
        m_longest = {};
        m_timer.start();
    }

    std::chrono::duration<double, std::milli> stop() {
        tick();
        m_timer.stop();
        return m_longest;
    }

private:
    using Clock = std::chrono::steady_clock;

    void tick() {
        const auto now = Clock::now();
        m_longest = std::max<std::chrono::duration<double, std::milli>>(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    Clock::time_point m_last;
    std::chrono::duration<double, std::milli> m_longest{};
};

/// Whether the oldest entry shows once the page is scrolled to its end.
bool oldestReached(const WorkoutJournalScreen& screen, const QString& oldest) {
    if (screen.busy())
        return false;
    if (auto* page = screen.findChild<QScrollArea*>()) {
        QScrollBar* bar = page->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    const auto* entry = screen.findChild<QWidget*>("entry_" + oldest);
    return entry && entry->isVisible();
}

/// What is timed once the screen is open: its opening itself, or something done to it after.
enum class Phase { opening, comingBack };

/// "Time" is what the user waits; the counter "cores" is the process's CPU time over it.
template <typename Done>
void openJournal(benchmark::State& state, Phase phase, Done done) {
    const int count = int(state.range(0));
    generateJournal(journalFolder(), count);
    const platform::ScopedService<WorkoutJournal> journal;
    const QString oldest = test::await(journal->readHistory()).sessions.last().id();
    settle();
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> busy{};
    std::chrono::duration<double> waited{};
    std::chrono::duration<double, std::milli> stall{};
    double added = 0;
    StallProbe probe;
    for ([[maybe_unused]] auto iteration : state) {
        const double residentBefore = residentMegabytes();
        std::unique_ptr<WorkoutJournalScreen> screen;
        std::optional<Task<>> reload;
        const auto open = [&] {
            screen = std::make_unique<WorkoutJournalScreen>(*journal);
            screen->resize(1280, 900);
            screen->show();
        };
        if (phase == Phase::comingBack) {
            state.PauseTiming();
            open();
            while (!oldestReached(*screen, oldest))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
            state.ResumeTiming();
        }
        const auto cpu = processTime();
        const auto start = Clock::now();
        probe.start();
        if (phase == Phase::opening)
            open();
        else
            reload = screen->refresh();
        while (!(reload ? reload->isDone() : true) || !done(*screen, oldest))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        screen->repaint();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        stall = std::max(stall, probe.stop());
        busy += processTime() - cpu;
        waited += elapsed;
        state.SetIterationTime(elapsed.count());
        state.PauseTiming();
        added = std::max(added, residentMegabytes() - residentBefore);
        reload.reset();
        screen.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["cores"] = busy / waited;
    state.counters["stall"] = stall.count();
    state.counters["rss"] = added;
}

void firstRows(benchmark::State& state) {
    openJournal(state, Phase::opening, [](const WorkoutJournalScreen& screen, const QString&) {
        return screen.findChild<QWidget*>("entryTile") != nullptr;
    });
}

void everyEntry(benchmark::State& state) {
    openJournal(state, Phase::opening, oldestReached);
}

/// The reload after a page that the journal opened closes, until the oldest entry shows again.
void comingBack(benchmark::State& state) {
    openJournal(state, Phase::comingBack, oldestReached);
}

void sized(benchmark::internal::Benchmark* benchmark) {
    for (const int size : sizes)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(firstRows)->Apply(sized);
BENCHMARK(everyEntry)->Apply(sized);
BENCHMARK(comingBack)->Apply(sized);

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
            m_rows[name.substr(0, slash)][size] = {
                run.GetAdjustedRealTime(), run.counters.at("cores"), run.counters.at("stall"),
                run.counters.at("rss")};
        }
    }

    void printTable() const {
        for (const auto& [name, sizes] : m_rows) {
            std::printf("\n%-11s %9s %9s %9s %9s\n", name.c_str(), "ms", "cores", "stall ms",
                        "rss MB");
            for (const auto& [size, row] : sizes)
                std::printf("%11d %9.1f %9.2f %9.1f %9.1f\n", size, row.time, row.cores, row.stall,
                            row.rss);
            if (sizes.contains(100) && sizes.contains(5000)) {
                const Row& small = sizes.at(100);
                const Row& large = sizes.at(5000);
                std::printf("growth from 100 to 5,000: %.1f us and %.1f KB per workout\n",
                            (large.time - small.time) * 1000 / 4900,
                            (large.rss - small.rss) * 1024 / 4900);
            }
        }
    }

private:
    struct Row {
        double time;
        double cores;
        double stall;
        double rss;
    };

    std::map<std::string, std::map<int, Row>> m_rows;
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
