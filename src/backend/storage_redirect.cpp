/*
 * Accepts a redirect target if its scheme, host, port, path and signature parameter all have the
 * expected form, and returns nothing otherwise.
 */
#include "backend/storage_redirect.h"

#include "engine/runtime/text_checks.h"

#include <QUrlQuery>

namespace veltram {

std::optional<QUrl> signedStorageRedirect(const std::optional<QString>& location,
                                          const QString& kind, const QString& expectedName,
                                          const ObjectStorage& storage) {
    if (!location || (kind != "cover" && kind != "release"))
        return std::nullopt;
    const QUrl url(*location, QUrl::StrictMode);
    // A missing port counts as 443.
    if (!url.isValid() || url.scheme() != "https" || url.host() != storage.host
        || url.port(443) != storage.port || !url.userInfo().isEmpty() || url.hasFragment())
        return std::nullopt;

    static const engine::WholeTextPattern digest("[a-f0-9]{64}");
    static const engine::WholeTextPattern signature("[a-fA-F0-9]{64}");
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith('/'))
        return std::nullopt;
    const QStringList segments = path.mid(1).split('/');
    // With the default storage, "/veltram-media/cover/", 64 lowercase hex digits and "/3f-a0.png"
    // split into four segments and pass for "3f-a0.png". An empty expected name is refused, as it
    // would otherwise match a path that ends in a slash.
    if (segments.size() != 4 || segments[0] != storage.bucket || segments[1] != kind
        || !digest.matches(segments[2]) || segments[3] != expectedName || expectedName.isEmpty())
        return std::nullopt;
    const QUrlQuery query(url);
    if (!signature.matches(query.queryItemValue("X-Amz-Signature", QUrl::FullyEncoded)))
        return std::nullopt;
    return url;
}

} // namespace veltram
