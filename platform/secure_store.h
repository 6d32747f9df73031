#pragma once

#include "engine/runtime/task.h"
#include "platform/packed_listing.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>

namespace veltram::platform {

/// The code of the PlatformError of a record that is there but cannot be opened: its bytes were
/// changed, or sealed with another key.
inline constexpr auto damagedRecordCode = "record_damaged";

/// The user's encrypted key-value store. Every operation fails with a PlatformError when the
/// store cannot be opened or a record cannot be read or written; a failed change changes nothing.
class SecureStore {
public:
    using Records = std::map<QString, QString>;

    /// The records under a prefix. One that is there but cannot be read hides none of the others.
    struct Listing {
        Records records;
        /// The keys of the records that could not be read, in order.
        QStringList damaged;

        bool operator==(const Listing&) const = default;
    };

    virtual ~SecureStore() = default;

    virtual Task<std::optional<QString>> read(QString key) = 0;
    virtual Task<> write(QString key, QString value) = 0;
    /// Removing a record that does not exist succeeds.
    virtual Task<> remove(QString key) = 0;
    /// Moves the record under `target`, which must be free, as it is stored: one that cannot be
    /// read moves too, unopened. Moving a record that does not exist succeeds.
    virtual Task<> rename(QString key, QString target) = 0;
    /// Every record whose key begins with `prefix`, under its whole key.
    virtual Task<Listing> list(QString prefix) = 0;
    /// The same listing, in key order, packed by a PackedListingWriter for whoever sends it on.
    /// A store that keeps UTF-8 packs it without turning every text into UTF-16 and back; by
    /// default `list` is converted.
    virtual Task<QByteArray> listPacked(QString prefix) {
        const Listing listing = co_await list(std::move(prefix));
        PackedListingWriter packed;
        for (const auto& [key, value] : listing.records) {
            const QByteArray utf8 = value.toUtf8();
            const qsizetype offset = packed.addRecord(key.toUtf8(), utf8.size());
            std::copy(utf8.begin(), utf8.end(), packed.data() + offset);
        }
        for (const QString& key : listing.damaged)
            packed.addDamaged(key.toUtf8());
        co_return std::move(packed).finish();
    }
};

} // namespace veltram::platform
