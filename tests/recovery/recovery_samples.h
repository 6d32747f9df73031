#pragma once

#include "data/browser_records.h"
#include "data/identifiers.h"
#include "platform/files.h"
#include "recovery/recovery_sleep.h"
#include "tests/support/fake_clock.h"
#include "tests/workouts/workout_samples.h"

#include <QSet>

using namespace std::chrono_literals;

namespace veltram::test {

/// An energy diary that holds the days it is given, or fails.
class FakeEnergyDiary : public RecoveryEnergyDiary {
public:
    Task<QList<RecoveryEnergyDay>> readDays(QDate first, QDate last) override {
        ++reads;
        if (!held.isEmpty()) {
            const Task<> released = held.takeFirst().task();
            co_await released;
        }
        if (failing)
            throw PlatformError("io", "Не удалось прочитать дневник энергии");
        QList<RecoveryEnergyDay> within;
        for (const RecoveryEnergyDay& day : days)
            if (day.date >= first && day.date <= last)
                within.append(day);
        co_return within;
    }

    QList<RecoveryEnergyDay> days;
    bool failing = false;
    int reads = 0;
    /// Each read takes the first and waits until the test completes it.
    QList<engine::Completer<>> held;
};

inline RecoveryEnergyDay energyDay(QDate date, QList<int> sleep, bool complete = true) {
    return {.date = date, .complete = complete, .sleepActivities = std::move(sleep)};
}

/// A finished workout of the exercises, started at the local time `start` and lasting `length`.
inline WorkoutSession finishedOn(const QString& start, QList<WorkoutExercise> exercises,
                                 Instant::Duration length = 1h,
                                 std::optional<WorkoutReadiness> readiness = {}) {
    const Instant at = instant(start);
    return WorkoutSession({.id = newRecordId(),
                           .title = "Тренировка",
                           .startedAt = at,
                           .finishedAt = at + length,
                           .readiness = readiness,
                           .exercises = std::move(exercises)});
}

inline WorkoutExercise lift(QString name, QList<WorkoutSet> sets,
                            LoadKind kind = LoadKind::external) {
    return WorkoutExercise({.name = std::move(name), .kind = kind, .sets = std::move(sets)});
}

/// `count` done sets of the load and repetitions.
inline QList<WorkoutSet> sets(int count, double kg = 100, qint64 reps = 8) {
    return QList<WorkoutSet>(count, doneSet(kg, reps));
}

/// Puts finished workouts into the journal folder of the active scope, as a journal wrote them.
inline void storeWorkouts(const QString& applicationSupport,
                          const QList<WorkoutSession>& workouts) {
    const QString folder = applicationSupport + '/' + browserRecordKey("workouts-v1");
    platform::createPrivateFolder(folder);
    for (const WorkoutSession& workout : workouts)
        platform::writeFileAtomically(folder + "/session-" + contentKey(workout.id()) + ".json",
                                      textOf(workout).toUtf8());
}

/// A file where a finished workout would be that no journal can read.
inline void storeUnreadableWorkout(const QString& applicationSupport) {
    const QString folder = applicationSupport + '/' + browserRecordKey("workouts-v1");
    platform::createPrivateFolder(folder);
    platform::writeFileAtomically(folder + "/session-" + contentKey(newRecordId()) + ".json", "{");
}

} // namespace veltram::test
