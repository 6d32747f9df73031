#include "host/system.h"

#include "host/utf8.h"

#include <QStringDecoder>

namespace veltram::host {

// A process inherits its terminal, there is no COM, and the window manager draws the frame at the
// desktop's scale and in its theme.
void PrepareConsole() {}
ComApartment::ComApartment() = default;
ComApartment::~ComApartment() = default;
void EnableFrameScaling(const void*) {}
void ApplyWindowTheme(std::uintptr_t) {}
// The application follows GNOME's text size through GSettings, which the program does not read.
std::optional<double> SystemTextFactor() {
    return std::nullopt;
}
bool AnnouncesSettingChange(const void*) {
    return false;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decode(QByteArrayView(argv[index]));
        arguments.push_back(decode.hasError() ? "" : ToUtf8(text.toStdU16String().c_str()));
    }
    return arguments;
}

} // namespace veltram::host
