#pragma once

#include "engine/runtime/task.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include <map>
#include <optional>

namespace veltram::platform {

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

    /// A listing in the bytes that a store keeps and a channel sends: UTF-8 keys and values.
    struct Utf8Listing {
        std::vector<std::pair<QByteArray, QByteArray>> records;
        QList<QByteArray> damaged;
    };

    virtual ~SecureStore() = default;

    virtual Task<std::optional<QString>> read(QString key) = 0;
    virtual Task<> write(QString key, QString value) = 0;
    /// Removing a record that does not exist succeeds.
    virtual Task<> remove(QString key) = 0;
    /// Every record whose key begins with `prefix`, under its whole key.
    virtual Task<Listing> list(QString prefix) = 0;
    /// The same listing, in key order, for whoever sends it on. A store that keeps UTF-8 gives
    /// it without turning every text into UTF-16 and back; by default `list` is converted.
    virtual Task<Utf8Listing> listUtf8(QString prefix) {
        const Listing listing = co_await list(std::move(prefix));
        Utf8Listing converted;
        converted.records.reserve(listing.records.size());
        for (const auto& [key, value] : listing.records)
            converted.records.emplace_back(key.toUtf8(), value.toUtf8());
        for (const QString& key : listing.damaged)
            converted.damaged.append(key.toUtf8());
        co_return converted;
    }
};

} // namespace veltram::platform
