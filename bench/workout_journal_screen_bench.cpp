// The workout journal over 100, 1,000, 2,000, 5,000 and 10,000 workouts: from opening the page
// until its first rows are drawn (by a journal that has read nothing yet too, `firstOpen`, the
// folder holding the starts index as an earlier run leaves it), until the oldest entry can be
// reached at the end of the page, and the reload when it comes back from a page it opened.
// Meanwhile a 16 ms timer notes the longest the main thread kept it waiting ("stall"), and the
// resident memory that the screen added is read at the end ("rss"). The table at the end puts the
// sizes side by side, with the growth per workout and how many cores the process kept busy.

#include "bench/earlier_run.h"
#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "data/calendar_dates.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "progress/progress_feature.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal_screen.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>

namespace veltram {
namespace {

QString journalFolder() {
    return platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1";
}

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

/// What is timed once the screen is open: its opening itself, or something done to it after; or
/// its opening by a journal that has read nothing yet, as the first open after a start is.
enum class Phase { opening, comingBack, firstOpen };

template <typename Done>
void openJournal(benchmark::State& state, Phase phase, Done done) {
    drawFirstText();
    const int count = int(state.range(0));
    // Up to today, so that the review and what else looks at recent weeks show the same at every
    // size.
    generateJournal(journalFolder(), count, civil(platform::now()));
    const platform::ScopedService<WorkoutJournal> journal;
    // The journal's review tile comes from the statistics screens' views.
    const platform::ScopedService<ProgressViews, ProgressWidgets> progress;
    const QString oldest = test::await(journal->readHistory()).sessions.last().id();
    leaveStartsIndex(civil(platform::now()));
    settle();
    std::unique_ptr<WorkoutJournalScreen> screen;
    std::unique_ptr<WorkoutJournal> fresh;
    std::optional<Task<>> reload;
    const auto open = [&] {
        screen = std::make_unique<WorkoutJournalScreen>(fresh ? *fresh : *journal);
        showInWindow(*screen);
    };
    timeScreen(
        state,
        [&] {
            if (phase == Phase::firstOpen)
                fresh = std::make_unique<WorkoutJournal>();
            if (phase != Phase::comingBack)
                return;
            open();
            while (!oldestReached(*screen, oldest))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
        },
        [&] {
            if (phase != Phase::comingBack)
                open();
            else
                reload = screen->refresh();
        },
        [&] {
            if ((reload && !reload->isDone()) || !done(*screen, oldest))
                return false;
            screen->repaint();
            return true;
        },
        [&] {
            reload.reset();
            screen.reset();
            fresh.reset();
        });
}

void firstRows(benchmark::State& state) {
    openJournal(state, Phase::opening, [](const WorkoutJournalScreen& screen, const QString&) {
        return screen.findChild<QWidget*>("entryTile") != nullptr;
    });
}

void firstOpen(benchmark::State& state) {
    openJournal(state, Phase::firstOpen, [](const WorkoutJournalScreen& screen, const QString&) {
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

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(firstOpen)->Apply(overHistorySizes);
BENCHMARK(everyEntry)->Apply(overHistorySizes);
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
