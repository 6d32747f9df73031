#include "platform/service.h"

namespace veltram::platform::detail {

void failMissingService(const std::type_info& type) {
    qFatal("No implementation of %s is installed", type.name());
}

} // namespace veltram::platform::detail
