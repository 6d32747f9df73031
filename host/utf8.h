#pragma once

#include <string>

namespace veltram::host {

/// Converts NUL-terminated UTF-16, at most the 32,767 units that a command line can hold.
/// Empty for a null pointer and for text with an unpaired surrogate.
std::string ToUtf8(const char16_t* text);

#ifdef _WIN32
inline std::string ToUtf8(const wchar_t* text) {
    return ToUtf8(reinterpret_cast<const char16_t*>(text));
}
#endif

} // namespace veltram::host
