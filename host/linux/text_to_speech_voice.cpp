#include "host/system.h"

#include <QCoreApplication>
#include <QLibrary>

namespace veltram::host {

std::unique_ptr<Voice> OpenRussianVoice() {
    // Stays loaded: the speech service's client keeps threads of its own.
    QLibrary library(QCoreApplication::applicationDirPath() + "/data/speech.so");
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto open = reinterpret_cast<Voice* (*)()>(library.resolve("veltramOpenRussianVoice"));
    if (!open) {
        qWarning("Cannot load the speech module: %s", qUtf8Printable(library.errorString()));
        return nullptr;
    }
    return std::unique_ptr<Voice>(open());
}

} // namespace veltram::host
