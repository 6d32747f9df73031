#pragma once

// The athlete sections as sync records: sport goals, calendar tasks and recovery check-ins.

#include "day/day_task.h"
#include "engine/runtime/task.h"
#include "recovery/recovery_journal.h"
#include "sync/sync_journal.h"
#include "sync/sync_records.h"

#include <map>

namespace veltram {

/// Athlete records rebuilt into journal values, by their full keys.
struct DecodedAthlete {
    SyncRecordMap goals;
    QList<std::pair<QString, DayTask>> tasks;
    std::map<QString, RecoveryEntry> recovery;
};

/// Reads the calendar, the check-ins and the sport goals as records, checks athlete records of a
/// map and applies a merged state, refusing when the sections changed since they were read. The
/// goals join through the `SyncJournal` of the family "sport"; until one is added, a goal
/// record is a family this version does not handle.
class AthleteRecords {
public:
    static constexpr auto marker = "athlete:v1";

    /// Over the application's calendar and recovery journal.
    AthleteRecords();
    AthleteRecords(DayTaskStore tasks, RecoveryJournal& recovery,
                   std::shared_ptr<SyncJournal> goals);

    /// The marker, the goals, the tasks in stored order and the check-ins.
    Task<SyncRecordMap> read() const;

    /// The marker and every key that starts with "sport:", "recovery:" or "task:".
    static bool accepts(const QString& key);
    static SyncRecordMap subset(const SyncRecordMap& records);
    /// Fails on the first bad record with the FormatError "Проверьте данные календаря, целей и
    /// самочувствия".
    DecodedAthlete decode(const SyncRecordMap& records) const;

    /// Establishes `after` where the sections still hold `before` (else the StateError "Записи
    /// уже изменились"); the calendar is replaced at once, goals and check-ins one by one, each
    /// compared again by its store.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) const;

private:
    DayTaskStore m_tasks;
    RecoveryJournal* m_recovery;
    std::shared_ptr<SyncJournal> m_goals;
};

/// The added journal of the family, if any.
std::shared_ptr<SyncJournal> syncJournalOf(const QString& family);

} // namespace veltram
