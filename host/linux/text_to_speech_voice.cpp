#include "host/system.h"
#include "platform/program_module.h"

#include <QCoreApplication>

namespace veltram::host {

std::unique_ptr<Voice> OpenRussianVoice() {
    // Stays loaded: the speech service's client keeps threads of its own.
    QString error;
    const auto open = reinterpret_cast<Voice* (*)()>(
        platform::moduleEntry(QCoreApplication::applicationDirPath() + "/data/speech.so",
                              "veltramOpenRussianVoice", error));
    if (!open) {
        qWarning("Cannot load the speech module: %s", qUtf8Printable(error));
        return nullptr;
    }
    return std::unique_ptr<Voice>(open());
}

} // namespace veltram::host
