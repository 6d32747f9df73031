#include "engine/embedding/engine_project.h"

#include <QCoreApplication>
#include <QDir>

namespace veltram::engine {

EngineProject::EngineProject(const QString& folder) {
    const QDir data(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(folder));
    assetsPath = data.filePath("assets");
    icuDataPath = data.filePath("icudtl.dat");
    libraryPath = data.filePath("app.so");
}

} // namespace veltram::engine
