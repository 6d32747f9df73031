#include "platform/desktop/gnome_module.h"

#include "platform/program_module.h"

namespace veltram::platform {

const GnomeModule* gnomeModule() {
    // GLib's types and the settings' signal handlers stay for the rest of the process.
    static const GnomeModule* const module = [] {
        QString error;
        auto* entry = reinterpret_cast<GnomeModuleEntry*>(
            moduleEntry(programModule("gnome.so", QStringLiteral(VELTRAM_GNOME_MODULE)),
                        gnomeModuleEntryName, error));
        if (!entry)
            qWarning("GNOME's settings cannot be read: %s", qUtf8Printable(error));
        return entry ? entry() : nullptr;
    }();
    return module;
}

} // namespace veltram::platform
