#include "backend/service_origin.h"

namespace veltram {

QString serviceOrigin() {
    return QStringLiteral(VELTRAM_SERVICE_ORIGIN);
}

} // namespace veltram
