#pragma once

#include "engine/runtime/task.h"

#include <QString>

#include <map>
#include <optional>

namespace veltram::platform {

/// The user's encrypted key-value store. Every operation fails with a PlatformError when the
/// store cannot be opened or a record cannot be read or written; a failed change changes nothing.
class SecureStore {
public:
    using Records = std::map<QString, QString>;

    virtual ~SecureStore() = default;

    virtual Task<std::optional<QString>> read(QString key) = 0;
    virtual Task<> write(QString key, QString value) = 0;
    /// Removing a record that does not exist succeeds.
    virtual Task<> remove(QString key) = 0;
    /// Every record whose key begins with `prefix`, under its whole key.
    virtual Task<Records> list(QString prefix) = 0;
};

} // namespace veltram::platform
