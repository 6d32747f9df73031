/*
 * Turns calendar tasks into canonical JSON texts keyed by prefix and id, and such records back
 * into tasks. Incoming maps pass through decode: validate runs it only for its errors, and apply
 * runs it on both maps before the store sees either. The alarm flag stays out of the records, so
 * decode refuses one that carries "notify" and fills in false before parsing.
 */
#include "day/task_sync_journal.h"

#include "workouts/workout_sync_journal.h"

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
            // The rebuilt task must give back the same key and the very same text, so a key naming
            // another id, or JSON that is valid but not canonical, is refused.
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
    // Equal maps return before decoding, so a bad record in them raises nothing here.
    if (before == after)
        co_return;
    const QList<DayTask> expected = decode(before);
    const QList<DayTask> imported = decode(after);
    co_await m_tasks.applyImported(expected, imported);
}

QString TaskSyncJournal::label(const QString&) const {
    return QStringLiteral("Календарь");
}

SyncPreview TaskSyncJournal::preview(const QString&, const Json& json) const {
    Json record = json;
    // Unlike decode, this overwrites a "notify" already present and does not compare the key with
    // the task's id.
    record["notify"] = false;
    const DayTask task = DayTask::fromJson(record);
    SyncPreview preview;
    preview.fields.append({QStringLiteral("Дата"), task.day().toString(u"dd.MM.yyyy")});
    // Minutes count from midnight: 545 gives 545 / 60 = 9 and 545 % 60 = 5, shown as 09:05.
    if (const auto minute = task.minute())
        preview.fields.append(
            {QStringLiteral("Время"), QStringLiteral("%1:%2")
                                          .arg(*minute / 60, 2, 10, QLatin1Char('0'))
                                          .arg(*minute % 60, 2, 10, QLatin1Char('0'))});
    preview.fields.append({QStringLiteral("Заметка"), task.note()});
    preview.fields.append({QStringLiteral("Статус"), task.done()
                                                         ? QStringLiteral("Выполнено")
                                                         : QStringLiteral("Запланировано")});
    if (const Json& workout = jsonMember(record, "workout"); workout.is_object())
        workoutPreviewFields(workout, preview.fields);
    preview.title = sync_format::join({labelOf(task.kind()), task.title()});
    return preview;
}

} // namespace veltram
