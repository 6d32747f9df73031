// The calendar's month over 1,000 finished workouts and a year of planned tasks, two a day.

#include "bench/athlete_history_sample.h"
#include "bench/workout_journal_sample.h"
#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "day/day_data.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

// The journal written in main and the check in loadMonth share this count, so a run that reads
// fewer sessions is reported as an error.
constexpr int workouts = 1000;
const QDate firstPlanned(2020, 1, 1);

// Gathers 730 tasks, a lab and a workout for each of 365 days, and writes them in one go; 2020 is
// a leap year, so the last day is 30 December.
void writeYearOfTasks() {
    Json list = Json::array();
    for (int day = 0; day < 365; ++day) {
        const QDate date = firstPlanned.addDays(day);
        list.push_back(DayTask({.day = date, .kind = TaskKind::lab, .title = "Анализы"}).toJson());
        list.push_back(DayTask({.day = date,
                                .kind = TaskKind::workout,
                                .title = "Тренировка",
                                .minute = 18 * 60,
                                .workout = WorkoutSession::start(
                                    {.exercises = generateWorkout(day).exercises()})})
                           .toJson());
    }
    writeTaskFile(std::move(list));
}

// "Time" is what the user waits for the month; "CPU" the share of the UI thread.
void loadMonth(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        // Day 180 is 29 June 2020, well inside the planned year, so the days around it have tasks
        // too.
        const DayData data = test::await(DayData::load(firstPlanned.addDays(180)));
        // Without this check a failed read would pass for a fast one.
        if (!data.missing().isEmpty() || data.sessions().size() != workouts)
            state.SkipWithError("A journal was not read");
    }
}
BENCHMARK(loadMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    // The paths and the store stand before anything is written and outlive the runs, which read
    // the same folder.
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    veltram::generateJournal(paths->applicationSupport + "/workouts-v1", veltram::workouts);
    veltram::writeYearOfTasks();
    benchmark::RunSpecifiedBenchmarks();
}
