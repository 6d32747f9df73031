#pragma once

#include <QString>

#include <memory>

namespace veltram::platform {

// Users' data lies under these names, so they never change. They are not taken from
// QCoreApplication, whose names depend on who set them and on the name of the executable.
inline constexpr QStringView organisationName = u"Veltram";
inline constexpr QStringView applicationName = u"veltram_app";

/// The application's folders in the user's account, reached with `service<AppPaths>()`.
/// They may not exist yet: whoever writes there calls `createPrivateFolder` first.
struct AppPaths {
    /// What must not be lost: the encrypted store and the journals.
    QString applicationSupport;
    /// What can be fetched again.
    QString cache;
    /// The organisation's folder of this machine's own data, never roamed: on Windows under
    /// %LOCALAPPDATA%. What is here is neither encrypted nor synced.
    QString localData;

    static std::shared_ptr<AppPaths> createDefault();
};

} // namespace veltram::platform
