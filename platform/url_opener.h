#pragma once

#include "engine/runtime/task.h"

#include <QUrl>

namespace veltram::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// Hands the address to the user's program for its scheme, whatever that scheme is: callers
    /// decide which addresses are fit to open. False when nothing opened it, which is not the
    /// same as failing with a PlatformError.
    virtual Task<bool> open(QUrl url) = 0;
};

} // namespace veltram::platform
