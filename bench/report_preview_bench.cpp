// The year's PDF preview as a person meets it, over 100 to 10,000 days of history, each with a
// finished workout, a check-in and a measurement, and a diary of the last week: on the report
// screen with the year up to today chosen, from the tap on "Предпросмотр PDF" by journals that
// have read nothing yet until the preview's first page is painted (`firstPage`: the page's own
// picture, not the blank sheet before it), and the same by journals that have read the history
// before, as the application's have (`firstPageAgain`); both over 10,000 workouts beside 5,000
// days of the other journals too (`firstPageBesideDays`, `firstPageAgainBesideDays`). The
// workouts' folder holds the starts index, as an earlier run of the program leaves it.
// Meanwhile the probes of `timeScreen` note the longest the main thread kept a frame waiting
// ("stall") and its longest stretch of work ("busy"), and the resident memory the preview added
// ("rss").

#include "bench/athlete_history_sample.h"
#include "bench/earlier_run.h"
#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "recovery/athlete_report_screen.h"
#include "recovery/recovery_journal.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QPointer>

#include <memory>
#include <optional>

namespace veltram {
namespace {

/// The journals of one preview, which have read nothing before it.
struct Journals {
    WorkoutJournal workouts;
    MeasurementJournal measurements;
    DailyEnergyJournal energy;
    RecoveryJournal recovery;
};

/// Runs the events of the loop until `done` holds.
template <typename Done>
void waitFor(Done done) {
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

/// Opens the preview of the year from the tap until its first page is painted, by journals that
/// have read nothing yet (`fresh`) or by the same journals each time, which read the history
/// once before the first preview timed, as the application's journals have; over as many days
/// of every journal but the workouts' as there are workouts, or `days` of them where given.
void timePreview(benchmark::State& state, bool fresh, std::optional<int> days = std::nullopt) {
    drawFirstText();
    const AthleteHistory history(int(state.range(0)), days);
    leaveStartsIndex(sampleToday());
    settle();
    const QDate today = sampleToday();
    engine::Navigator navigator;
    navigator.resize(1280, 900);
    navigator.start([](const QString&) {
        return std::make_unique<engine::PageRoute>([](QWidget*) { return new QWidget; });
    });
    navigator.show();
    settle();
    std::unique_ptr<Journals> journals;
    QPointer<AthleteReportScreen> screen;
    // The report screen on the year up to today.
    const auto openYear = [&] {
        if (!journals)
            journals = std::make_unique<Journals>();
        Journals* reading = journals.get();
        navigator.push(std::make_unique<engine::PageRoute>(
            [reading, today](QWidget*) {
                return new AthleteReportScreen(
                    today,
                    [reading](ReportOptions options) {
                        return readAthleteReport(std::move(options),
                                                 {reading->workouts, reading->measurements,
                                                  reading->energy, reading->recovery});
                    },
                    AthleteReportScreen::saveDocument);
            },
            "/report"));
        waitFor([&] { return visibleChild(navigator, "report-period"); });
        visibleChild<QAbstractButton>(navigator, "report-period")->click();
        waitFor([&] { return visibleChild(navigator, "report-range-calendar"); });
        auto* calendar = visibleChild<QCalendarWidget>(navigator, "report-range-calendar");
        emit calendar->clicked(today.addDays(-365));
        emit calendar->clicked(today);
        visibleChild<QAbstractButton>(navigator, "report-range-choose")->click();
        waitFor([&] { return !visibleChild(navigator, "report-range"); });
        settle();
        screen = navigator.topRoute()->findChild<AthleteReportScreen*>();
    };
    const auto preview = [&] {
        visibleChild<QAbstractButton>(navigator, "preview-report")->click();
    };
    // Looked for in the top route alone, and only once it has changed: a search of the whole
    // window after every event would be most of what the main thread does.
    const auto shown = [&] {
        engine::Route* top = navigator.topRoute();
        if (top->name() == "/report/preview") {
            // Until the page's own picture, drawn on a worker, has been painted where the page
            // is: a blank sheet shows before it.
            auto* page = top->findChild<ReportPageView*>("report-page");
            return page && page->isVisible() && page->drawn();
        }
        if (screen->busy())
            return false;
        state.SkipWithError(qPrintable(screen->message()));
        return true;
    };
    const auto close = [&] {
        navigator.pop();
        settle();
        navigator.pop();
        settle();
        if (fresh)
            journals.reset();
    };
    if (!fresh) {
        openYear();
        preview();
        waitFor(shown);
        close();
    }
    timeScreen(state, openYear, preview, shown, close);
}

void firstPage(benchmark::State& state) {
    timePreview(state, true);
}

void firstPageAgain(benchmark::State& state) {
    timePreview(state, false);
}

void firstPageBesideDays(benchmark::State& state) {
    timePreview(state, true, daysBesideWorkouts);
}

void firstPageAgainBesideDays(benchmark::State& state) {
    timePreview(state, false, daysBesideWorkouts);
}

BENCHMARK(firstPage)->Apply(overHistorySizes);
BENCHMARK(firstPageAgain)->Apply(overHistorySizes);
BENCHMARK(firstPageBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(firstPageAgainBesideDays)->Apply(overWorkoutsBesideDays);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
