#pragma once

#include <QString>

namespace veltram {

/// The service's origin: scheme and host, without a closing slash. Fixed by the build and never
/// read from the environment: the session token is sent there, and it is part of storage keys.
QString serviceOrigin();

} // namespace veltram
