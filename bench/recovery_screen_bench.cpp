// The recovery screen over 100, 1,000, 2,000, 5,000 and 10,000 days of history, each with a
// finished workout, a check-in and a measurement, and a diary of the last week: from opening it on
// today by journals that have read nothing yet until its cards show the 28 days (`firstRows`);
// then, on the page shown, the 90 days' period chosen until every one of its days shows
// (`everyDay`), the step from the day before to today with "Сегодня" (`anotherDay`), and
// "Обновить", as when it comes back from the check-in (`comingBack`). Meanwhile a 16 ms timer notes
// the longest the main thread kept a frame waiting ("stall"), and the resident memory the screen
// added is read at the end ("rss"). The workouts' folder holds the starts index, as an earlier run
// of the program leaves it.

#include "bench/athlete_history_sample.h"
#include "bench/earlier_run.h"
#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "recovery/recovery_journal.h"
#include "recovery/recovery_screen.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"

#include <QAbstractButton>
#include <QApplication>

#include <memory>

namespace veltram {
namespace {

/// The journals of one opening of the screen, which have read nothing before it.
struct Journals {
    RecoveryJournal recovery;
    std::shared_ptr<RecoveryEnergyDiary> energy = RecoveryEnergyDiary::createDefault();
    WorkoutJournal workouts;
};

enum class Phase { opening, everyDay, anotherDay, comingBack };

/// The period of that many days up to `end` is read and its cards show.
bool shown(const RecoveryScreen& screen, QDate end, int days) {
    return screen.series() && screen.series()->end() == end && screen.series()->dayCount() == days
           && visibleChild(screen, "recovery-share") && !visibleChild(screen, "recovery-loading");
}

void openRecovery(benchmark::State& state, Phase phase) {
    drawFirstText();
    const AthleteHistory history(int(state.range(0)));
    leaveStartsIndex(sampleToday());
    settle();
    const QDate today = sampleToday();
    std::unique_ptr<Journals> journals;
    std::unique_ptr<RecoveryScreen> screen;
    const auto open = [&](QDate date) {
        screen = std::make_unique<RecoveryScreen>(date, journals->recovery, *journals->energy,
                                                  journals->workouts);
        showInWindow(*screen);
    };
    // The step to another day goes from the day before back to today.
    const QDate opened = phase == Phase::anotherDay ? today.addDays(-1) : today;
    const int days = phase == Phase::everyDay ? 90 : 28;
    timeScreen(
        state,
        [&] {
            journals = std::make_unique<Journals>();
            if (phase == Phase::opening)
                return;
            open(opened);
            while (!shown(*screen, opened, 28))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
        },
        [&] {
            switch (phase) {
            case Phase::opening:
                open(today);
                break;
            case Phase::everyDay:
                visibleChild<QAbstractButton>(*screen, "recovery-days-90")->click();
                break;
            case Phase::anotherDay:
                visibleChild<QAbstractButton>(*screen, "recovery-today")->click();
                break;
            case Phase::comingBack:
                visibleChild<QAbstractButton>(*screen, "recovery-refresh")->click();
                break;
            }
        },
        [&] {
            if (!shown(*screen, today, days))
                return false;
            screen->repaint();
            return true;
        },
        [&] {
            screen.reset();
            journals.reset();
        });
}

void firstRows(benchmark::State& state) {
    openRecovery(state, Phase::opening);
}

void everyDay(benchmark::State& state) {
    openRecovery(state, Phase::everyDay);
}

void anotherDay(benchmark::State& state) {
    openRecovery(state, Phase::anotherDay);
}

void comingBack(benchmark::State& state) {
    openRecovery(state, Phase::comingBack);
}

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(everyDay)->Apply(overHistorySizes);
BENCHMARK(anotherDay)->Apply(overHistorySizes);
BENCHMARK(comingBack)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
