/*
 * Hands out values compiled in through build macros, and derives from the service origin the hash
 * that names a reader's records.
 */
#include "backend/service_origin.h"

#include "platform/http/http_client.h"

namespace veltram {

QString serviceOrigin() {
    return QStringLiteral(VELTRAM_SERVICE_ORIGIN);
}

bool trustBuildCertificate() {
    const QString path = QStringLiteral(VELTRAM_EXTRA_CA_CERTIFICATE);
    if (path.isEmpty())
        return true;
    return platform::trustCertificates(path);
}

QString newsChannel() {
    return QStringLiteral(VELTRAM_NEWS_CHANNEL);
}

QStringList newsChannelPosts() {
    return QString(VELTRAM_NEWS_CHANNEL_POSTS).split(' ', Qt::SkipEmptyParts);
}

} // namespace veltram

#include "data/identifiers.h"
#include "data/json.h"

namespace veltram {

QString readerHash(const QString& accountId) {
    // The origin is part of the hashed array, so changing it or the element order yields other
    // hashes.
    return contentKey(encodeJson(Json::array({serviceOrigin(), accountId})));
}

} // namespace veltram
