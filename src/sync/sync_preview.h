#pragma once

// Short readable descriptions of sync records, which the sync panel shows side by side when both
// devices changed one record.

#include "data/json.h"
#include "sync/sync_merge.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace veltram {

/// What a record shows: readable fields in their order and a title, possibly empty.
struct SyncPreview {
    QList<std::pair<QString, QString>> fields;
    QString title;
};

/// The readable kind of the record under the key.
QString syncLabel(const QString& key);
/// The description of one version; none gives no fields and no title. A record the preview must
/// read and cannot (an unknown member name of an enumeration, a member of the wrong type) fails.
SyncPreview syncPreview(const QString& key, const std::optional<QString>& text);
/// The two versions side by side, only the fields in which they differ.
SyncConflict syncConflict(const QString& key, const std::optional<QString>& device,
                          const std::optional<QString>& cloud);

namespace sync_format {

/// The texts among the parts that are not empty, joined by " · ".
QString join(const QList<std::optional<QString>>& parts);
/// "—" for what is no number; else its shortest decimal with a comma and no trailing ",0".
QString number(const Json& value);
/// The share as a percentage with up to 3 decimals: 0.4567 gives "45,67%".
QString percent(const Json& value);
/// An ISO text or microseconds since the epoch as "14.03.2024 07:05[:09]", or its day alone;
/// the empty text for what is no date.
QString date(const Json& value, bool dayOnly = false);
/// The value as JSON writes it, a text as it is and a missing value as "null".
QString asText(const Json& value);

} // namespace sync_format

} // namespace veltram
