#pragma once

// The three-way merge of the device's record map with the cloud's, against the fingerprints both
// sides agreed on last time.

#include "sync/sync_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace veltram {

/// One record both sides changed, described for the user side by side.
struct SyncConflict {
    QString key;
    /// The kind of record.
    QString label;
    /// The device's version, "Удалено" when the device deleted it.
    QString local;
    /// The cloud's version.
    QString cloud;

    bool operator==(const SyncConflict&) const = default;
};

/// Record key to conflict id.
using SyncConflictIds = QHash<QString, QString>;
/// Record key to the user's choice: true keeps the device's version, false takes the cloud's.
using SyncChoices = QHash<QString, bool>;

/// One merge, computed at construction. A record the merge has to look into and cannot read
/// (a both-changed history that is no list, a conflict that no preview can describe) fails the
/// construction with the reader's error.
class SyncMerge {
public:
    SyncMerge(const SyncBase& base, const SyncRecordMap& device, const SyncRecordMap& cloud,
              const std::optional<SyncConflictIds>& previousIds = {},
              const std::optional<SyncChoices>& choices = {});

    /// The merged map: the device's keys first, then the cloud's. Meaningful only without
    /// conflicts.
    const SyncRecordMap& next() const { return m_next; }
    const QList<SyncConflict>& conflicts() const { return m_conflicts; }
    /// The id of every key that needed the user, settled or not.
    const SyncConflictIds& ids() const { return m_ids; }

    /// SHA-256 of the compact JSON array [key, device text, cloud text], null for a missing one.
    static QString conflictId(const QString& key, const std::optional<QString>& device,
                              const std::optional<QString>& cloud);

private:
    SyncRecordMap m_next;
    QList<SyncConflict> m_conflicts;
    SyncConflictIds m_ids;
};

} // namespace veltram
