#pragma once

// The reminder schedules of the current account on this device: one plain JSON file per record
// scope, replaced as a whole when the user saves the elimination screen's schedule. Nothing here
// notifies at an event's time: the desktop stores and shows the schedules only.

#include "calculators/reminder_plan.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace veltram {

/// The SHA-256 of the scope's record key prefix in 64 lowercase hexadecimal digits, or the empty
/// text for the owner's scope.
QString reminderProfile();

/// Where a service keeps its schedule text.
class ReminderStore {
public:
    virtual ~ReminderStore() = default;
    /// The file's bytes, or none when there is no file.
    virtual Task<std::optional<QByteArray>> read() = 0;
    virtual Task<> write(QByteArray utf8) = 0;
    /// Moves the file, or whatever stands in its place, aside beside it as
    /// "<name>.<random id>.damaged", and gives that name; none when nothing is there.
    virtual Task<std::optional<QString>> setAside() = 0;
    /// Would open the system's notification settings; the desktop has none to open.
    virtual Task<> openSettings() = 0;
    /// Runs the operation while no other service of the same file, in this process or another
    /// copy of the application, changes it. This one runs it as it is.
    virtual Task<> exclusive(std::function<Task<>()> operation);
};

/// "reminders-<profile>.json" (or "reminders.json" for the owner) in `AppPaths::localData`,
/// created private to the user. It belongs to the scope active when it was made, and refuses to
/// read or write under any other with "Профиль изменился. Откройте расписание заново".
class DeviceReminderStore : public ReminderStore {
public:
    DeviceReminderStore();

    const QString& path() const { return m_path; }

    Task<std::optional<QByteArray>> read() override;
    Task<> write(QByteArray utf8) override;
    Task<std::optional<QString>> setAside() override;
    Task<> openSettings() override;
    /// Under the lock of the file's path that every copy of the application shares.
    Task<> exclusive(std::function<Task<>()> operation) override;

private:
    void requireActive() const;

    QString m_key;
    QString m_folder;
    QString m_path;
};

/// The schedules of one record scope. Listeners hear of every change.
class ReminderService : public engine::ChangeNotifier {
    Q_OBJECT

public:
    explicit ReminderService(std::shared_ptr<ReminderStore> store);

    /// The service of the active scope, made anew after every change of scope. An operation bound
    /// to a scope that is no longer active gets the StateError "Профиль изменился. Откройте
    /// расписание заново" instead of replacing the active scope's service.
    static std::shared_ptr<ReminderService> instance();

    /// Reads the file once; callers share a running or finished read. A file that cannot be read
    /// or holds another shape fails with the FormatError "Не удалось прочитать сохранённые
    /// напоминания", leaves the plans as they were, is read again at the next call and is never
    /// touched.
    Task<> load();
    /// Replaces the plans this service knew (those it loaded or wrote) by the given ones, after
    /// a successful load. The file is read again under the store's lock first, so that what
    /// another copy of the application saved meanwhile, which this one never showed, stays: a
    /// plan it added or changed, unless the given list changes it too. The plans become what was
    /// written. An empty list switches off the reminders this service knew.
    /// Refuses a second save while one writes (StateError "Дождитесь завершения сохранения"), more
    /// than 6 plans, repeated ids or more than 10,000 events, in the given plans or in those to be
    /// written (ArgumentError "Допускается до 6 расписаний и 10 000 событий"), and plans without a
    /// future event (StateError "В выбранном расписании нет будущих введений — измените дату
    /// начала"). A failed write keeps the old file and plans.
    Task<> save(QList<ReminderPlan> plans);
    /// At the user's wish, sets a file that cannot be read aside (`ReminderStore::setAside`), so
    /// that the schedule starts empty at the next load. The name it stays under; none, and
    /// nothing done, when the file reads or is absent.
    Task<std::optional<QString>> setAsideDamaged();

    const QList<ReminderPlan>& plans() const { return m_plans; }
    bool loaded() const { return m_loaded; }
    bool saving() const { return m_saving; }
    ReminderStore& store() const { return *m_store; }

private:
    Task<> readPlans();

    std::shared_ptr<ReminderStore> m_store;
    QList<ReminderPlan> m_plans;
    bool m_loaded = false;
    bool m_saving = false;
    std::optional<Task<>> m_pendingLoad;
    int m_loadRun = 0;
};

} // namespace veltram
