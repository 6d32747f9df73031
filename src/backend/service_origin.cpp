#include "backend/service_origin.h"

namespace veltram {

QString serviceOrigin() {
    return QStringLiteral(VELTRAM_SERVICE_ORIGIN);
}

} // namespace veltram

#include "data/identifiers.h"
#include "data/json.h"

namespace veltram {

QString readerHash(const QString& accountId) {
    return contentKey(encodeJson(Json::array({serviceOrigin(), accountId})));
}

} // namespace veltram
