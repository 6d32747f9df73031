#pragma once

// The whole profile as one sync record map: the added settings and reader states from the
// encrypted store, the added journals and, while the user has added them, the athlete sections.

#include "engine/runtime/task.h"
#include "sync/sync_journal.h"
#include "sync/sync_records.h"

#include <memory>
#include <optional>

namespace veltram {

/// The profile's records as `ProfileRecords::read` gives them, those of the journals that keep
/// digests (`SyncJournal::digests`) as their digests alone.
struct SyncRecordSummary {
    /// The other records, in the order of the map.
    SyncRecordMap texts;
    SyncDigests digests;
    /// What `ProfileRecords::read` of it takes as read: the entries of the encrypted store, and
    /// the map of each journal by place (none for one that gave digests), then the athlete
    /// sections'.
    SyncRecordMap entries;
    QList<std::optional<SyncRecordMap>> parts;
};

/// Builds the record map of the signed-in profile and makes a merged map true on the device,
/// writing each storage key by compare-and-set under the lock its owning store takes. A value:
/// every operation reads storage and the journals afresh.
///
/// Failures: a bad record or key shape is the FormatError "Неизвестный формат личной записи", a
/// family this version does not handle "Обновите приложение для чтения этих записей", a key
/// that changed since it was read the StateError "Запись уже изменилась"; those of the journals
/// pass unchanged. The athlete sections fail a bad record with `syncAthleteRefused` and an apply
/// over sections that changed since the read with the StateError "Записи уже изменились".
class ProfileRecords {
public:
    /// The record that says the athlete sections travel.
    static constexpr auto athleteMarker = "athlete:v1";

    /// The settings and states of the encrypted store that travel are the added ones
    /// (`syncSettings()`, `syncReaderStates()`).
    /// `athlete` only while the athlete sections are on. `journals` are the journals that carry
    /// their records (`syncJournals()` by default); those of the athlete sections travel only
    /// with them.
    ProfileRecords(QString origin, QString accountId, bool athlete = false,
                   std::optional<QList<std::shared_ptr<SyncJournal>>> journals = {});

    const QString& readerHash() const { return m_hash; }

    Task<SyncRecordMap> read() const;
    /// What `read` gives, with the digests of the journals that keep them in place of their texts.
    Task<SyncRecordSummary> summary() const;
    /// What `read` gives, reading again only the journals that gave digests for the summary.
    Task<SyncRecordMap> read(SyncRecordSummary summary) const;
    /// Has every journal let go of what it keeps of its records' texts (`SyncJournal::release`).
    void release() const;
    /// Fails on the first bad record of a map that came from elsewhere; touches no storage.
    void validate(const SyncRecordMap& records) const;
    /// Establishes `after` where the device still holds `before` (as `read` gave it, or the local
    /// side of a merge). Nothing is rolled back after a refusal.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) const;

    /// The carried storage entries: the reader states' device-wide keys whole, scoped keys as
    /// names. A carried record that cannot be unsealed fails it.
    Task<SyncRecordMap> raw() const;
    SyncRecordMap expand(const SyncRecordMap& entries) const;
    /// The storage entries of the map's settings and reader states; tests every record.
    SyncRecordMap pack(const SyncRecordMap& records) const;
    bool isShared(const QString& key) const;

    /// The marker and the records of the athlete sections' journals, also while they are off.
    bool isAthleteKey(const QString& key) const;
    SyncRecordMap athleteSubset(const SyncRecordMap& records) const;

private:
    struct ApplyPlan;
    /// Packs and checks both maps against the stored entries; touches no storage.
    ApplyPlan planApply(const SyncRecordMap& before, const SyncRecordMap& after,
                        const SyncRecordMap& rawEntries) const;
    bool isOwnedElsewhere(const QString& key) const;
    /// The marker and the journals' records of the athlete sections, checked as one.
    void validateAthlete(const SyncRecordMap& records) const;
    Task<SyncRecordMap> readAthlete() const;
    /// The settings' and states' entries, expanded, and the journals' maps, as one map.
    Task<SyncRecordMap> gather(SyncRecordMap entries, QList<SyncRecordMap> parts) const;

    QString m_hash;
    bool m_athlete;
    /// Outside the athlete sections, by place.
    QList<std::shared_ptr<SyncJournal>> m_journals;
    /// Of the athlete sections, by place, whether they are on or not.
    QList<std::shared_ptr<SyncJournal>> m_athleteJournals;
    /// The added settings of the encrypted store.
    QList<std::shared_ptr<SyncSetting>> m_settings;
    /// The added states of the device-wide store.
    QList<std::shared_ptr<SyncReaderState>> m_states;
};

} // namespace veltram
