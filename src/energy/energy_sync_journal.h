#pragma once

// The energy diary as sync records: the profile and each day with entries, under their storage
// keys before scoping.

#include "energy/daily_energy_journal.h"
#include "sync/sync_journal.h"

namespace veltram {

/// The energy diary's side of personal sync. A record is `{"version":1,"data":…}` with a profile
/// or a day as data, a day under the key of its own date; the diary stores each in its canonical
/// text and compares under its own lock.
class EnergySyncJournal final : public SyncJournal {
public:
    /// Over the application's diary, or the one given.
    explicit EnergySyncJournal(DailyEnergyJournal* energy = nullptr) : m_energy(energy) {}

    QString family() const override { return QStringLiteral("veltram.energy.v1"); }
    /// The profile's key and "veltram.energy.v1.day.<yyyy-mm-dd>".
    bool owns(const QString& key) const override;
    int place() const override { return 10; }

    /// Every record of the scope by key.
    Task<SyncRecordMap> read() override;
    /// A FormatError (or the diary's own error) for the first record that is not a profile or a
    /// day of its key. A record is judged by its key and text alone, so those of the map it last
    /// passed are not decoded again.
    void validate(const SyncRecordMap& records) const override;
    /// Hands a changed diary to `DailyEnergyJournal::applySynced`; an unchanged one is left.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;

private:
    DailyEnergyJournal& journal() const;
    static void checkRecords(const SyncRecordMap& records);

    DailyEnergyJournal* m_energy;
    SyncCheckedRecords m_checked;
};

} // namespace veltram
