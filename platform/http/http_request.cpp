/*
 * Accepts characters from space to tilde, so an empty value passes too.
 */
#include "platform/http/http_request.h"

#include <algorithm>

namespace veltram::platform {

bool isValidHeaderValue(const QString& value) {
    return std::ranges::all_of(value, [](QChar c) { return c >= u' ' && c <= u'~'; });
}

} // namespace veltram::platform
