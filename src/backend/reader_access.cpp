/*
 * Builds the path of a material from its id and reads it through the backend's reader request; a
 * bad id throws first.
 */
#include "backend/reader_access.h"

namespace veltram {

QString materialPath(const QString& id) {
    const std::optional<QString> segment = pathSegment(id);
    if (!segment)
        throw ApiException("Не удалось открыть материал: его адрес неверен");
    return "material/" + *segment;
}

Task<Json> readProtectedMaterial(AppBackend& backend, QString id) {
    co_return co_await backend.readerRequest(HttpMethod::get, materialPath(id));
}

} // namespace veltram
