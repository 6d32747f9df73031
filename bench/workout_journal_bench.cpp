// A journal of 2,000 finished workouts: about ten years of training.

#include "platform/files.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"
#include "training/workout_files.h"
#include "training/workout_journal.h"
#include "training/workout_review.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

constexpr int workoutCount = 2000;

WorkoutSession generateWorkout(int number) {
    const Instant start = Instant::fromLocal(QDate(2015, 1, 1).addDays(number * 2), QTime(18, 30));
    QList<WorkoutExercise> exercises;
    for (int exercise = 0; exercise < 7; ++exercise) {
        QList<WorkoutSet> sets;
        for (int set = 0; set < 5; ++set) {
            sets.append(WorkoutSet({.kg = 40 + 2.5 * (set + number % 20),
                                    .reps = 12 - set,
                                    .done = true,
                                    .warmup = set == 0,
                                    .rir = 2}));
        }
        const QString name = QStringLiteral("Жим гантелей лёжа %1").arg((number + exercise) % 40);
        exercises.append(WorkoutExercise({.name = name, .sets = sets, .restSeconds = 90}));
    }
    return WorkoutSession::start({.now = start, .exercises = exercises})
        .copyWith({.finishedAt = start + std::chrono::minutes(75)});
}

/// Written without the journal, which would wait for the disk 2,000 times.
void generateJournal(const QString& folder) {
    platform::createPrivateFolder(folder);
    for (int number = 0; number < workoutCount; ++number) {
        const WorkoutSession workout = generateWorkout(number);
        QFile file(folder + '/' + WorkoutFiles::recordName(workout.id()));
        if (!file.open(QFile::WriteOnly) || file.write(encodeJsonUtf8(workout.toJson())) < 0)
            qFatal("Cannot write %s", qUtf8Printable(file.fileName()));
    }
}

// In both, "Time" is what the user waits and "CPU" the share of the UI thread.

void readHistory(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        if (test::await(platform::service<WorkoutJournal>().readHistory()).sessions.size()
            != workoutCount)
            state.SkipWithError("The history is incomplete");
    }
}
BENCHMARK(readHistory)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    static const QList<WorkoutSession> sessions =
        test::await(platform::service<WorkoutJournal>().readHistory()).sessions;
    return sessions;
}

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
    const Instant now = sessions.first().startedAt() + std::chrono::hours(24);
    for ([[maybe_unused]] auto _ : state) {
        const WorkoutReview review = WorkoutReview::from(sessions, now);
        if (review.reviews().isEmpty())
            state.SkipWithError("The review is empty");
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
        const WorkoutHighlights highlights = workoutHighlights(sessions.first(), sessions, false);
        if (highlights.comparisons.isEmpty())
            state.SkipWithError("Nothing was compared");
    }
}
BENCHMARK(highlightsOfTheLatestWorkout)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    veltram::generateJournal(paths->applicationSupport + "/workouts-v1");
    benchmark::RunSpecifiedBenchmarks();
}
