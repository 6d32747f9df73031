#pragma once

#include <QString>

namespace veltram {

/// The service's origin: scheme and host, without a closing slash. Fixed by the build and never
/// read from the environment: the session token is sent there, and it is part of storage keys.
QString serviceOrigin();

} // namespace veltram

namespace veltram {

/// The profile hash of an account: the content key of [service origin, account id]. It names the
/// account's reading records, which personal sync finds under the same value.
QString readerHash(const QString& accountId);

} // namespace veltram
