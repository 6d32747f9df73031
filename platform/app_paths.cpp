#include "platform/app_paths.h"

#include <QStandardPaths>

namespace veltram::platform {
namespace {

QString folderIn(QStandardPaths::StandardLocation location) {
    return QStringLiteral("%1/%2/%3")
        .arg(QStandardPaths::writableLocation(location), organisationName, applicationName);
}

} // namespace

std::shared_ptr<AppPaths> AppPaths::createDefault() {
    return std::make_shared<AppPaths>(AppPaths{
        .applicationSupport = folderIn(QStandardPaths::GenericDataLocation),
        .cache = folderIn(QStandardPaths::GenericCacheLocation),
        .localData = QStringLiteral("%1/%2").arg(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            organisationName),
    });
}

} // namespace veltram::platform
