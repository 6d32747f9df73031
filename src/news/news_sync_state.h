#pragma once

// The news marks and reading spots as personal sync carries them.

#include "sync/sync_journal.h"

namespace veltram {

/// `NewsReader`'s record "veltram.news.marks.v1.<reader>" as the records "read:<id>" and
/// "favorite:<id>", each "1".
class NewsMarksSyncState final : public SyncReaderState {
public:
    bool stores(const QString& hash, const QString& key) const override;
    SyncRecordMap unpack(const QString& hash, const QString& key,
                         const QString& text) const override;
    bool packs(const QString& key) const override;
    void check(const QString& key, const QString& value) const override;
    SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) const override;
};

/// The reading page's records "veltram.news.spot.v1.<reader>.<id>" as "spot:<id>", each the body's
/// hash, ":" and the fraction read, above 0 and below 1. A stored spot of another shape is left
/// out of the records, as the reading page ignores it.
class NewsSpotSyncState final : public SyncReaderState {
public:
    bool stores(const QString& hash, const QString& key) const override;
    SyncRecordMap unpack(const QString& hash, const QString& key,
                         const QString& text) const override;
    bool packs(const QString& key) const override;
    void check(const QString& key, const QString& value) const override;
    SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) const override;
    /// The device's spot stands.
    std::optional<SyncSettled> settle(const QString& key, const std::optional<QString>& device,
                                      const std::optional<QString>& cloud) const override;
};

} // namespace veltram
