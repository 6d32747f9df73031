#pragma once

// A planned item of one calendar day, and the journal that keeps the profile's tasks.

#include "data/enum_names.h"
#include "data/json.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/task.h"

#include <QDate>
#include <QString>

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

/// A task without a planned workout. The constructor refuses an invalid one with the FormatError
/// "Проверьте запись календаря".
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
        bool notify = false;
        bool done = false;
    };

    explicit DayTask(Fields fields);

    const QString& id() const { return m_id; }
    QDate day() const { return m_day; }
    TaskKind kind() const { return m_kind; }
    const QString& title() const { return m_title; }
    const QString& note() const { return m_note; }
    std::optional<int> minute() const { return m_minute; }
    bool notify() const { return m_notify; }
    bool done() const { return m_done; }

    /// All nine keys in their order; "workout" is null.
    Json toJson() const;

private:
    QString m_id;
    QDate m_day;
    TaskKind m_kind;
    QString m_title;
    QString m_note;
    std::optional<int> m_minute;
    bool m_notify;
    bool m_done;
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

/// The profile's tasks in "tasks.json" of the journal "athlete-calendar-v1".
class DayTaskStore {
public:
    /// Appends the task and leaves every stored task exactly as it was. A file that is not a
    /// task list, or cannot be read, is refused with UnreadableTasks and never overwritten.
    static Task<> add(DayTask task);
    /// The stored file's text; none before the first task.
    static Task<std::optional<QString>> readFile();
};

} // namespace veltram
