#pragma once

// One month of the athlete's journals as the calendar shows it: a six-week grid of days, each
// with its tasks, workouts, measurements, energy diary, recovery check-in, goal deadlines and
// reminder times, gathered from the separate journals so that one failing journal costs only its
// own part.

#include "body/body_measurement.h"
#include "day/achievement_book.h"
#include "day/day_task.h"
#include "energy/daily_energy.h"
#include "medications/peptide_plan.h"
#include "recovery/recovery_entry.h"
#include "recovery/recovery_sleep.h"
#include "workouts/workout_journal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace veltram {

/// The civil Monday on or before the first of the date's month; the grid is the 42 days from it.
QDate gridStart(QDate date);

/// A sport goal whose due date falls on a day of the grid.
struct DayGoal {
    QString id;
    QString title;
    QDate due;
    /// How far it has come, as "3 из 12 трен.".
    QString progress;
    /// The filled share of its progress bar.
    double fraction = 0;
};

/// A stored reminder schedule: its title and the local times of its events.
struct DaySchedule {
    QString title;
    QList<QDateTime> events;
};

/// One reminder time of a day.
struct DayScheduleEntry {
    int minute = 0;
    QString title;

    bool operator==(const DayScheduleEntry&) const = default;
};

/// One day of the grid.
struct DayLog {
    /// Sorted by minute; untimed tasks first.
    QList<DayTask> tasks;
    /// The finished workouts that started on the day, local time.
    QList<WorkoutSession> sessions;
    /// Earliest first.
    QList<BodyMeasurement> measurements;
    /// Sorted by minute.
    QList<DayScheduleEntry> schedule;
    QList<DayGoal> goals;
    /// The finished workout that carried out a planned task, by the task's id.
    QHash<QString, WorkoutSession> links;
    std::optional<RecoveryEntry> recovery;
    /// Only a diary day with entries.
    std::optional<EnergyDay> energy;
    /// What the recovery tools read of the diary day, for its sleep.
    std::optional<RecoveryEnergyDay> energySleep;

    /// Ticked off, or carried out by a linked workout.
    bool complete(const DayTask& task) const;
    /// The number of complete tasks.
    int done() const;
    /// The working sets of the day's workouts.
    qint64 sets() const;
    /// The day's last measured weight, else the diary's weight.
    std::optional<double> weight() const;
    /// The check-in's sleep, else that of a complete diary day.
    std::optional<int> sleep() const;
    bool hasData() const;
    bool hasPlans() const;
};

/// Where the day data reads each journal. `application()` reads the application's journals; a
/// test or a screen may hand others. A source fails on its own: the load records its label.
struct DaySources {
    std::function<Task<WorkoutHistory>()> history;
    /// The finished workouts that started on the local days from `first` to `last`.
    std::function<Task<WorkoutHistory>(QDate first, QDate last)> days;
    std::function<Task<QList<DayTask>>()> tasks;
    /// The tasks of the local days from `first` to `last`, which a grid's load reads when given;
    /// the load of the whole history then reads `tasks` too, which checks the whole list.
    std::function<Task<QList<DayTask>>(QDate first, QDate last)> taskDays;
    /// The measurements dated from `first` to `last`: years of them are no grid's.
    std::function<Task<QList<BodyMeasurement>>(QDate first, QDate last)> measurements;
    std::function<Task<QList<SportGoal>>()> goals;
    std::function<Task<QList<EnergyDay>>(QDate first, QDate last)> energy;
    std::function<Task<QList<RecoveryEntry>>(QDate first, QDate last)> recovery;
    /// The diary's days as the recovery tools read them, for the days' sleep.
    std::function<Task<QList<RecoveryEnergyDay>>(QDate first, QDate last)> energySleep;
    std::function<Task<QList<PeptidePlan>>()> plans;
    std::function<Task<QList<DaySchedule>>()> schedules;
    std::function<Task<std::optional<WorkoutSession>>()> draft;

    static DaySources application();
};

/// One loaded grid.
class DayData {
public:
    /// The labels of the sources, as the screen lists those that failed.
    static constexpr auto workoutsLabel = "тренировки";
    static constexpr auto partialWorkoutsLabel = "часть тренировок";

    struct Loaded {
        QStringList missing;
        /// The task list failed with UnreadableTasks: the user can set it aside.
        bool unreadableTasks = false;
        WorkoutHistory history;
        std::optional<WorkoutSession> draft;
        QList<DayTask> tasks;
        QList<BodyMeasurement> measurements;
        QList<SportGoal> goals;
        QList<EnergyDay> energy;
        QList<RecoveryEntry> recovery;
        QList<RecoveryEnergyDay> energySleep;
        QList<PeptidePlan> plans;
        QList<DaySchedule> schedules;
        /// The record scope the load ran under.
        QString scope;
    };

    /// What the history that was read holds: all of it, or the grid's days alone.
    enum class Reach { whole, grid };

    /// Sorts what was read onto the 42 days from `gridStart(date)`; anything outside is left out.
    DayData(QDate date, Loaded loaded);
    /// The same with the records and goals counted up to `now`: for a worker, which reads no clock.
    /// With `Reach::grid` nothing is counted: the book is empty and no day has goals.
    DayData(QDate date, Loaded loaded, Instant now, Reach reach = Reach::whole);

    /// Reads every source at once, bound to the record scope of the call; a source that fails
    /// adds its label to `missing` and counts as empty; what was read is sorted onto the grid off
    /// the UI thread. Fails only when the result cannot be built.
    /// What the last load of the same record scope counted of the very same workouts is not
    /// counted again (`AchievementBook`).
    static Task<DayData> load(QDate date, DaySources sources = DaySources::application());
    /// The same with the workouts of the grid's days alone (`DaySources::days`), for the first
    /// rows of a screen: nothing that needs the whole history is counted (`complete()` is false).
    static Task<DayData> loadGrid(QDate date, DaySources sources = DaySources::application());

    /// What `loadGrid` gave, completed by the whole history (`DaySources::history`) and counted
    /// as `load` counts it: the other journals are not read again. Data that is complete already
    /// comes back as it is.
    static Task<DayData> withHistory(DayData grid, DaySources sources = DaySources::application());

    /// The history read was the whole of it, and the records and goals were counted.
    bool complete() const { return m_complete; }

    QDate start() const { return m_start; }
    const QStringList& missing() const { return m_missing; }
    /// The stored task list is damaged or cannot be read (UnreadableTasks), so that setting it
    /// aside lets the calendar go on; it is among `missing` too.
    bool unreadableTasks() const { return m_unreadableTasks; }
    /// The whole history, newest first; only the grid's workouts unless `complete()`.
    const QList<WorkoutSession>& sessions() const { return m_sessions; }
    const std::optional<WorkoutSession>& draft() const { return m_draft; }
    /// Some workout records could not be read: unless `complete()`, of the grid's days.
    bool partial() const { return m_partial; }
    /// The records and goals up to today, of the history and the goals read.
    const AchievementBook& book() const { return *m_book; }
    /// The 42 days in grid order.
    const std::map<QDate, DayLog>& days() const { return m_days; }
    /// The day's log; an empty one for a day outside the grid.
    const DayLog& day(QDate day) const;

private:
    static Task<DayData> gather(QDate date, DaySources sources, Reach reach);

    /// The day the grid was loaded for.
    QDate m_date;
    /// What was read of the journals other than the workout history, for `withHistory`.
    std::shared_ptr<const Loaded> m_read;
    QDate m_start;
    QStringList m_missing;
    bool m_unreadableTasks = false;
    QList<WorkoutSession> m_sessions;
    std::optional<WorkoutSession> m_draft;
    bool m_partial = false;
    bool m_complete = true;
    std::shared_ptr<const AchievementBook> m_book;
    std::map<QDate, DayLog> m_days;
};

} // namespace veltram
