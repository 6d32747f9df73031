#include "platform/program_module.h"

#include <QFileInfo>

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

} // namespace veltram::platform
