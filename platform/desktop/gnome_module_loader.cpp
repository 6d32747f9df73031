#include "platform/desktop/gnome_module.h"

#include "platform/program_module.h"

#include <QLibrary>

namespace veltram::platform {

const GnomeModule* gnomeModule() {
    static const GnomeModule* const module = [] {
        QLibrary library(programModule("gnome.so", QStringLiteral(VELTRAM_GNOME_MODULE)));
        // GLib's types and the settings' signal handlers stay for the rest of the process.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        auto* entry = reinterpret_cast<GnomeModuleEntry*>(library.resolve(gnomeModuleEntryName));
        if (!entry) {
            qWarning("GNOME's settings cannot be read: %s", qUtf8Printable(library.errorString()));
            return static_cast<const GnomeModule*>(nullptr);
        }
        return entry();
    }();
    return module;
}

} // namespace veltram::platform
