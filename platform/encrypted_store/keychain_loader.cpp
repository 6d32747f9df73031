#include "platform/encrypted_store/keychain.h"

#if defined(Q_OS_LINUX)
#include "platform/program_module.h"
#endif

namespace veltram::platform {

const Keychain* systemKeychain() {
#if defined(Q_OS_LINUX)
    // Its jobs and the system's libraries outlive any one call.
    static const Keychain* const keychain = [] {
        QString error;
        auto* entry = reinterpret_cast<KeychainEntry*>(
            moduleEntry(programModule("keychain.so", QStringLiteral(VELTRAM_KEYCHAIN_FILE)),
                        keychainEntryName, error));
        if (!entry)
            qWarning("The key chain cannot be reached: %s", qUtf8Printable(error));
        return entry ? entry() : nullptr;
    }();
    return keychain;
#else
    return &linkedKeychain();
#endif
}

} // namespace veltram::platform
