#pragma once

// Short readable descriptions of sync records, which the sync panel shows side by side when both
// devices changed one record. A journal's records are described by the journal itself.

#include "sync/sync_format.h"
#include "sync/sync_merge.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace veltram {

/// The readable kind of the record under the key.
QString syncLabel(const QString& key);
/// The description of one version; none gives no fields and no title. A record the preview must
/// read and cannot (an unknown member name of an enumeration, a member of the wrong type) fails.
SyncPreview syncPreview(const QString& key, const std::optional<QString>& text);
/// The two versions side by side, only the fields in which they differ.
SyncConflict syncConflict(const QString& key, const std::optional<QString>& device,
                          const std::optional<QString>& cloud);

} // namespace veltram
