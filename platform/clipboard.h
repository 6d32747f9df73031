#pragma once

#include "engine/runtime/task.h"

#include <QString>

namespace veltram::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Copies plain text; fails with a PlatformError when the system does not take it.
    virtual Task<> setText(QString text) = 0;
};

} // namespace veltram::platform
