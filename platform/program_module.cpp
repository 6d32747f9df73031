#include "platform/program_module.h"

#include <QFileInfo>
#include <QLibrary>

namespace veltram::platform {

QString programModule(const QString& name, const QString& buildPath) {
#if defined(Q_OS_LINUX)
    const QString path =
        QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath() + "/data/" + name;
    if (QFileInfo::exists(path))
        return path;
#endif
    return buildPath;
}

QFunctionPointer moduleEntry(const QString& path, const char* entry, QString& error) {
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QFunctionPointer function = library.resolve(entry);
    if (!function)
        error = library.errorString();
    return function;
}

} // namespace veltram::platform
