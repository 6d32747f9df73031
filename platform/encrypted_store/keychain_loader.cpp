#include "platform/encrypted_store/keychain.h"

#if defined(Q_OS_LINUX)
#include "platform/program_module.h"

#include <QLibrary>
#endif

namespace veltram::platform {

const Keychain* systemKeychain() {
#if defined(Q_OS_LINUX)
    static const Keychain* const keychain = [] {
        QLibrary library(programModule("keychain.so", QStringLiteral(VELTRAM_KEYCHAIN_FILE)));
        // Its jobs and the system's libraries outlive any one call.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        auto* entry = reinterpret_cast<KeychainEntry*>(library.resolve(keychainEntryName));
        if (!entry) {
            qWarning("The key chain cannot be reached: %s", qUtf8Printable(library.errorString()));
            return static_cast<const Keychain*>(nullptr);
        }
        return entry();
    }();
    return keychain;
#else
    return &linkedKeychain();
#endif
}

} // namespace veltram::platform
