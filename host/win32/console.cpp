#include "host/system.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace veltram::host {
namespace {

void reopenOnConsole(std::FILE* stream) {
    std::FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), _fileno(stream));
}

/// The application library and Qt write through the same C runtime, so they follow at once.
void OpenDebugConsole() {
    if (!AllocConsole())
        return;
    reopenOnConsole(stdout);
    reopenOnConsole(stderr);
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
}

} // namespace

void PrepareConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();
}

} // namespace veltram::host
