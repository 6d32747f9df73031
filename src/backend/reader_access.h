#pragma once

#include "backend/app_backend.h"

namespace veltram {

/// A material that only signed-in readers may open.
Task<Json> readProtectedMaterial(AppBackend& backend, const QString& id);

} // namespace veltram
