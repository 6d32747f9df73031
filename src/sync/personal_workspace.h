#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

namespace veltram {

/// Decides whose journals this device shows, and so sets the active record scope. No account
/// claims the journals: they are always the device's own, under their plain names.
class PersonalWorkspace : public engine::ChangeNotifier {
public:
    /// Settles the scope before anything reads a scoped record. Never fails.
    Task<> prepare();

    /// The workspace's own records could not be read.
    virtual bool locked() const { return false; }
    /// The profile that has yet to choose between claiming the journals and starting separately.
    virtual std::optional<QString> pending() const { return std::nullopt; }
};

} // namespace veltram
