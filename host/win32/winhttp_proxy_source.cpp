#include "host/system.h"
#include "host/utf8.h"

#include <windows.h>

#include <winhttp.h>

namespace veltram::host {
namespace {

using GlobalString = std::unique_ptr<wchar_t, decltype(&GlobalFree)>;

class WinHttpProxySource final : public ProxySource {
public:
    std::optional<ProxyConfiguration> configuration() const override {
        WINHTTP_CURRENT_USER_IE_PROXY_CONFIG settings = {};
        if (!WinHttpGetIEProxyConfigForCurrentUser(&settings))
            return std::nullopt;
        const GlobalString script(settings.lpszAutoConfigUrl, GlobalFree);
        const GlobalString proxyList(settings.lpszProxy, GlobalFree);
        const GlobalString bypassList(settings.lpszProxyBypass, GlobalFree);
        if (!proxyList)
            return std::nullopt;
        return ProxyConfiguration{ToUtf8(proxyList.get()), ToUtf8(bypassList.get())};
    }

    std::string computerName() const override {
        wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
        DWORD size = ARRAYSIZE(name);
        return GetComputerNameW(name, &size) ? ToUtf8(name) : "";
    }
};

} // namespace

std::unique_ptr<ProxySource> MakeSystemProxySource() {
    return std::make_unique<WinHttpProxySource>();
}

} // namespace veltram::host
