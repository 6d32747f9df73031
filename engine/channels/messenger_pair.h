#pragma once

#include "engine/channels/binary_messenger.h"

#include <memory>

namespace veltram::engine {

/// Two messengers, each delivering to the other's handlers. Either may be destroyed at any time,
/// and releases its handlers then.
struct MessengerPair {
    MessengerPair();

    std::unique_ptr<BinaryMessenger> host;
    std::unique_ptr<BinaryMessenger> app;
};

} // namespace veltram::engine
