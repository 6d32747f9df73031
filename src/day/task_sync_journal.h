#pragma once

// The calendar's tasks as sync records of the athlete sections: one record "task:<id>" per task.

#include "day/day_task.h"
#include "sync/sync_journal.h"

namespace veltram {

/// The calendar's side of personal sync. A record's value is the canonical text of the task's
/// sync form, which leaves the alarm on the device: a task arrives without "notify" and keeps the
/// alarm this device set for it.
class TaskSyncJournal final : public SyncJournal {
public:
    /// Over the application's calendar, or the one given.
    explicit TaskSyncJournal(DayTaskStore tasks = DayTaskStore()) : m_tasks(std::move(tasks)) {}

    QString family() const override { return QStringLiteral("task"); }
    bool athlete() const override { return true; }
    int place() const override { return 220; }

    /// The tasks in stored order.
    Task<SyncRecordMap> read() override;
    /// The FormatError `syncAthleteRefused` for the first bad record.
    void validate(const SyncRecordMap& records) const override;
    /// Replaces the calendar at once where it still holds `before`; an unchanged one is left.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;

    /// Every record rebuilt into a task, in record order (`validate`).
    static QList<DayTask> decode(const SyncRecordMap& records);

private:
    DayTaskStore m_tasks;
};

} // namespace veltram
