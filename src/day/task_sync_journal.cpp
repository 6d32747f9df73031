#include "day/task_sync_journal.h"

namespace veltram {
namespace {

const QString prefix = QStringLiteral("task:");

} // namespace

Task<SyncRecordMap> TaskSyncJournal::read() {
    SyncRecordMap records;
    const QList<DayTask> tasks = co_await m_tasks.read();
    for (const DayTask& task : tasks)
        records.insert(prefix + task.id(), canonicalSyncJson(task.syncJson()));
    co_return records;
}

QList<DayTask> TaskSyncJournal::decode(const SyncRecordMap& records) {
    return decodeSyncRecords(syncAthleteRefused, [&] {
        QList<DayTask> tasks;
        for (const auto& [key, text] : records) {
            Json value = decodeJson(text);
            if (!value.is_object() || value.contains("notify"))
                throw FormatError(QString());
            value["notify"] = false;
            const DayTask task = DayTask::fromJson(value);
            if (key != prefix + task.id() || canonicalSyncJson(task.syncJson()) != text)
                throw FormatError(QString());
            tasks.append(task);
        }
        return tasks;
    });
}

void TaskSyncJournal::validate(const SyncRecordMap& records) const {
    decode(records);
}

Task<> TaskSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    if (before == after)
        co_return;
    const QList<DayTask> expected = decode(before);
    const QList<DayTask> imported = decode(after);
    co_await m_tasks.applyImported(expected, imported);
}

} // namespace veltram
