#pragma once

#include <QString>

namespace veltram::platform {

/// The library `name` in the program's "data" folder, found before Qt knows where the program
/// lies; `buildPath`, the build's own, where the program has none there (the tests, whose
/// programs lie elsewhere).
QString programModule(const QString& name, const QString& buildPath);

/// The function `entry` of the library at `path`, which then stays loaded for the rest of the
/// process, since what its entry hands out outlives any one call; null, with `error` telling why,
/// when the library or its entry cannot be loaded.
QFunctionPointer moduleEntry(const QString& path, const char* entry, QString& error);

} // namespace veltram::platform
