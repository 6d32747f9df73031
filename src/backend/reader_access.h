#pragma once

#include "backend/app_backend.h"

namespace veltram {

/// "material/" and the id as one path segment. An id that cannot stand as one fails with an
/// ApiException before anything is sent.
QString materialPath(const QString& id);

/// A material that only signed-in readers may open.
Task<Json> readProtectedMaterial(AppBackend& backend, QString id);

} // namespace veltram
