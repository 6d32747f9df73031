#include "host/system.h"

#include <windows.h>

namespace veltram::host {
namespace {

class Win32WindowFrame final : public WindowFrame {
public:
    explicit Win32WindowFrame(HWND window) : m_window(window) {}

    bool Save() override {
        m_placement = {};
        m_placement.length = sizeof m_placement;
        if (!GetWindowPlacement(m_window, &m_placement))
            return false;
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &monitor))
            return false;
        m_monitor = monitor.rcMonitor;
        m_style = GetWindowLongPtrW(m_window, GWL_STYLE);
        return true;
    }

    bool CoverMonitor() override {
        SetWindowLongPtrW(m_window, GWL_STYLE, m_style & ~LONG_PTR(WS_OVERLAPPEDWINDOW));
        return SetWindowPos(m_window, HWND_TOP, m_monitor.left, m_monitor.top,
                            m_monitor.right - m_monitor.left, m_monitor.bottom - m_monitor.top,
                            SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }

    bool Restore() override {
        // Zero is also what the function gives back for a style that was zero.
        SetLastError(ERROR_SUCCESS);
        const bool styled =
            SetWindowLongPtrW(m_window, GWL_STYLE, m_style) != 0 || GetLastError() == ERROR_SUCCESS;
        const bool placed = SetWindowPlacement(m_window, &m_placement);
        const bool framed = SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
                                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER
                                             | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return styled && placed && framed;
    }

private:
    HWND m_window;
    LONG_PTR m_style = 0;
    WINDOWPLACEMENT m_placement = {};
    RECT m_monitor = {};
};

} // namespace

std::unique_ptr<WindowFrame> MakeWindowFrame(std::uintptr_t window) {
    return std::make_unique<Win32WindowFrame>(reinterpret_cast<HWND>(window));
}

} // namespace veltram::host
