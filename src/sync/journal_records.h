#pragma once

// The workout, measurement and medication-plan journals as sync records.

#include "body/measurement_journal.h"
#include "engine/runtime/task.h"
#include "medications/peptide_journal.h"
#include "sync/sync_records.h"
#include "workouts/workout_journal.h"

namespace veltram {

/// Journal values rebuilt from records.
struct DecodedJournals {
    WorkoutsById workouts;
    MeasurementsByIdentity measurements;
    PeptidePlansById plans;
};

/// Reads the three journals as records in their canonical text, checks records that came from
/// elsewhere, and hands a merged state back to each journal, which refuses it when it changed
/// since it was read. Holds no state of its own; the journals outlive it.
class JournalRecords {
public:
    /// Over the application's journals.
    JournalRecords();
    JournalRecords(WorkoutJournal& workouts, MeasurementJournal& measurements,
                   PeptideJournal& plans);

    /// Finished workouts newest first, then measurements and plans in journal order. One
    /// unreadable workout fails it with the FormatError "Не удалось прочитать все тренировки".
    Task<SyncRecordMap> read() const;

    /// Whether the key belongs to these journals: a workout or measurement digest, or a plan id
    /// from 1 to 2^53 − 1 (a larger one could not be read back exactly).
    static bool isKey(const QString& key);
    /// "workout:" and the SHA-256 of the workout's id.
    static QString workoutKey(const QString& workoutId);
    /// What a measurement travels as: its JSON without the local id, metrics in their order.
    static Json measureValue(const BodyMeasurement& measurement);
    /// Every record rebuilt into a journal value; the first bad one fails the whole map with the
    /// FormatError "Не удалось проверить записи журналов".
    static DecodedJournals decode(const SyncRecordMap& records);

    /// Establishes `after` where the journals still hold `before` (else the StateError "Записи на
    /// этом устройстве изменились" before anything is written); each changed journal applies its
    /// part and compares again under its own lock.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) const;

private:
    WorkoutJournal* m_workouts;
    MeasurementJournal* m_measurements;
    PeptideJournal* m_plans;
};

} // namespace veltram
