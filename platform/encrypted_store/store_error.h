#pragma once

#include "engine/runtime/errors.h"

namespace veltram::platform {

/// What can go wrong with the encrypted store; each has a code and a sentence of its own.
enum class StoreFault {
    damaged,
    damagedRecord,
    damagedKeyRecord,
    newerFormat,
    keyUnavailable,
    keyFileMissing,
    wrongKey,
    busy,
    diskFull,
    inaccessible,
};

PlatformError storeError(StoreFault fault);

} // namespace veltram::platform
