#pragma once

// What the benchmarks of screens and histories note besides the time: the process's CPU time,
// the longest stall of the main thread, the resident memory, and a table of the sizes side by side.

#include <QByteArray>
#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <malloc.h>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

namespace veltram {

inline std::chrono::duration<double> processTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Lets whatever the last page left running end before the next is timed.
inline void settle() {
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

/// The resident memory of the process, after freed memory has gone back to the system.
inline double residentMegabytes() {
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
/// frame waiting. 16 ms means it never did. Meanwhile a thread of its own posts an event to the
/// main thread every millisecond, one at a time, and the longest wait for an answer is its
/// longest stretch of work between two looks at what came in (`busiest`): where a stretch falls in
/// the timer's turn, the gap is up to 16 ms longer than the stretch.
class StallProbe {
public:
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    ~StallProbe() { stopAsking(); }

    StallProbe(const StallProbe&) = delete;
    StallProbe& operator=(const StallProbe&) = delete;

    void start() {
        stopAsking();
        m_last = Clock::now();
        m_longest = {};
        m_busiest = {};
        m_timer.start();
        m_asker = std::jthread([this](const std::stop_token& stopping) { ask(stopping); });
    }

    /// With VELTRAM_BENCH_SLOW_EVENTS set, the gap is printed too, over the threshold, with when
    /// it began and ended on the monotonic clock, as the slow events are.
    std::chrono::duration<double, std::milli> stop() {
        tick();
        m_timer.stop();
        stopAsking();
        const int threshold = qEnvironmentVariableIntValue("VELTRAM_BENCH_SLOW_EVENTS");
        if (threshold > 0 && m_longest.count() > threshold) {
            const auto seconds = [](Clock::time_point at) {
                return std::chrono::duration<double>(at.time_since_epoch()).count();
            };
            std::fprintf(stderr, "longest stall: %.1f ms, at %.6f,%.6f\n", m_longest.count(),
                         seconds(m_longestEnd) - m_longest.count() / 1000, seconds(m_longestEnd));
        }
        if (threshold > 0 && m_busiest.count() > threshold) {
            const double end = std::chrono::duration<double>(m_busiestEnd).count();
            std::fprintf(stderr, "longest stretch: %.1f ms, at %.6f,%.6f\n", m_busiest.count(),
                         end - m_busiest.count() / 1000, end);
        }
        return m_longest;
    }

    /// The longest the main thread took to answer, up to the last `stop`.
    std::chrono::duration<double, std::milli> busiest() const { return m_busiest; }

private:
    using Clock = std::chrono::steady_clock;

    void tick() {
        const auto now = Clock::now();
        if (now - m_last > m_longest) {
            m_longest = now - m_last;
            m_longestEnd = now;
        }
        m_last = now;
    }

    // On the asking thread: the next question once the last is answered.
    void ask(const std::stop_token& stopping) {
        while (!stopping.stop_requested()) {
            if (m_answered.exchange(false)) {
                m_askedAt = Clock::now().time_since_epoch().count();
                QMetaObject::invokeMethod(
                    &m_answerer, [this] { answer(); }, Qt::QueuedConnection);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // On the main thread.
    void answer() {
        const Clock::duration wait = waited();
        if (wait > m_busiest) {
            m_busiest = wait;
            m_busiestEnd = Clock::now().time_since_epoch();
        }
        m_answered = true;
    }

    Clock::duration waited() const {
        return Clock::now().time_since_epoch() - Clock::duration(m_askedAt.load());
    }

    // A question still open when the asking ends has waited until now; it is answered no more.
    void stopAsking() {
        if (!m_asker.joinable())
            return;
        m_asker.request_stop();
        m_asker.join();
        if (!m_answered) {
            QCoreApplication::removePostedEvents(&m_answerer, QEvent::MetaCall);
            answer();
        }
    }

    QTimer m_timer;
    Clock::time_point m_last;
    std::chrono::duration<double, std::milli> m_longest{};
    Clock::time_point m_longestEnd;
    QObject m_answerer;
    std::atomic<bool> m_answered = true;
    std::atomic<Clock::rep> m_askedAt = 0;
    std::chrono::duration<double, std::milli> m_busiest{};
    /// When the longest wait for an answer ended, on the monotonic clock.
    Clock::duration m_busiestEnd{};
    std::jthread m_asker;
};

/// Seconds of the monotonic clock, as `perf record -k CLOCK_MONOTONIC` notes them.
inline QByteArray monotonicSeconds(std::chrono::steady_clock::time_point at) {
    return QByteArray::number(std::chrono::duration<double>(at.time_since_epoch()).count(), 'f', 6);
}

/// The threshold VELTRAM_BENCH_SLOW_EVENTS gives in milliseconds; 0 when it is not set.
inline int slowEventThreshold() {
    static const int threshold = qEnvironmentVariableIntValue("VELTRAM_BENCH_SLOW_EVENTS");
    return threshold;
}

/// An application of the benchmarks, `Base` being QCoreApplication or QApplication. With
/// VELTRAM_BENCH_SLOW_EVENTS set to a number of milliseconds, it prints every event that the main
/// thread took longer than that to handle, outside any other, its type, its receiver, and when it
/// began and ended in seconds of the monotonic clock, for `perf record -k CLOCK_MONOTONIC` and
/// `perf report --time BEGAN,ENDED`.
template <typename Base>
class SlowEventsApplication final : public Base {
public:
    SlowEventsApplication(int& argc, char** argv) : Base(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        // Other threads' events (a local service's, a worker's) pass here too.
        if (slowEventThreshold() <= 0 || m_depth > 0 || QThread::currentThread() != Base::thread())
            return Base::notify(receiver, event);
        const int type = event->type();
        const QByteArray receiverClass = receiver->metaObject()->className();
        const QString receiverName = receiver->objectName();
        const auto began = std::chrono::steady_clock::now();
        ++m_depth;
        const bool handled = Base::notify(receiver, event);
        --m_depth;
        const auto ended = std::chrono::steady_clock::now();
        const double took = std::chrono::duration<double, std::milli>(ended - began).count();
        if (took > slowEventThreshold()) {
            std::fprintf(stderr, "slow event: %s ms, type %d, to %s \"%s\", at %s,%s\n",
                         QByteArray::number(took, 'f', 1).constData(), type,
                         receiverClass.constData(), receiverName.toUtf8().constData(),
                         monotonicSeconds(began).constData(), monotonicSeconds(ended).constData());
        }
        return handled;
    }

private:
    int m_depth = 0;
};

/// Runs the benchmark's iterations of a screen: `prepare` (untimed), then `start` and the turns
/// of the event loop until `done` holds (timed), then `finish` (untimed), which lets go of the
/// screen. "Time" is what the user waits; the counters are the cores the process kept busy over
/// it ("cores"), the longest stall of the main thread ("stall"), its longest stretch of work
/// ("busy") and the resident memory that was added meanwhile ("rss", in MB).
template <typename Prepare, typename Start, typename Done, typename Finish>
void timeScreen(benchmark::State& state, Prepare prepare, Start start, Done done, Finish finish) {
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> busy{};
    std::chrono::duration<double> waited{};
    std::chrono::duration<double, std::milli> stall{};
    std::chrono::duration<double, std::milli> busiest{};
    double added = 0;
    StallProbe probe;
    for ([[maybe_unused]] auto iteration : state) {
        const double residentBefore = residentMegabytes();
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        const auto cpu = processTime();
        const auto began = Clock::now();
        probe.start();
        start();
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto ended = Clock::now();
        const std::chrono::duration<double> elapsed = ended - began;
        stall = std::max(stall, probe.stop());
        busiest = std::max(busiest, probe.busiest());
        if (slowEventThreshold() > 0)
            std::fprintf(stderr, "timed: at %s,%s\n", monotonicSeconds(began).constData(),
                         monotonicSeconds(ended).constData());
        busy += processTime() - cpu;
        waited += elapsed;
        state.SetIterationTime(elapsed.count());
        state.PauseTiming();
        added = std::max(added, residentMegabytes() - residentBefore);
        finish();
        settle();
        state.ResumeTiming();
    }
    state.counters["cores"] = busy / waited;
    state.counters["stall"] = stall.count();
    state.counters["busy"] = busiest.count();
    state.counters["rss"] = added;
}

/// Runs a benchmark at the sizes given, in milliseconds of the time that it sets itself.
inline void overSizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int> sizes) {
    for (const int size : sizes)
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime();
}

/// Runs a benchmark over an athlete's history at the usual sizes, 100 to 10,000 entries: ten
/// thousand workouts are years of two a day, or nearly thirty of one.
inline void overHistorySizes(benchmark::internal::Benchmark* benchmark) {
    overSizes(benchmark, {100, 1000, 2000, 5000, 10000});
}

/// The same up to 5,000: lists that a service keeps or sends whole (messages, covers, a sync's
/// map under its 8 MB) and a plan's doses.
inline void overSizesTo5000(benchmark::internal::Benchmark* benchmark) {
    overSizes(benchmark, {100, 1000, 2000, 5000});
}

/// The days of every journal but the workouts' that `overWorkoutsBesideDays` runs beside them.
constexpr int daysBesideWorkouts = 5000;

/// Runs a benchmark over 10,000 workouts, which it runs beside `daysBesideWorkouts` days of every
/// other journal: the history of years of two workouts a day.
inline void overWorkoutsBesideDays(benchmark::internal::Benchmark* benchmark) {
    overSizes(benchmark, {10000});
}

/// Prints the usual lines and, at the end, each benchmark's sizes side by side: the time, every
/// counter, and how much the time and each counter grew per entry from the smallest size to
/// the largest.
class SideBySideReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            if (slash == std::string::npos)
                continue;
            const int size = std::stoi(name.substr(slash + 1));
            Row& row = m_rows[name.substr(0, slash)][size];
            row["ms"] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                row[counter] = value;
        }
    }

    void printTable() const {
        for (const auto& [name, sizes] : m_rows) {
            std::printf("\n%-24s", name.c_str());
            const Row& first = sizes.begin()->second;
            for (const auto& [column, value] : first)
                std::printf(" %12s", column.c_str());
            std::printf("\n");
            for (const auto& [size, row] : sizes) {
                std::printf("%24d", size);
                for (const auto& [column, value] : row)
                    std::printf(" %12.2f", value);
                std::printf("\n");
            }
            if (sizes.size() < 2)
                continue;
            const auto& [smallest, low] = *sizes.begin();
            const auto& [largest, high] = *sizes.rbegin();
            std::printf("%24s", "growth per entry");
            for (const auto& [column, value] : low)
                std::printf(" %12.5f", (high.at(column) - value) / (largest - smallest));
            std::printf("\n");
        }
    }

private:
    using Row = std::map<std::string, double>;
    std::map<std::string, std::map<int, Row>> m_rows;
};

} // namespace veltram
