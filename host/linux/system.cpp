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
