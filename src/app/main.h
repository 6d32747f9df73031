#pragma once

#include "engine/runtime/task.h"

#include <QStringList>

namespace veltram {

/// Starts the application with the program's command-line arguments.
Task<> main(QStringList arguments);

} // namespace veltram
