// The day's page over 100, 1,000, 2,000, 5,000 and 10,000 finished workouts, one every two days up
// to the day it opens on: from opening the page until the day's tiles show what was read of the
// grid's days (`firstRows`), until what is counted over the whole history has landed too
// (`everything`), and the reload when it comes back from a page it opened, as F5 does it
// (`comingBack`). Meanwhile a 16 ms timer notes the longest the main thread kept a frame waiting
// ("stall"), and the resident memory that the page added is read at the end ("rss"). The workouts'
// folder holds the starts index, as an earlier run of the program leaves it.

#include "bench/earlier_run.h"
#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "day/today_screen.h"
#include "platform/service.h"
#include "tests/support/await.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"

#include <QApplication>
#include <QKeyEvent>

namespace veltram {
namespace {

QString journalFolder() {
    return platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1";
}

enum class Phase { opening, everything, comingBack };

/// The page shows the day it read, without the bar of a load under way; at its first rows, what
/// is counted over the whole history may still be on its way.
bool shown(const TodayScreen& screen, QDate day, Phase phase = Phase::everything) {
    return (phase == Phase::opening || !screen.loading()) && screen.selected() == day
           && screen.findChild<QWidget*>("todayTiles") != nullptr
           && screen.findChild<QWidget*>("todayLoading") == nullptr;
}

void openToday(benchmark::State& state, Phase phase) {
    drawFirstText();
    const int count = int(state.range(0));
    generateJournal(journalFolder(), count);
    // The page opens on the day after the last workout of the sample.
    const test::ScopedFakeClock clock;
    const QDate today = QDate(2015, 1, 1).addDays(count * 2);
    clock->set(Instant::fromLocal(today, QTime(12, 0)));
    leaveStartsIndex(today);
    const platform::ScopedService<WorkoutJournal> journal;
    settle();
    std::unique_ptr<TodayScreen> screen;
    const auto open = [&] {
        screen = std::make_unique<TodayScreen>(TodayScreen::Options{});
        showInWindow(*screen);
    };
    timeScreen(
        state,
        [&] {
            if (phase != Phase::comingBack)
                return;
            open();
            while (!shown(*screen, today))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
        },
        [&] {
            if (phase != Phase::comingBack)
                open();
            else {
                QKeyEvent reload(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
                QApplication::sendEvent(screen.get(), &reload);
            }
        },
        [&] {
            if (!shown(*screen, today, phase))
                return false;
            screen->repaint();
            return true;
        },
        [&] { screen.reset(); });
}

void firstRows(benchmark::State& state) {
    openToday(state, Phase::opening);
}

void everything(benchmark::State& state) {
    openToday(state, Phase::everything);
}

void comingBack(benchmark::State& state) {
    openToday(state, Phase::comingBack);
}

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(everything)->Apply(overHistorySizes);
BENCHMARK(comingBack)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
