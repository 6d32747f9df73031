#include "backend/reader_access.h"

namespace veltram {

Task<Json> readProtectedMaterial(AppBackend& backend, const QString& id) {
    return backend.readerRequest(HttpMethod::get, "material/" + QUrl::toPercentEncoding(id));
}

} // namespace veltram
