#include "host/utf8.h"

#include <QString>

namespace veltram::host {

std::string ToUtf8(const char16_t* text) {
    constexpr qsizetype maxLength = 32'767;
    qsizetype length = 0;
    while (text && length < maxLength && text[length] != u'\0')
        ++length;
    const QStringView view(text, length);
    return view.isValidUtf16() ? view.toUtf8().toStdString() : std::string();
}

} // namespace veltram::host
