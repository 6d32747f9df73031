#include "app/shell/shell_layout.h"

#include "routes/app_section.h"

namespace veltram {

bool isWideShell(int width) {
    return width >= 760;
}

ShellLayout shellLayoutFor(int width, const engine::TextScaler& scaler, bool focus) {
    if (focus)
        return ShellLayout::focus;
    if (isWideShell(width))
        return ShellLayout::sidebar;
    const qreal slot = qreal(width) / appSections.size();
    const bool largeText = slot < 48 || (scaler.scale(12) > 16 && slot < scaler.scale(72));
    return largeText ? ShellLayout::largeTextBar : ShellLayout::standardBar;
}

} // namespace veltram
