#pragma once

// A planned item of one calendar day, and the journal that keeps the profile's tasks.

#include "data/enum_names.h"
#include "data/json.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/task.h"
#include "workouts/workout_models.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace veltram {

/// Stored by its member name.
enum class TaskKind { workout, food, body, lab, note };

template <>
struct EnumNames<TaskKind> {
    static constexpr auto type = "TaskKind";
    static constexpr std::array members = {"workout", "food", "body", "lab", "note"};
};

/// Shown in the agenda, and the title of a task whose title was left empty.
QString labelOf(TaskKind kind);

/// One planned item of a day, optionally at a minute of it and optionally carrying the workout to
/// do. The constructor refuses an invalid one with the FormatError "Проверьте запись календаря".
/// Its JSON form is stored in the calendar and exchanged by personal sync.
class DayTask {
public:
    /// The title's limit counts UTF-16 units, the note's characters (`characterCount`).
    static constexpr int titleLimit = 180;
    static constexpr int noteLimit = 8000;

    struct Fields {
        /// None makes a fresh id.
        std::optional<QString> id;
        QDate day;
        TaskKind kind = TaskKind::note;
        QString title;
        QString note;
        std::optional<int> minute;
        /// An alarm is wanted at the task's time: only with a minute.
        bool notify = false;
        bool done = false;
        /// The unfinished workout a `workout` task plans; none for every other kind.
        std::optional<WorkoutSession> workout;
    };

    explicit DayTask(Fields fields);

    /// Reads a stored or synced task: every key with its type, a real day written as
    /// "2025-03-05", and then the constructor's rules. A FormatError otherwise.
    static DayTask fromJson(const Json& json);

    const QString& id() const { return m_id; }
    QDate day() const { return m_day; }
    TaskKind kind() const { return m_kind; }
    const QString& title() const { return m_title; }
    const QString& note() const { return m_note; }
    std::optional<int> minute() const { return m_minute; }
    bool notify() const { return m_notify; }
    bool done() const { return m_done; }
    const std::optional<WorkoutSession>& workout() const { return m_workout; }

    /// The same task, ticked off or back.
    [[nodiscard]] DayTask toggle() const;
    /// The local date-time at which the clock shows the task's minute of its day (midnight without
    /// one); a time that the change to summer time skips moves forward by the gap.
    QDateTime localTime() const;

    /// All nine keys in their order; "minute" and "workout" are null when absent.
    Json toJson() const;
    /// What personal sync exchanges: the JSON form without "notify".
    Json syncJson() const;

    Fields fields() const;

private:
    QString m_id;
    QDate m_day;
    TaskKind m_kind;
    QString m_title;
    QString m_note;
    std::optional<int> m_minute;
    bool m_notify;
    bool m_done;
    std::optional<WorkoutSession> m_workout;
};

/// The stored task list is damaged or cannot be read; it was left as it is.
class UnreadableTasks : public FormatError {
public:
    /// A damaged list fails with the sentence of an invalid task, one that cannot be read with
    /// a sentence of its own.
    explicit UnreadableTasks(bool damaged);

    bool damaged() const { return m_damaged; }
    /// What a form that could not save says of it.
    QString refusal() const;

private:
    bool m_damaged;
};

/// The platform's alarms for timed tasks. The desktop has none: nothing is planned, permission is
/// refused, and the phone's settings call fails because no host answers it.
class DayAlarms {
public:
    virtual ~DayAlarms() = default;

    /// The desktop's, unless the application installs others.
    static std::shared_ptr<DayAlarms> createDefault();

    /// Given the complete task list whenever alarms may have to change.
    virtual Task<> replace(QList<DayTask> tasks);
    /// Whether alarms are permitted.
    virtual Task<bool> allow();
    /// Opens the system's reminder settings ("daySettings" on "veltram/reminders").
    virtual Task<> settings();
};

/// The profile's tasks in "tasks.json" of the journal "athlete-calendar-v1", in insertion order
/// (an edited task moves to the end). Operations run one after another, each bound to the record
/// scope of its call and inside the journal folder's lock, and each reads the file again. A file
/// that is not a task list, or cannot be read, fails every operation with UnreadableTasks before
/// anything is decided, and is never overwritten.
class DayTaskStore {
public:
    /// Without alarms of its own it uses `platform::service<DayAlarms>()`.
    explicit DayTaskStore(std::shared_ptr<DayAlarms> alarms = {});

    Task<QList<DayTask>> read() const;
    /// The tasks on the local days from `first` to `last`, in the order of `read`. A large list
    /// is not parsed whole for them: only these tasks are checked, and a damage elsewhere fails
    /// `read` and every change, not this.
    Task<QList<DayTask>> readDays(QDate first, QDate last) const;
    /// Adds (`before` none), replaces (both) or removes (`after` none) one task. The stored task
    /// must be exactly `before`, "notify" included, else the StateError "Запись уже изменилась".
    /// False only when the file was written but re-planning the alarms failed.
    Task<bool> update(std::optional<DayTask> after, std::optional<DayTask> before = {}) const;
    /// Replaces the whole list by `imported` when the stored one is still `expected`, "notify"
    /// left aside (else the StateError "Обновите календарь"). A task keeps its alarm only when
    /// its day and minute did not move; one id twice is the FormatError "Повтор записи
    /// календаря".
    Task<> applyImported(QList<DayTask> expected, QList<DayTask> imported) const;
    /// Hands the stored list to the alarms.
    Task<> refreshAlarms() const;

    /// At the user's wish, moves a list that cannot be read, or whatever stands in its place, aside
    /// as "tasks.json.<random id>.damaged", so that the calendar starts empty. The name it stays
    /// under; none, and nothing done, when the list reads or is absent.
    Task<std::optional<QString>> setAsideDamaged() const;

    /// The stored file's text; none before the first task.
    static Task<std::optional<QString>> readFile();

private:
    std::shared_ptr<DayAlarms> alarms() const;

    std::shared_ptr<DayAlarms> m_alarms;
};

/// Which planned workout task was carried out by which finished workout: first by the planned
/// workout's id on the same day, then, for open tasks still unpaired, by the program day. A key
/// shared by two tasks or two workouts links nothing.
QHash<QString, WorkoutSession> linkedWorkouts(const QList<DayTask>& tasks,
                                              const QList<WorkoutSession>& workouts);

} // namespace veltram
