#pragma once

#include "engine/runtime/task.h"

#include <QByteArray>
#include <QString>

namespace veltram::platform {

/// The system's dialog that asks where to save a file, and the saving.
class SaveFile {
public:
    virtual ~SaveFile() = default;

    /// False when the user cancelled; fails with a PlatformError when the file cannot be written.
    virtual Task<bool> save(QByteArray content, QString title, QString suggestedName) = 0;
};

} // namespace veltram::platform
