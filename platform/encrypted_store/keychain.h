#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace veltram::platform {

/// The key chain of the user's account through QtKeychain. Each call reports once, on the thread
/// that made it, when the system's library has answered.
struct Keychain {
    /// The text under `key`; none when it cannot be read or is not there.
    void (*read)(const QString& key, std::function<void(std::optional<QString> text)> done);
    void (*write)(const QString& key, const QString& text, std::function<void(bool written)> done);
};

extern "C" {
using KeychainEntry = const Keychain*();
}
inline constexpr char keychainEntryName[] = "veltramKeychain";

/// On Linux QtKeychain lives in `data/keychain.so`, loaded with the first call, since the first
/// frame does without it; null, with a warning, when it cannot be loaded. Elsewhere it is linked.
const Keychain* systemKeychain();

/// The jobs themselves, in the binary that links QtKeychain.
const Keychain& linkedKeychain();

} // namespace veltram::platform
