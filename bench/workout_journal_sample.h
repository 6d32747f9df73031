#pragma once

// A journal of 2,000 finished workouts: about ten years of training.

#include "platform/files.h"
#include "workouts/workout_files.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace veltram {

inline constexpr int workoutCount = 2000;

/// The workout `number` of the sample, on `day`.
inline WorkoutSession generateWorkout(int number, QDate day) {
    const Instant start = Instant::fromLocal(day, QTime(18, 30));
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

/// The sample's workouts every other day from the first of 2015.
inline WorkoutSession generateWorkout(int number) {
    return generateWorkout(number, QDate(2015, 1, 1).addDays(number * 2));
}

/// Written without the journal, which would wait for the disk 2,000 times. Whatever the folder
/// held before goes. With `newest`, one workout a day back from that day; with `generate`, the
/// workouts it makes.
inline void generateJournal(const QString& folder, int count = workoutCount,
                            std::optional<QDate> newest = std::nullopt,
                            const std::function<WorkoutSession(int)>& generate = {}) {
    QDir(folder).removeRecursively();
    platform::createPrivateFolder(folder);
    for (int number = 0; number < count; ++number) {
        const WorkoutSession workout = generate ? generate(number)
                                       : newest ? generateWorkout(number, newest->addDays(-number))
                                                : generateWorkout(number);
        QFile file(folder + '/' + WorkoutFiles::recordName(workout.id()));
        if (!file.open(QFile::WriteOnly) || file.write(encodeJsonUtf8(workout.toJson())) < 0)
            qFatal("Cannot write %s", qUtf8Printable(file.fileName()));
    }
    // A history of years was written long before it is read, and its folder, with the lock file
    // that its first change left and the folder of the starts index that its first read of days
    // made, last changed then.
    if (QFile lock(folder + "/journal.lock"); !lock.open(QFile::WriteOnly))
        qFatal("Cannot write %s", qUtf8Printable(lock.fileName()));
    platform::createPrivateFolder(folder + '/' + WorkoutFiles::ordersIndexFolder);
    std::filesystem::last_write_time(QFile::encodeName(folder).toStdString(),
                                     std::filesystem::file_time_type::clock::now()
                                         - std::chrono::hours(24));
}

} // namespace veltram
