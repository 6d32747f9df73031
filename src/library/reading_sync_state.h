#pragma once

// The library's reading state and video places as personal sync carries them.

#include "sync/sync_journal.h"

namespace veltram {

/// `ReadingPlaceStore`'s record "veltram.reading.v1.<reader>" as the records "history" (the ids,
/// newest first), "bookmark:<id>" and "note:<key>" (each "1" or the mark's JSON) and
/// "place:<id>" (the position, a decimal from 0 to 1).
class ReadingSyncState final : public SyncReaderState {
public:
    bool stores(const QString& hash, const QString& key) const override;
    SyncRecordMap unpack(const QString& hash, const QString& key,
                         const QString& text) const override;
    bool packs(const QString& key) const override;
    void check(const QString& key, const QString& value) const override;
    SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) const override;
    std::optional<QString> label(const QString& key) const override;
    std::optional<SyncPreview> preview(const QString& key, const QString& text) const override;
    /// The device's place stands; two histories join, the device's first, up to
    /// `ReadingPlaces::historyLimit`.
    std::optional<SyncSettled> settle(const QString& key, const std::optional<QString>& device,
                                      const std::optional<QString>& cloud) const override;

    /// Both lists' ids, the device's first, each once, at most `ReadingPlaces::historyLimit`; the
    /// FormatError "История чтения имеет неизвестный формат" for a text that is no JSON list.
    static QString historyUnion(const QString& device, const QString& cloud);
};

/// `ArticleVideoStore`'s records "veltram.video.v2.<reader>.<video>" as "video:<video>" (the
/// position in whole seconds) and "cue:<video>:<second>" (each mark, "1").
class VideoSyncState final : public SyncReaderState {
public:
    bool stores(const QString& hash, const QString& key) const override;
    SyncRecordMap unpack(const QString& hash, const QString& key,
                         const QString& text) const override;
    bool packs(const QString& key) const override;
    void check(const QString& key, const QString& value) const override;
    SyncRecordMap pack(const QString& hash, const SyncRecordMap& records) const override;
    std::optional<QString> label(const QString& key) const override;
    std::optional<SyncPreview> preview(const QString& key, const QString& text) const override;
    /// The device's position stands.
    std::optional<SyncSettled> settle(const QString& key, const std::optional<QString>& device,
                                      const std::optional<QString>& cloud) const override;
};

} // namespace veltram
