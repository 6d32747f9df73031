// The medication tracker over a plan of 100, 1,000, 2,000 and 5,000 doses taken: from opening the
// screen until the first dose shows, and until the oldest can be reached at the end of the page,
// with the longest stall of the main thread and the resident memory the screen added, the sizes
// side by side at the end.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "data/browser_records.h"
#include "medications/peptide_journal.h"
#include "medications/peptide_tracker_screen.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

namespace veltram {
namespace {

/// One plan with a dose every eight hours, the newest first as the journal keeps them.
PeptidePlan planWith(int doses) {
    const Instant newest = Instant::fromLocal(QDate(2026, 12, 1), QTime(8, 0));
    QList<PeptideDose> records;
    for (int number = 0; number < doses; ++number)
        records.append(PeptideDose({.at = newest - std::chrono::hours(8 * number), .amount = 125}));
    return PeptidePlan({.id = 1,
                        .name = "Тестостерон · Энантат",
                        .kind = TrackerKind::medication,
                        .profileId = "medication:Тестостерон/Энантат",
                        .halfLifeHours = 120,
                        .dose = 125,
                        .start = records.last().at(),
                        .records = records});
}

QString doseKey(const PeptideDose& dose) {
    return "peptideDose:" + QString::number(dose.at().sinceEpoch().count());
}

bool shows(const QWidget& screen, const QString& key) {
    const auto* row = screen.findChild<QWidget*>(key);
    return row && row->isVisible();
}

template <typename Done>
void openTracker(benchmark::State& state, Done done) {
    drawFirstText();
    const int count = int(state.range(0));
    // A plan saved again keeps the doses it had: each size starts from an empty journal.
    QDir(platform::service<platform::AppPaths>().applicationSupport + '/'
         + browserRecordKey("peptides-v1"))
        .removeRecursively();
    const platform::ScopedService<PeptideJournal> journal;
    const PeptidePlan plan = planWith(count);
    if (test::await(journal->savePlan(plan)).at(0).records().size() != count)
        state.SkipWithError("The journal holds other doses");
    const QString newest = doseKey(plan.records().first());
    const QString oldest = doseKey(plan.records().last());
    settle();
    std::unique_ptr<PeptideTrackerScreen> screen;
    timeScreen(
        state, [] {},
        [&] {
            screen = std::make_unique<PeptideTrackerScreen>(*journal, TrackerKind::medication,
                                                            plan.id());
            showInWindow(*screen);
        },
        [&] {
            if (!done(*screen, newest, oldest))
                return false;
            screen->repaint();
            return true;
        },
        [&] { screen.reset(); });
}

void firstRows(benchmark::State& state) {
    openTracker(state, [](const QWidget& screen, const QString& newest, const QString&) {
        return shows(screen, newest);
    });
}

/// Until the oldest dose shows once the page is scrolled to its end.
void everyEntry(benchmark::State& state) {
    openTracker(state, [](const QWidget& screen, const QString&, const QString& oldest) {
        if (auto* page = screen.findChild<QScrollArea*>()) {
            QScrollBar* bar = page->verticalScrollBar();
            bar->setValue(bar->maximum());
        }
        return shows(screen, oldest);
    });
}

BENCHMARK(firstRows)->Apply(overSizesTo5000);
BENCHMARK(everyEntry)->Apply(overSizesTo5000);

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
