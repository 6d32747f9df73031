#include "platform/desktop/gnome_module.h"

#include <QFileInfo>
#include <QLibrary>

namespace veltram::platform {

const GnomeModule* gnomeModule() {
    static const GnomeModule* const module = [] {
        // The program may ask before Qt knows where it lies, so the kernel says.
        QString path = QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath()
                       + "/data/gnome.so";
        if (!QFileInfo::exists(path))
            path = QStringLiteral(VELTRAM_GNOME_MODULE);
        QLibrary library(path);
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
