#pragma once

#include <QString>

namespace veltram::platform {

/// The library `name` in the program's "data" folder, found before Qt knows where the program
/// lies; `buildPath`, the build's own, where the program has none there (the tests, whose
/// programs lie elsewhere).
QString programModule(const QString& name, const QString& buildPath);

} // namespace veltram::platform
