#pragma once

#include "app/app_theme.h"
#include "bench/screen_probes.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace veltram {

/// The application of the benchmarks of screens (`SlowEventsApplication` in screen_probes.h).
using BenchApplication = SlowEventsApplication<QApplication>;

/// What a benchmark of screens runs in: an off-screen application in the program's own theme,
/// with times in milliseconds. Whatever the benchmarks need besides is made between the two.
class ScreenBenchmarks {
public:
    ScreenBenchmarks(int& argc, char** argv)
        : m_argc(offScreen(argc)), m_argv(argv), m_application(argc, argv) {
        engine::installTheme(buildAppTheme());
        benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
        m_window.resize(1280, 900);
        m_window.show();
        settle();
        m_window.repaint();
        s_current = this;
    }

    ~ScreenBenchmarks() { s_current = nullptr; }

    ScreenBenchmarks(const ScreenBenchmarks&) = delete;
    ScreenBenchmarks& operator=(const ScreenBenchmarks&) = delete;

    /// The program's window, 1280 × 900, shown and drawn once in the process: a page of the
    /// program opens in a window that is on the screen already, whose first frame (its backing
    /// store, the platform window) was paid for at start-up, not by the page.
    static QWidget& window() { return s_current->m_window; }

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

    static inline ScreenBenchmarks* s_current = nullptr;

    int& m_argc;
    char** m_argv;
    BenchApplication m_application;
    QWidget m_window;
};

/// Opens a screen in the program's window (`ScreenBenchmarks::window`), over its whole width and
/// `height` of it, as the program opens a page in the window that shows.
inline void showInWindow(QWidget& screen, int height = 900) {
    QWidget& window = ScreenBenchmarks::window();
    screen.setParent(&window);
    screen.setGeometry(0, 0, window.width(), height);
    screen.show();
}

/// Draws text once in the process, before a screen is first timed. A screen of the program never
/// opens as the process's first text: the program's first frame, the news page, has drawn its
/// headlines, titles and body text already, which read the fonts' configuration and loaded the
/// theme's three weights, and a benchmark that skipped this would time that with the screen's
/// first rows. Every benchmark that opens a screen in a fresh process calls it before its first
/// timing.
inline void drawFirstText() {
    static const bool drawn = [] {
        const engine::TextTheme& theme = engine::textTheme();
        engine::Column texts({new engine::Text("Новости", theme.headlineSmall),
                              new engine::Text("Сегодня", theme.titleLarge),
                              new engine::Text("Читать далее", theme.bodyMedium)});
        texts.setParent(&ScreenBenchmarks::window());
        texts.setGeometry(0, 0, 400, 200);
        texts.show();
        settle();
        texts.repaint();
        return true;
    }();
    (void)drawn;
}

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
