#pragma once

// The recovery check-ins as sync records of the athlete sections: one record "recovery:<day>"
// per check-in.

#include "recovery/recovery_journal.h"
#include "sync/sync_journal.h"

namespace veltram {

/// The recovery journal's side of personal sync. A record's value is the canonical text of the
/// check-in's JSON form, and nothing but that exact text under the key of its own day is accepted
/// back.
class RecoverySyncJournal final : public SyncJournal {
public:
    /// Over the application's journal, or the one given.
    explicit RecoverySyncJournal(RecoveryJournal* recovery = nullptr) : m_recovery(recovery) {}

    QString family() const override { return QStringLiteral("recovery"); }
    bool athlete() const override { return true; }
    int place() const override { return 230; }

    /// The check-ins as the journal reads them.
    Task<SyncRecordMap> read() override;
    /// The FormatError `syncAthleteRefused` for the first bad record.
    void validate(const SyncRecordMap& records) const override;
    /// Writes the changed check-ins one by one, each compared again by the journal.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;

    /// "recovery:" and the check-in's day.
    static QString key(const RecoveryEntry& entry);

private:
    RecoveryJournal& journal() const;

    RecoveryJournal* m_recovery;
};

} // namespace veltram
