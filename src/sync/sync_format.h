#pragma once

// Short readable descriptions of sync records, which the sync panel shows side by side when both
// devices changed one record: what a record shows and the pieces every journal words it with.

#include "data/enum_names.h"
#include "data/json.h"
#include "data/json_members.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>

namespace veltram {

/// Readable fields of a record, in their order.
using SyncFields = QList<std::pair<QString, QString>>;

/// What a record shows: readable fields in their order and a title, possibly empty.
struct SyncPreview {
    SyncFields fields;
    QString title;
};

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

/// What a preview fails with on a record it must read and cannot: "Не удалось показать запись".
[[noreturn]] void refuse();
/// A text member, when it is present and not null; `refuse` for another type.
std::optional<QString> textOf(const Json& object, std::string_view name);
/// An array member, an empty one when it is missing; `refuse` for another type.
const Json& listOrEmpty(const Json& object, std::string_view name);
/// A boolean member; `refuse` for anything else.
bool flag(const Json& object, std::string_view name);

/// The enumeration's value of a member name; `refuse` for an unknown name or another type.
template <NamedEnum Enum>
Enum member(const Json& value) {
    if (!value.is_string())
        refuse();
    const auto found = enumFromName<Enum>(value.get<QString>());
    if (!found)
        refuse();
    return *found;
}

} // namespace sync_format

} // namespace veltram
