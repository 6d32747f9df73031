#pragma once

#include "engine/runtime/task.h"

#include <QString>
#include <QStringList>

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

    virtual ~SecureStore() = default;

    virtual Task<std::optional<QString>> read(QString key) = 0;
    virtual Task<> write(QString key, QString value) = 0;
    /// Removing a record that does not exist succeeds.
    virtual Task<> remove(QString key) = 0;
    /// Every record whose key begins with `prefix`, under its whole key.
    virtual Task<Listing> list(QString prefix) = 0;
};

} // namespace veltram::platform
