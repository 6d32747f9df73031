#include "host/system.h"

#include <windows.h>

namespace veltram::host {

std::optional<double> SystemTextFactor() {
    // Settings, Accessibility, Text size: a percentage that Windows offers from 100 to 225.
    constexpr DWORD smallest = 100;
    constexpr DWORD largest = 225;
    DWORD percent = 0;
    DWORD size = sizeof percent;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility", L"TextScaleFactor",
                     RRF_RT_REG_DWORD, nullptr, &percent, &size);
    if (status != ERROR_SUCCESS || percent < smallest || percent > largest)
        return 1.0;
    return percent / 100.0;
}

bool AnnouncesSettingChange(const void* nativeMessage) {
    const auto& message = *static_cast<const MSG*>(nativeMessage);
    return message.message == WM_SETTINGCHANGE;
}

} // namespace veltram::host
