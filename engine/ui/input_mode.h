#pragma once

#include "engine/runtime/notifier.h"

namespace veltram::engine {

/// Whether the user's last input came from the keyboard; only then do controls show their focus.
/// Qt's focus reasons cannot tell: hiding a focused widget also moves the focus "by Tab".
/// Watching begins with the first call.
const ValueNotifier<bool>& keyboardInUse();

} // namespace veltram::engine
