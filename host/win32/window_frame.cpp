#include "host/system.h"

#include <windows.h>

#include <dwmapi.h>

namespace veltram::host {

void EnableFrameScaling(const void* nativeMessage) {
    const auto& message = *static_cast<const MSG*>(nativeMessage);
    if (message.message != WM_NCCREATE)
        return;
    // The first releases of Windows 10 do not have the function.
    const HMODULE library = LoadLibraryW(L"User32.dll");
    if (!library)
        return;
    if (auto* enable =
            reinterpret_cast<void*>(GetProcAddress(library, "EnableNonClientDpiScaling")))
        reinterpret_cast<BOOL(WINAPI*)(HWND)>(enable)(message.hwnd);
    FreeLibrary(library);
}

void ApplyWindowTheme(std::uintptr_t window) {
    constexpr DWORD immersiveDarkMode = 20; // older SDKs have no name for the attribute
    DWORD lightTheme = 0;
    DWORD size = sizeof lightTheme;
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
    if (status != ERROR_SUCCESS)
        return;
    const BOOL dark = lightTheme == 0;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window), immersiveDarkMode, &dark, sizeof dark);
}

} // namespace veltram::host
