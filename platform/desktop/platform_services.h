#pragma once

#include "engine/channels/binary_messenger.h"

namespace veltram::platform {

/// Installs the application's secure store, share facility, URL opener, voice, full screen and
/// clipboard. All but the clipboard are the program's, reached through the application's end of
/// the messenger.
void installPlatformServices(engine::BinaryMessenger& messenger);

} // namespace veltram::platform
