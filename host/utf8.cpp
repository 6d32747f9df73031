#include "host/utf8.h"

namespace veltram::host {

// Without Qt, so that the Windows code that calls it builds on its own.
std::string ToUtf8(const char16_t* text) {
    constexpr std::size_t maxLength = 32'767;
    std::size_t length = 0;
    while (text && length < maxLength && text[length] != u'\0')
        ++length;

    std::string result;
    result.reserve(length * 3);
    for (std::size_t index = 0; index < length; ++index) {
        char32_t code = text[index];
        if (code >= 0xDC00 && code <= 0xDFFF)
            return {};
        if (code >= 0xD800 && code <= 0xDBFF) {
            const char32_t low = index + 1 < length ? text[index + 1] : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return {};
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++index;
        }
        if (code < 0x80) {
            result += char(code);
        } else if (code < 0x800) {
            result += char(0xC0 | code >> 6);
            result += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            result += char(0xE0 | code >> 12);
            result += char(0x80 | (code >> 6 & 0x3F));
            result += char(0x80 | (code & 0x3F));
        } else {
            result += char(0xF0 | code >> 18);
            result += char(0x80 | (code >> 12 & 0x3F));
            result += char(0x80 | (code >> 6 & 0x3F));
            result += char(0x80 | (code & 0x3F));
        }
    }
    return result;
}

} // namespace veltram::host
