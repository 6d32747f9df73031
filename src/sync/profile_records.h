#pragma once

// The whole profile as one sync record map: settings and reading state from the encrypted store,
// the energy diary, the journals and, while the user has added them, the athlete sections.

#include "energy/daily_energy_journal.h"
#include "engine/runtime/task.h"
#include "sync/athlete_records.h"
#include "sync/journal_records.h"
#include "sync/sync_journal.h"
#include "sync/sync_records.h"

#include <memory>
#include <optional>

namespace veltram {

/// Builds the record map of the signed-in profile and makes a merged map true on the device,
/// writing each storage key by compare-and-set under the lock its owning store takes. A value:
/// every operation reads storage and the journals afresh.
///
/// Failures: a bad record or key shape is the FormatError "Неизвестный формат личной записи", a
/// family this version does not handle "Обновите приложение для чтения этих записей", a key
/// that changed since it was read the StateError "Запись уже изменилась"; those of the journal
/// and athlete sets pass unchanged.
class ProfileRecords {
public:
    /// `athlete` is given only while the athlete sections are on. `journals` are the added
    /// journals outside the athlete sections (`syncJournals()` by default).
    ProfileRecords(QString origin, QString accountId,
                   std::shared_ptr<const JournalRecords> records = {},
                   std::optional<AthleteRecords> athlete = {},
                   std::optional<QList<std::shared_ptr<SyncJournal>>> journals = {},
                   DailyEnergyJournal* energy = nullptr);

    const QString& readerHash() const { return m_hash; }

    Task<SyncRecordMap> read() const;
    /// Fails on the first bad record of a map that came from elsewhere; touches no storage.
    void validate(const SyncRecordMap& records) const;
    /// Establishes `after` where the device still holds `before` (as `read` gave it, or the local
    /// side of a merge). Nothing is rolled back after a refusal.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) const;

    /// The carried storage entries: shared keys whole, scoped keys as names. A carried record that
    /// cannot be unsealed fails it.
    Task<SyncRecordMap> raw() const;
    SyncRecordMap expand(const SyncRecordMap& entries) const;
    /// The storage entries of the map's settings and reading records; tests every record.
    SyncRecordMap pack(const SyncRecordMap& records) const;
    bool isShared(const QString& key) const;

    /// Whether the key is one of the energy diary's.
    static bool isEnergyKey(const QString& key);

private:
    bool isOwnedElsewhere(const QString& key) const;
    std::shared_ptr<SyncJournal> journalOf(const QString& key) const;

    QString m_hash;
    std::shared_ptr<const JournalRecords> m_records;
    std::optional<AthleteRecords> m_athlete;
    QList<std::shared_ptr<SyncJournal>> m_journals;
    DailyEnergyJournal* m_energy;
};

} // namespace veltram
