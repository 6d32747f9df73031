#pragma once

#include <QString>

#include <memory>

namespace veltram::platform {

/// The application's folders in the user's account, reached with `service<AppPaths>()`.
/// They may not exist yet: whoever writes there calls `createPrivateFolder` first.
struct AppPaths {
    /// What must not be lost: the encrypted store and the journals.
    QString applicationSupport;
    /// What can be fetched again.
    QString cache;

    static std::shared_ptr<AppPaths> createDefault();
};

} // namespace veltram::platform
