// The body analytics over 100, 1,000, 2,000, 5,000 and 10,000 workouts and as many daily
// measurements already read: from opening the page until its period row is drawn ("firstRows"),
// until the overview of the month's report is ("report") and until its cards are too
// ("reportCards"), with the longest stall of the main thread meanwhile and the resident memory the
// page added. The table at the end puts the sizes side by side.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "body/body_analytics_screen.h"
#include "body/measurement_journal.h"
#include "data/calendar_dates.h"
#include "platform/clock.h"

#include <QApplication>

#include <memory>

namespace veltram {
namespace {

/// One a day up to today, newest first.
QList<BodyMeasurement> measurements(int count) {
    const QDate today = platform::now().localDate();
    QList<BodyMeasurement> records;
    for (qint64 id = 1; id <= count; ++id) {
        records.append(BodyMeasurement({
            .id = id,
            .date = today.addDays(-id + 1),
            .createdMicros = 1'420'000'000'000'000 + id * 86'400'000'000,
            .values = {{BodyMetric::weight, 80 + double(id % 97) / 10},
                       {BodyMetric::height, 181.5},
                       {BodyMetric::waist, 84 + double(id % 31) / 4}},
            .sex = RfmSex::male,
        }));
    }
    sortNewestFirst(records);
    measurement_journal::fillIdentities(records);
    return records;
}

/// Workouts every second day, the newest today.
QList<WorkoutSession> workouts(int count) {
    QList<WorkoutSession> sessions;
    const int shift = int(QDate(2015, 1, 1).daysTo(platform::now().localDate()) / 2) - count;
    for (int number = count - 1; number >= 0; --number)
        sessions.append(generateWorkout(number + shift));
    return sessions;
}

Task<QList<BodyMeasurement>> ready(QList<BodyMeasurement> records) {
    co_return records;
}

/// Those that started on the local days from `first` to `last`, as the journal's ranged read
/// gives them.
Task<WorkoutHistory> ready(const QList<WorkoutSession>& sessions, QDate first, QDate last) {
    const Instant from = localMidnight(first);
    const Instant until = localMidnight(last.addDays(1));
    WorkoutHistory history;
    for (const WorkoutSession& session : sessions) {
        if (session.startedAt() >= from && session.startedAt() < until)
            history.sessions.append(session);
    }
    co_return history;
}

Task<QList<EnergyDay>> noDays() {
    co_return QList<EnergyDay>{};
}

/// Opens the page and times it until a widget named `done` shows.
void openAnalytics(benchmark::State& state, const char* done) {
    drawFirstText();
    const int count = int(state.range(0));
    const BodyReportSources sources{
        .measurements = [records = measurements(count)] { return ready(records); },
        .history = [sessions = workouts(count)](
                       QDate first, QDate last) { return ready(sessions, first, last); },
        .energy = [](QDate, QDate) { return noDays(); },
    };
    std::unique_ptr<BodyAnalyticsScreen> screen;
    timeScreen(
        state, [] {},
        [&] {
            screen = std::make_unique<BodyAnalyticsScreen>(
                BodyAnalyticsScreen::Options{.sources = sources});
            showInWindow(*screen);
        },
        [&] {
            if (std::ranges::none_of(screen->findChildren<QWidget*>(done), &QWidget::isVisible))
                return false;
            screen->repaint();
            return true;
        },
        [&] { screen.reset(); });
}

void firstRows(benchmark::State& state) {
    openAnalytics(state, "body-period");
}

void report(benchmark::State& state) {
    openAnalytics(state, "bodyOverview");
}

void reportCards(benchmark::State& state) {
    openAnalytics(state, "body-share");
}

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(report)->Apply(overHistorySizes);
BENCHMARK(reportCards)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
