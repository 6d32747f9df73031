#pragma once

// The medication and peptide plans as sync records: one record "plan:<id>" per plan.

#include "medications/peptide_journal.h"
#include "sync/sync_journal.h"

namespace veltram {

/// The plan journal's side of personal sync. A record's value is the canonical text of the plan's
/// sync form, which leaves the reminders on the device, and nothing but that exact text is
/// accepted back.
class PlanSyncJournal final : public SyncJournal {
public:
    /// Over the application's journal, or the one given.
    explicit PlanSyncJournal(PeptideJournal* plans = nullptr) : m_plans(plans) {}

    QString family() const override { return QStringLiteral("plan"); }
    /// "plan:" and an id from 1 to 2^53 − 1 (a larger one could not be read back exactly).
    bool owns(const QString& key) const override;
    int place() const override { return 40; }

    /// The plans in journal order.
    Task<SyncRecordMap> read() override;
    /// The FormatError `syncJournalRefused` for the first bad record.
    void validate(const SyncRecordMap& records) const override;
    /// Compares the journal with `before` even when nothing changes (the StateError
    /// `syncJournalChanged`), then hands a changed state to the journal.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;

    /// Every record rebuilt into a plan (`validate`).
    static PeptidePlansById decode(const SyncRecordMap& records);

private:
    PeptideJournal& journal() const;

    PeptideJournal* m_plans;
};

} // namespace veltram
