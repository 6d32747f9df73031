#pragma once

#include "engine/ui/text_scaler.h"

namespace veltram {

/// Which navigation surrounds the sections.
enum class ShellLayout {
    /// A wide window: the sidebar alone.
    sidebar,
    /// A narrow window: the app bar and a bottom bar with all six sections.
    standardBar,
    /// The same where six slots would be too small: the bottom bar names the current section.
    largeTextBar,
    /// The workout editor's focus mode: nothing.
    focus,
};

bool isWideShell(int width);
ShellLayout shellLayoutFor(int width, const engine::TextScaler& scaler, bool focus);

} // namespace veltram
