#pragma once

// What the benchmarks of screens measure besides time: the longest stall of the UI thread and
// the memory the process holds. A table reporter puts the sizes of a history side by side.

#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace veltram {

/// The longest time the UI thread kept a 16 ms timer waiting beyond its interval, from the watch's
/// start to `longest`: a frame missed for that long. Only counts while the event loop runs.
class StallWatch {
public:
    static constexpr int interval = 16;

    StallWatch() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(interval);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }

    /// In milliseconds, the wait until now included.
    double longest() {
        tick();
        return m_longest;
    }

private:
    void tick() {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, now - m_last - interval);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

/// The process's resident memory in MB.
inline double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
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
