#pragma once

#include "data/json.h"
#include "engine/runtime/task.h"

#include <QStringList>
#include <QUrl>

namespace veltram {

/// The newest release of the application that the service publishes for a platform.
class AppRelease {
public:
    /// Fails with the FormatError "Некорректные данные обновления" when any member breaks its
    /// rule; `platform` is the one asked for.
    static AppRelease fromJson(const Json& json,
                               const QString& platform = QStringLiteral("windows"));

    const QString& id() const { return m_id; }
    const QString& platform() const { return m_platform; }
    const QString& version() const { return m_version; }
    qint64 buildNumber() const { return m_buildNumber; }
    qint64 size() const { return m_size; }
    const QString& notes() const { return m_notes; }
    const QString& sha256() const { return m_sha256; }
    /// The file is an installer; otherwise a ZIP of the application folder.
    bool isMsi() const { return m_isMsi; }

    /// The notes cut into short items, one sentence or listed phrase each.
    QStringList noteItems() const;
    /// Where the release file is downloaded from, on the service `origin`.
    QUrl downloadUri(const QUrl& origin) const;

private:
    AppRelease() = default;

    QString m_id;
    QString m_platform;
    QString m_version;
    qint64 m_buildNumber = 0;
    qint64 m_size = 0;
    QString m_notes;
    QString m_sha256;
    bool m_isMsi = false;
};

/// The version of the running application.
struct InstalledVersion {
    QString version;
    qint64 buildNumber = 0;
};

/// The version of this build, from its version text "1.1.6+39". Fails with a FormatError when the
/// build number is not a decimal integer.
InstalledVersion installedVersion(const QString& versionText);
/// The version this program was built as.
InstalledVersion buildVersion();

/// Whether `origin` may carry the release check: https, a host, no user, query or fragment.
bool isReleaseOrigin(const QUrl& origin);

/// Asks `address` for the release, on a connection of its own without the session. The answer
/// is an object with the key "release"; fails with an ApiException or an HttpError.
Task<Json> fetchUpdate(QUrl address);

} // namespace veltram
