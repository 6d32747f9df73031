#pragma once

#include "engine/runtime/task.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace veltram::platform {

/// The system's dialog that asks which file to open.
class OpenFile {
public:
    virtual ~OpenFile() = default;

    /// The path of the one file the user chose among those with one of the suffixes ("json"), or
    /// none when the user cancelled.
    virtual Task<std::optional<QString>> choose(QString title, QStringList suffixes) = 0;
};

} // namespace veltram::platform
