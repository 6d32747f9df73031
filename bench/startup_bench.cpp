// From the start of the process to its first frame on screen, for the program and for an empty
// Qt Widgets window. The two take turns, so that the machine's load bears on both alike.

#include "host/first_frame_probe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

/// A user of its own: no real records are opened and no real key store is asked.
QProcessEnvironment privateEnvironment(const QString& home) {
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(name, home);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert(veltram::host::firstFrameVariable, "1");
    return environment;
}

Milliseconds timeToFirstFrame(const QString& program, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    bool printed = false;
    const bool ended = process.waitForFinished() && process.exitCode() == 0;
    const std::chrono::microseconds drawn(
        process.readAllStandardOutput().trimmed().toLongLong(&printed));
    if (!ended || !printed)
        qFatal("%s drew no frame: %s", qPrintable(program), process.readAllStandardError().data());
    return drawn - started;
}

double median(std::vector<Milliseconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2].count();
}

void firstFrame(benchmark::State& state) {
    const QTemporaryDir home;
    const QProcessEnvironment environment = privateEnvironment(home.path());
    timeToFirstFrame(PROGRAM_FILE, environment); // the very first start also creates the store

    std::vector<Milliseconds> program;
    std::vector<Milliseconds> empty;
    for (auto _ : state) {
        program.push_back(timeToFirstFrame(PROGRAM_FILE, environment));
        empty.push_back(timeToFirstFrame(EMPTY_WINDOW_FILE, environment));
        state.SetIterationTime(std::chrono::duration<double>(program.back()).count());
    }
    state.counters["program_median_ms"] = median(program);
    state.counters["empty_window_median_ms"] = median(empty);
    state.counters["ratio"] = median(program) / median(empty);
}
BENCHMARK(firstFrame)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
