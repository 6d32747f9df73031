#pragma once

#include "engine/runtime/task.h"

#include <QString>

#include <optional>

namespace veltram {

/// The session token between runs: one device-wide record of the encrypted store.
class SecureSessionStore {
public:
    Task<std::optional<QString>> read() const;
    /// No token deletes the record.
    Task<> write(std::optional<QString> token) const;
};

} // namespace veltram
