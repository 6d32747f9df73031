#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace veltram {

/// The object storage where the service keeps private files, and which it redirects to with a
/// signed address.
struct ObjectStorage {
    QString host = QStringLiteral("storage.veltram.app");
    int port = 443;
    QString bucket = QStringLiteral("veltram-media");
};

/// The signed storage address that `location` names, when it is one for a file of that kind
/// ("cover" or "release") whose name is `expectedName`; none otherwise.
std::optional<QUrl> signedStorageRedirect(const std::optional<QString>& location,
                                          const QString& kind, const QString& expectedName,
                                          const ObjectStorage& storage = {});

} // namespace veltram
