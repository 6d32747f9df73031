// The Windows half of the program with checks in place of its Qt half. It runs under Wine, on
// the machines that build everything else; Debian has neither GoogleTest nor Qt for Windows.

#include "host/system.h"
#include "host/utf8.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace veltram::host;

// Counted by check and turned into the exit code by main.
int failures = 0;

// Goes on after a failure, so one run reports all of them; a test that cannot continue returns by
// itself.
void check(bool passed, const char* what, int line) {
    if (!passed) {
        std::printf("FAILED at line %d: %s\n", line, what);
        ++failures;
    }
}

// A macro, so that the text of the condition and the line are those of the caller.
#define CHECK(condition) check((condition), #condition, __LINE__)

void convertsTextLikeTheOtherSystems() {
    CHECK(ToUtf8(L"жим лёжа 🏋") == "жим лёжа 🏋");
    const wchar_t unpaired[] = {L'a', 0xD83C, 0};
    CHECK(ToUtf8(unpaired).empty());
    CHECK(ToUtf8(static_cast<const wchar_t*>(nullptr)).empty());
}

/// What the child process compares its own arguments with.
const std::vector<std::string> childArguments = {"--arguments", "жим лёжа", "plain", ""};

// Starts this same program with the arguments of childArguments. The child's main compares what it
// was given and answers with its exit code, 0 for a match.
void splitsTheCommandLineOfTheProcess() {
    wchar_t program[MAX_PATH] = {};
    CHECK(GetModuleFileNameW(nullptr, program, MAX_PATH) > 0);
    std::wstring line = L"\"" + std::wstring(program) + L"\" --arguments \"жим лёжа\" plain ";
    line += wchar_t(0xD800); // an unpaired surrogate becomes an empty argument
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    const bool started = CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &process);
    CHECK(started);
    if (!started)
        return;
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starts as a failure, so that the check does not pass if the exit code cannot be read.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CHECK(code == 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::string versionValue(const wchar_t* name) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::vector<char> record(GetFileVersionInfoSizeW(program, nullptr));
    if (record.empty() || !GetFileVersionInfoW(program, 0, DWORD(record.size()), record.data()))
        return {};
    // The path names one block of language and code page. A value kept under another block is not
    // found and gives an empty string.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\041904b0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length))
        return {};
    // The value points into record, so it is copied into a string before record is destroyed.
    return ToUtf8(static_cast<const wchar_t*>(value));
}

void carriesTheProgramsResources() {
    CHECK(versionValue(L"ProductName") == "Велтрам");
    CHECK(versionValue(L"FileVersion") == VELTRAM_VERSION);
    const HRSRC icons = FindResourceA(nullptr, MAKEINTRESOURCEA(101), RT_GROUP_ICON);
    CHECK(icons != nullptr);
    // The group: a header of 6 bytes and an entry of 14 for each image.
    CHECK(icons && SizeofResource(nullptr, icons) == 6 + 14 * 7);
    CHECK(FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_MANIFEST) != nullptr);
}

RECT windowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Comparing bytes is enough because RECT is four LONGs without padding.
bool operator==(const RECT& a, const RECT& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void coversTheMonitorAndComesBack() {
    const HWND window = CreateWindowExW(0, L"STATIC", L"Велтрам", WS_OVERLAPPEDWINDOW, 100, 80, 640,
                                        480, nullptr, nullptr, nullptr, nullptr);
    CHECK(window != nullptr);
    if (!window)
        return;
    ShowWindow(window, SW_SHOWNORMAL);
    // Taken after the window is shown, so that the style includes WS_VISIBLE and can be compared
    // whole after Restore.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const RECT normal = windowRect(window);

    MONITORINFO monitor = {};
    // GetMonitorInfoW fails unless the size is filled in.
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const std::unique_ptr<WindowFrame> frame =
        MakeWindowFrame(reinterpret_cast<std::uintptr_t>(window));
    // Save comes first: it records the style and place to which Restore returns after CoverMonitor
    // has changed both.
    CHECK(frame->Save());
    CHECK(frame->CoverMonitor());
    CHECK((GetWindowLongPtrW(window, GWL_STYLE) & WS_OVERLAPPEDWINDOW) == 0);
    CHECK((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0);
    CHECK(windowRect(window) == monitor.rcMonitor);

    CHECK(frame->Restore());
    CHECK(GetWindowLongPtrW(window, GWL_STYLE) == style);
    CHECK(windowRect(window) == normal);

    // The same frame is used again: Save replaces the earlier record, so Restore has to bring back
    // the maximized window and not the normal one.
    ShowWindow(window, SW_MAXIMIZE);
    CHECK(frame->Save());
    CHECK(frame->CoverMonitor());
    CHECK(frame->Restore());
    CHECK(IsZoomed(window));
    DestroyWindow(window);

    // A window that is gone is neither placed nor restored.
    CHECK(!frame->Restore());
    CHECK(!frame->Save());
}

/// The user's "Make text bigger" as the settings page writes it, or none to leave it unset.
void setTextSize(const DWORD* percent) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return;
    if (percent)
        RegSetValueExW(key, L"TextScaleFactor", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(percent), sizeof *percent);
    else
        RegDeleteValueW(key, L"TextScaleFactor");
    RegCloseKey(key);
}

void readsTheSystemsTextSize() {
    // The user's own setting is read before the cases overwrite it and is written back after them;
    // if there was none, the value is deleted again.
    DWORD before = 0;
    DWORD size = sizeof before;
    const bool wasSet = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Accessibility",
                                     L"TextScaleFactor", RRF_RT_REG_DWORD, nullptr, &before, &size)
                        == ERROR_SUCCESS;
    // 100 to 225 percent are divided by 100, so 150 gives 1.5. Values outside are not clamped but
    // ignored: 226 gives 1.0, not 2.25.
    const struct {
        DWORD percent;
        double factor;
    } sizes[] = {{150, 1.5}, {100, 1.0}, {225, 2.25}, {226, 1.0}, {99, 1.0}, {0, 1.0}};
    for (const auto& [percent, factor] : sizes) {
        setTextSize(&percent);
        CHECK(SystemTextFactor() == factor);
    }
    setTextSize(nullptr);
    CHECK(SystemTextFactor() == 1.0);
    setTextSize(wasSet ? &before : nullptr);

    // Windows tells its windows of a new size with the message of every changed setting.
    MSG message = {};
    message.message = WM_SETTINGCHANGE;
    CHECK(AnnouncesSettingChange(&message));
    message.message = WM_PAINT;
    CHECK(!AnnouncesSettingChange(&message));
}

} // namespace

int main() {
    // Called with no arguments of main, so the list must come from the process's own command line.
    // It leaves out the program's name, as its front is compared with "--arguments".
    const std::vector<std::string> arguments = CommandLineArguments(0, nullptr);
    // The child leaves here, before the tests, and so never starts a child of its own.
    if (!arguments.empty() && arguments.front() == childArguments.front())
        return arguments == childArguments ? 0 : 1;
    const ComApartment apartment;
    convertsTextLikeTheOtherSystems();
    splitsTheCommandLineOfTheProcess();
    carriesTheProgramsResources();
    coversTheMonitorAndComesBack();
    readsTheSystemsTextSize();
    // The second format has no place for the number; printf ignores an argument left over.
    std::printf(failures ? "%d checks failed\n" : "All checks passed\n", failures);
    return failures ? 1 : 0;
}
