#include "host/system.h"
#include "host/utf8.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace veltram::host {

ComApartment::ComApartment() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

ComApartment::~ComApartment() {
    CoUninitialize();
}

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    const std::unique_ptr<wchar_t*[], decltype(&LocalFree)> items(
        CommandLineToArgvW(GetCommandLineW(), &count), LocalFree);
    std::vector<std::string> arguments;
    for (int index = 1; items && index < count; ++index)
        arguments.push_back(ToUtf8(items[index]));
    return arguments;
}

} // namespace veltram::host
