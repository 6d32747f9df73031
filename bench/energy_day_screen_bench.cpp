// The energy diary of one day over a history of 100, 1,000, 2,000, 5,000 and 10,000 days, each with
// a finished workout and a body measurement, and a diary of the last week: from opening the screen
// on today until its day shows, by journals that have read nothing yet (`firstRows`), until the
// whole workout history has landed too (`everything`), and then the step to the day before, which
// reads the diary alone (`anotherDay`); the same over 10,000 workouts beside 5,000 days of
// measurements and of the diary (`firstRowsBesideDays` and the others so named). The workouts'
// folder holds the starts index, as an earlier run of the program leaves it. Meanwhile the longest
// stall of the main thread and the resident memory the screen added; the sizes side by side at the
// end.

#include "bench/earlier_run.h"
#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "data/calendar_dates.h"
#include "energy/daily_energy_screen.h"
#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "platform/clock.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"

#include <QApplication>

#include <memory>

namespace veltram {
namespace {

QDate today() {
    return civil(platform::now());
}

/// One measurement a day back from today, newest first.
QList<BodyMeasurement> dailyMeasurements(int count) {
    QList<BodyMeasurement> records;
    for (int number = 0; number < count; ++number) {
        records.append(BodyMeasurement({
            .id = number + 1,
            .date = today().addDays(-number),
            .createdMicros = 1'420'000'000'000'000 + qint64(count - number) * 86'400'000'000,
            .values = {{BodyMetric::weight, 80 + double(number % 97) / 10},
                       {BodyMetric::height, 181.5}},
            .sex = RfmSex::male,
        }));
    }
    sortNewestFirst(records);
    measurement_journal::fillIdentities(records);
    return records;
}

/// The last `days` of the diary, with sleep, a walk and the day's intake.
void fillDiary(DailyEnergyJournal& journal, int days) {
    for (int back = 0; back < days; ++back) {
        const QDate date = today().addDays(-back);
        const EnergyDay day(EnergyDay::Fields{
            .date = date,
            .intakeKcal = 2200 + back * 10.0,
            .activities = {EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = 450}),
                           EnergyActivity({.kind = EnergyActivityKind::walking, .minutes = 40})},
            .isComplete = back > 0,
        });
        test::await(journal.replaceDay(EnergyDay(date), day));
    }
    test::await(journal.saveProfile(EnergyProfile(
        {.sex = NutritionSex::male, .ageYears = 35, .heightCm = 181.5, .weightKg = 82})));
}

/// The stores of one size: each starts empty. `count` workouts and measurements and a week of the
/// diary, or `days` of both the measurements and the diary where given.
struct History {
    explicit History(int count, std::optional<int> days = std::nullopt) {
        generateJournal(platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1",
                        count, today());
        leaveStartsIndex(today());
        test::await(MeasurementJournal().importRecords(dailyMeasurements(days.value_or(count))));
        DailyEnergyJournal diary;
        fillDiary(diary, days.value_or(7));
    }

    test::ScopedFakeSecureStore store;
};

/// The journals of one opening of the screen, which have read nothing before it.
struct Journals {
    DailyEnergyJournal energy;
    MeasurementJournal measurements;
    WorkoutJournal workouts;
};

/// The control of that name that shows now: the ones a rebuild replaced may wait to be deleted.
template <typename T = QWidget>
T* shownChild(const QWidget& screen, const QString& key) {
    for (T* widget : screen.findChildren<T*>(key)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

enum class Phase { opening, everything, anotherDay };

/// At its first rows, the whole workout history may still be on its way.
bool dayShown(const DailyEnergyScreen& screen, QDate date, Phase phase = Phase::everything) {
    return !screen.busy()
           && (phase == Phase::opening || (!screen.counting() && !screen.measuring()))
           && screen.date() == date && shownChild(screen, "energySources");
}

void openDay(benchmark::State& state, Phase phase, std::optional<int> days = std::nullopt) {
    drawFirstText();
    const History history(int(state.range(0)), days);
    settle();
    std::unique_ptr<Journals> journals;
    std::unique_ptr<DailyEnergyScreen> screen;
    const auto open = [&] {
        screen = std::make_unique<DailyEnergyScreen>(std::nullopt, std::nullopt, journals->energy,
                                                     journals->measurements, journals->workouts);
        showInWindow(*screen);
    };
    const QDate shown = phase == Phase::anotherDay ? today().addDays(-1) : today();
    timeScreen(
        state,
        [&] {
            journals = std::make_unique<Journals>();
            if (phase != Phase::anotherDay)
                return;
            open();
            while (!dayShown(*screen, today()))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
        },
        [&] {
            if (phase != Phase::anotherDay)
                open();
            else
                shownChild<engine::IconButton>(*screen, "energyPreviousDay")->click();
        },
        [&] {
            if (!dayShown(*screen, shown, phase))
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
    openDay(state, Phase::opening);
}

void everything(benchmark::State& state) {
    openDay(state, Phase::everything);
}

void anotherDay(benchmark::State& state) {
    openDay(state, Phase::anotherDay);
}

void firstRowsBesideDays(benchmark::State& state) {
    openDay(state, Phase::opening, daysBesideWorkouts);
}

void everythingBesideDays(benchmark::State& state) {
    openDay(state, Phase::everything, daysBesideWorkouts);
}

void anotherDayBesideDays(benchmark::State& state) {
    openDay(state, Phase::anotherDay, daysBesideWorkouts);
}

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(everything)->Apply(overHistorySizes);
BENCHMARK(anotherDay)->Apply(overHistorySizes);
BENCHMARK(firstRowsBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(everythingBesideDays)->Apply(overWorkoutsBesideDays);
BENCHMARK(anotherDayBesideDays)->Apply(overWorkoutsBesideDays);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
