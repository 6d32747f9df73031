#pragma once

#include "app/app_theme.h"
#include "engine/ui/theme.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace veltram {

/// The application of the benchmarks of screens. With VELTRAM_BENCH_SLOW_EVENTS set to a number
/// of milliseconds, it prints every event that the main thread took longer than that to handle,
/// outside any other: its type, its receiver, and when it began and ended in seconds of the
/// monotonic clock, for `perf record -k CLOCK_MONOTONIC` and `perf report --time BEGAN,ENDED`.
class BenchApplication final : public QApplication {
public:
    BenchApplication(int& argc, char** argv)
        : QApplication(argc, argv),
          m_slowEvents(qEnvironmentVariableIntValue("VELTRAM_BENCH_SLOW_EVENTS")) {}

    bool notify(QObject* receiver, QEvent* event) override {
        // Events are delivered through here on every thread; only the main thread's are timed.
        if (m_slowEvents <= 0 || m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        const int type = event->type();
        const QByteArray receiverClass = receiver->metaObject()->className();
        const QString receiverName = receiver->objectName();
        const auto began = std::chrono::steady_clock::now();
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        const auto ended = std::chrono::steady_clock::now();
        const double took = std::chrono::duration<double, std::milli>(ended - began).count();
        if (took > m_slowEvents) {
            const auto seconds = [](std::chrono::steady_clock::time_point at) {
                return QByteArray::number(
                    std::chrono::duration<double>(at.time_since_epoch()).count(), 'f', 6);
            };
            std::fprintf(stderr, "slow event: %s ms, type %d, to %s \"%s\", at %s,%s\n",
                         QByteArray::number(took, 'f', 1).constData(), type,
                         receiverClass.constData(), receiverName.toUtf8().constData(),
                         seconds(began).constData(), seconds(ended).constData());
        }
        return handled;
    }

private:
    int m_slowEvents = 0;
    int m_depth = 0;
};

/// What a benchmark of screens runs in: an off-screen application in the program's own theme,
/// with times in milliseconds. Whatever the benchmarks need besides is made between the two.
class ScreenBenchmarks {
public:
    ScreenBenchmarks(int& argc, char** argv)
        : m_argc(offScreen(argc)), m_argv(argv), m_application(argc, argv) {
        engine::installTheme(buildAppTheme());
        benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    }

    int run() {
        benchmark::Initialize(&m_argc, m_argv);
        benchmark::RunSpecifiedBenchmarks();
        return 0;
    }

    /// The same with a reporter of the caller's, which may print more at the end.
    int run(benchmark::BenchmarkReporter& reporter) {
        benchmark::Initialize(&m_argc, m_argv);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        return 0;
    }

private:
    /// The platform is chosen when the application is made, so this comes first.
    static int& offScreen(int& argc) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    int& m_argc;
    char** m_argv;
    BenchApplication m_application;
};

/// The control of that name that shows now: the ones a rebuild replaced may wait to be deleted.
template <typename T = QWidget>
T* visibleChild(const QWidget& screen, const QString& key) {
    for (T* widget : screen.findChildren<T*>(key)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace veltram
