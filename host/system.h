#pragma once

// What the program needs of the operating system beyond Qt; host/linux and host/win32 each
// implement all of it. Nothing here names a Qt type.

#include "host/proxy_source.h"
#include "host/voice.h"
#include "host/window_frame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltram::host {

/// Joins the console that the program was started from; under a debugger, opens one instead.
void PrepareConsole();

/// The thread's single-threaded COM apartment, where there is such a thing.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

/// The arguments after the program's name in UTF-8; an empty string stands for one that is not
/// valid text. Windows splits its own, wide, command line and does not look at `argv`.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

std::unique_ptr<ProxySource> MakeSystemProxySource();

/// Sees every native message sent while the main window is made, and lets its frame and title
/// bar scale with the monitor.
void EnableFrameScaling(const void* nativeMessage);

/// Makes the title bar of the native window dark while the system's theme is.
void ApplyWindowTheme(std::uintptr_t window);

/// The frame of a native window, for full screen.
std::unique_ptr<WindowFrame> MakeWindowFrame(std::uintptr_t window);

/// The text size that the user chose for the whole system, as the factor by which it enlarges
/// text: on Windows "Make text bigger", 100 to 225 %, and 1 where it was never set or is not
/// such a size. None where the program leaves it to the application, which on Linux reads
/// GNOME's setting itself.
std::optional<double> SystemTextFactor();

/// Whether a native message tells the program's windows that a setting of the system changed,
/// after which `SystemTextFactor` may give another answer.
bool AnnouncesSettingChange(const void* nativeMessage);

/// The first installed voice that speaks Russian; null when there is none or it cannot be
/// opened.
std::unique_ptr<Voice> OpenRussianVoice();

} // namespace veltram::host
