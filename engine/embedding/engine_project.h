#pragma once

#include <QString>

#include <string>
#include <vector>

namespace veltram::engine {

/// Where the application's files lie and what it is started with.
struct EngineProject {
    /// A relative `folder` lies beside the executable. It is never looked for in the working
    /// directory, where anybody may have left a library of the same name.
    explicit EngineProject(const QString& folder);

    QString assetsPath;
    QString icuDataPath;
    QString libraryPath;
    /// UTF-8.
    std::vector<std::string> entryArguments;
};

} // namespace veltram::engine
