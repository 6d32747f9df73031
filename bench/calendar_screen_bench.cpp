// The calendar's month over 100, 1,000, 2,000, 5,000 and 10,000 days of history, each with a
// finished workout, a planned task, a check-in and a measurement: from opening the month until its
// grid and the day's agenda show what was read of the grid's days (`firstRows`), until what is
// counted over the whole history has landed too (`everything`); then, on the month shown, every day
// of it chosen in turn until the last one's agenda shows (`everyDay`; "stall" is the slowest
// choice), one day chosen on the month shown at 1,280 by 800 pixels, today and the first of the
// month in turn, as a click comes, until the window has drawn it and the chosen cell's fill has
// faded in (`oneDay`; its time is mostly the fade's, and "busy" is what counts), the step to the
// month before (`anotherMonth`) and the reload when the page comes back
// from a page it opened, as F5 does it (`comingBack`). Meanwhile a 16 ms timer notes the longest
// the main thread kept a frame waiting ("stall"), and the resident memory the page added is read at
// the end ("rss"). The workouts' folder holds the starts index, as an earlier run of the program
// leaves it, and the process has drawn text, as the program's first frame does. The
// same at 10,000 workouts beside 5,000 days of the other journals (`firstRowsBesideDays` and the
// others so named).

#include "bench/athlete_history_sample.h"
#include "bench/earlier_run.h"
#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "day/day_picker.h"
#include "day/today_screen.h"
#include "engine/runtime/async.h"
#include "engine/ui/text.h"
#include "tests/support/temporary_app_paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <memory>

namespace veltram {
namespace {

enum class Phase { opening, everything, everyDay, oneDay, anotherMonth, comingBack };

/// The month shows the day chosen, its title and its summary, without the bar of a first load; at
/// its first rows, what is counted over the whole history may still be on its way.
bool shown(const TodayScreen& screen, QDate day, bool counted) {
    const auto* title = visibleChild<engine::Text>(screen, "selectedDay");
    return (!counted || !screen.loading()) && screen.selected() == day && title
           && title->text() == dayLabel(day) && visibleChild(screen, "day:" + isoDay(day))
           && visibleChild(screen, day > screen.today() ? "futureHint" : "todayTiles")
           && !visibleChild(screen, "todayLoading");
}

void openMonth(benchmark::State& state, Phase phase, std::optional<int> days = std::nullopt) {
    drawFirstText();
    const AthleteHistory history(int(state.range(0)), days);
    leaveStartsIndex(sampleToday());
    const platform::ScopedService<WorkoutJournal> journal;
    settle();
    const QDate today = sampleToday();
    const QDate monthBefore = DayPicker::step(today, true, -1);
    const QDate firstOfMonth(today.year(), today.month(), 1);
    std::unique_ptr<TodayScreen> screen;
    QDate target = today;
    const auto open = [&] {
        screen = std::make_unique<TodayScreen>(TodayScreen::Options{.month = true});
        showInWindow(*screen, phase == Phase::oneDay ? 800 : 900);
    };
    const auto choose = [&](QDate day) {
        visibleChild<QAbstractButton>(*screen, "day:" + isoDay(day))->click();
    };
    // The next day is chosen through the event loop's timers, as a click comes in a turn of its
    // own: a posted call would run before the stall probe's timer could turn, and the probe would
    // measure two choices in a row as one.
    QTimer nextChoice;
    nextChoice.setSingleShot(true);
    nextChoice.setInterval(0);
    QObject::connect(&nextChoice, &QTimer::timeout, [&] { choose(target); });
    // A day chosen has been drawn whole once the fill of its cell has faded in.
    QTimer faded;
    faded.setSingleShot(true);
    faded.setInterval(250);
    timeScreen(
        state,
        [&] {
            target = phase == Phase::anotherMonth ? monthBefore : today;
            if (phase == Phase::opening || phase == Phase::everything)
                return;
            if (phase == Phase::oneDay) {
                // The same page for every choice, each from the day the one before chose.
                if (!screen) {
                    open();
                    while (!shown(*screen, today, true))
                        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
                }
                target = screen->selected() != today ? today
                         : today == firstOfMonth     ? today.addDays(1)
                                                     : firstOfMonth;
                settle();
                return;
            }
            open();
            while (!shown(*screen, today, true))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (phase == Phase::everyDay && today == firstOfMonth)
                choose(today.addDays(1));
            settle();
        },
        [&] {
            switch (phase) {
            case Phase::opening:
            case Phase::everything:
                open();
                break;
            case Phase::everyDay:
                target = firstOfMonth;
                choose(target);
                break;
            case Phase::oneDay:
                faded.start();
                choose(target);
                break;
            case Phase::anotherMonth:
                visibleChild<QAbstractButton>(*screen, "dayPickerPrevious")->click();
                break;
            case Phase::comingBack: {
                QKeyEvent reload(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
                QApplication::sendEvent(screen.get(), &reload);
                break;
            }
            }
        },
        [&] {
            if (!shown(*screen, target, phase != Phase::opening))
                return false;
            // Drawn as the window asks for it, in the turns of the event loop that follow.
            if (phase == Phase::oneDay)
                return !faded.isActive();
            screen->repaint();
            // Every day of the month in turn, each once the one before has shown, in a turn of
            // the event loop of its own and not in the same one as the repaint above.
            if (phase == Phase::everyDay && target.addDays(1).month() == target.month()) {
                target = target.addDays(1);
                nextChoice.start();
                return false;
            }
            return true;
        },
        [&] {
            if (phase != Phase::oneDay)
                screen.reset();
        });
}

void firstRows(benchmark::State& state) {
    openMonth(state, Phase::opening);
}

void everything(benchmark::State& state) {
    openMonth(state, Phase::everything);
}

void everyDay(benchmark::State& state) {
    openMonth(state, Phase::everyDay);
}

void oneDay(benchmark::State& state) {
    openMonth(state, Phase::oneDay);
}

void anotherMonth(benchmark::State& state) {
    openMonth(state, Phase::anotherMonth);
}

void comingBack(benchmark::State& state) {
    openMonth(state, Phase::comingBack);
}

void firstRowsBesideDays(benchmark::State& state) {
    openMonth(state, Phase::opening, daysBesideWorkouts);
}

void everythingBesideDays(benchmark::State& state) {
    openMonth(state, Phase::everything, daysBesideWorkouts);
}

void everyDayBesideDays(benchmark::State& state) {
    openMonth(state, Phase::everyDay, daysBesideWorkouts);
}

void oneDayBesideDays(benchmark::State& state) {
    openMonth(state, Phase::oneDay, daysBesideWorkouts);
}

void anotherMonthBesideDays(benchmark::State& state) {
    openMonth(state, Phase::anotherMonth, daysBesideWorkouts);
}

void comingBackBesideDays(benchmark::State& state) {
    openMonth(state, Phase::comingBack, daysBesideWorkouts);
}

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(everything)->Apply(overHistorySizes);
BENCHMARK(everyDay)->Apply(overHistorySizes);
BENCHMARK(oneDay)->Apply(overHistorySizes);
BENCHMARK(anotherMonth)->Apply(overHistorySizes);
BENCHMARK(comingBack)->Apply(overHistorySizes);
BENCHMARK(firstRowsBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(everythingBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(everyDayBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(oneDayBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(anotherMonthBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(comingBackBesideDays)->Apply(overWorkoutsBesideDays);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
