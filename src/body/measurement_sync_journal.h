#pragma once

// The body measurements as sync records: one record "measure:<identity>" per measurement.

#include "body/measurement_journal.h"
#include "sync/sync_journal.h"

namespace veltram {

/// The measurement journal's side of personal sync. A record's value is the canonical text of
/// `value`, and nothing but that exact text is accepted back.
class MeasurementSyncJournal final : public SyncJournal {
public:
    /// Over the application's journal, or the one given.
    explicit MeasurementSyncJournal(MeasurementJournal* measurements = nullptr)
        : m_measurements(measurements) {}

    QString family() const override { return QStringLiteral("measure"); }
    /// "measure:" and 64 lowercase hexadecimal digits.
    bool owns(const QString& key) const override;
    int place() const override { return 30; }

    /// The measurements in journal order.
    Task<SyncRecordMap> read() override;
    /// The FormatError `syncJournalRefused` for the first bad record. A record is judged by its
    /// key and text alone, so those of the map it last passed are not decoded again.
    void validate(const SyncRecordMap& records) const override;
    /// Compares the journal with `before` even when nothing changes (the StateError
    /// `syncJournalChanged`), then hands a changed state to the journal.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;
    /// The device's keys of measurements that name their creation time and whose text stands on
    /// the cloud under another key unknown to both sides and the base: the same measurement,
    /// keyed again by another device.
    QSet<QString> renamedOnCloud(const SyncBase& base, const SyncRecordMap& device,
                                 const SyncRecordMap& cloud) const override;

    /// What a measurement travels as: its JSON without the local id, metrics in their order.
    static Json value(const BodyMeasurement& measurement);
    /// Every record rebuilt into a measurement by its identity (`validate`).
    static MeasurementsByIdentity decode(const SyncRecordMap& records);

private:
    using Written = SyncWritten<BodyMeasurement>;

    MeasurementJournal& journal() const;
    /// `read`, with the measurements that it wrote out.
    Task<std::shared_ptr<const Written>> readWritten();

    MeasurementJournal* m_measurements;
    /// The records of the measurements the last read wrote out.
    std::shared_ptr<const Written> m_written;
    SyncCheckedRecords m_checked;
};

} // namespace veltram
