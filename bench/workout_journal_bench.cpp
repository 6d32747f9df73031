// A journal of 2,000 finished workouts: about ten years of training.

#include "bench/workout_journal_sample.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_review.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

// In both, "Time" is what the user waits and "CPU" the share of the UI thread.

void readHistory(benchmark::State& state) {
    // The size is checked on each pass, so a read that loses workouts is reported as an error and
    // not as a fast result.
    for ([[maybe_unused]] auto _ : state) {
        if (test::await(platform::service<WorkoutJournal>().readHistory()).sessions.size()
            != workoutCount)
            state.SkipWithError("The history is incomplete");
    }
}
BENCHMARK(readHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

// One map serves as both arguments, so there is no difference between them to apply. It is filled
// before the loop, which keeps the read out of the figure.
void applySyncedWithoutChanges(benchmark::State& state) {
    WorkoutsById workouts;
    for (const WorkoutSession& workout :
         test::await(platform::service<WorkoutJournal>().readHistory()).sessions)
        workouts.emplace(workout.id(), workout);
    for ([[maybe_unused]] auto _ : state)
        test::await(platform::service<WorkoutJournal>().applySynced(workouts, workouts));
}
BENCHMARK(applySyncedWithoutChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

// The models below run on the UI thread over a history already read.

const QList<WorkoutSession>& storedHistory() {
    // Read once, on the first call, and shared by the benchmarks below. That call has to come
    // after main has made the application and written the journal, so it belongs in a benchmark's
    // body and not in a global's initializer.
    static const QList<WorkoutSession> sessions =
        test::await(platform::service<WorkoutJournal>().readHistory()).sessions;
    return sessions;
}

// The sample's 14,000 exercises go by 40 names, so each name gathers 350 entries.
void exerciseHistoriesOfEveryExercise(benchmark::State& state) {
    const QList<WorkoutSession>& sessions = storedHistory();
    for ([[maybe_unused]] auto _ : state) {
        const QList<ExerciseHistory> histories = exerciseHistories(sessions);
        benchmark::DoNotOptimize(histories.size());
    }
}
BENCHMARK(exerciseHistoriesOfEveryExercise)->Unit(benchmark::kMillisecond)->UseRealTime();

void reviewOfTheLastFourWeeks(benchmark::State& state) {
    const QList<WorkoutSession>& sessions = storedHistory();
    // The review is dated a day after the session at the front of the list, not by the clock, so
    // its result doesn't change with the day of the run.
    const Instant now = sessions.first().startedAt() + std::chrono::hours(24);
    for ([[maybe_unused]] auto _ : state) {
        const WorkoutReview review = WorkoutReview::from(sessions, now);
        if (review.reviews().isEmpty())
            state.SkipWithError("The review is empty");
        // Both verdicts are read for each exercise, so whatever they work out on demand is timed
        // too; the sum gives the compiler a result it can't drop.
        int flags = 0;
        for (const ExerciseReview& exercise : review.reviews())
            flags += int(exercise.flat()) + int(exercise.watchRecovery());
        benchmark::DoNotOptimize(flags);
    }
}
BENCHMARK(reviewOfTheLastFourWeeks)->Unit(benchmark::kMillisecond)->UseRealTime();

void highlightsOfTheLatestWorkout(benchmark::State& state) {
    const QList<WorkoutSession>& sessions = storedHistory();
    for ([[maybe_unused]] auto _ : state) {
        // The workout is compared with a list that contains it. Workout 1999 has exercises 39 and
        // 0 to 5, six of which are in workout 1998 as well, so an empty comparison means a
        // failure.
        const WorkoutHighlights highlights = workoutHighlights(sessions.first(), sessions, false);
        if (highlights.comparisons.isEmpty())
            state.SkipWithError("Nothing was compared");
    }
}
BENCHMARK(highlightsOfTheLatestWorkout)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same over 2,000 to 10,000 workouts held in memory, as the page of the newest one or of the
// one just saved works them out.
void highlightsOverYears(benchmark::State& state) {
    QList<WorkoutSession> sessions;
    // Counts down so that first() is the newest: for 2,000 workouts, from number 1999 to 0. Making
    // them comes before the loop and isn't timed.
    for (int number = int(state.range(0)) - 1; number >= 0; --number)
        sessions.append(generateWorkout(number));
    for ([[maybe_unused]] auto _ : state) {
        const WorkoutHighlights highlights = workoutHighlights(sessions.first(), sessions, false);
        if (highlights.comparisons.isEmpty())
            state.SkipWithError("Nothing was compared");
    }
}
BENCHMARK(highlightsOverYears)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    // Takes the benchmark library's own flags out of the arguments before Qt sees them.
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    // The temporary folders must exist before the journal is written into them, and last until the
    // benchmarks have run.
    const veltram::test::TemporaryAppPaths paths;
    veltram::generateJournal(paths->applicationSupport + "/workouts-v1");
    benchmark::RunSpecifiedBenchmarks();
}
