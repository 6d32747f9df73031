#include "backend/service_origin.h"

namespace veltram {

QString serviceOrigin() {
    return QStringLiteral(VELTRAM_SERVICE_ORIGIN);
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
    return contentKey(encodeJson(Json::array({serviceOrigin(), accountId})));
}

} // namespace veltram
