#include "platform/app_paths.h"

#include <QStandardPaths>

namespace veltram::platform {
namespace {

// Users' data lies under these names, so they never change. They are not taken from
// QCoreApplication, whose names depend on who set them and on the name of the executable.
constexpr QStringView organisationName = u"Veltram";
constexpr QStringView applicationName = u"veltram_app";

QString folderIn(QStandardPaths::StandardLocation location) {
    return QStringLiteral("%1/%2/%3")
        .arg(QStandardPaths::writableLocation(location), organisationName, applicationName);
}

} // namespace

std::shared_ptr<AppPaths> AppPaths::createDefault() {
    return std::make_shared<AppPaths>(AppPaths{
        .applicationSupport = folderIn(QStandardPaths::GenericDataLocation),
        .cache = folderIn(QStandardPaths::GenericCacheLocation),
    });
}

} // namespace veltram::platform
