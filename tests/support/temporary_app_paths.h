#pragma once

#include "platform/app_paths.h"
#include "platform/service.h"

#include <QTemporaryDir>

namespace veltram::test {

/// Points the application's folders into a temporary one for as long as it lives. As on a fresh
/// installation, they do not exist yet.
class TemporaryAppPaths {
public:
    TemporaryAppPaths() {
        if (!m_root.isValid())
            qFatal("No temporary folder: %s", qUtf8Printable(m_root.errorString()));
        m_paths->applicationSupport = m_root.filePath("support");
        m_paths->cache = m_root.filePath("cache");
        m_paths->localData = m_root.filePath("local");
    }

    const platform::AppPaths* operator->() const { return &*m_paths; }

private:
    QTemporaryDir m_root;
    platform::ScopedService<platform::AppPaths> m_paths;
};

} // namespace veltram::test
