#include "host/system.h"
#include "platform/desktop/gnome_files.h"
#include "platform/desktop/gnome_module.h"

#include <climits>
#include <unistd.h>

namespace veltram::host {
namespace {

/// GNOME's manual proxy. GIO, which reads it, takes some 2 ms to load, and the environment must be
/// written before the application starts: it is loaded only where dconf's files do not already
/// show that the mode is not "manual".
class GnomeProxySource final : public ProxySource {
public:
    std::optional<ProxyConfiguration> configuration() const override {
        if (platform::gnomeManualProxyFromFiles() == false)
            return std::nullopt;
        const platform::GnomeModule* module = platform::gnomeModule();
        const auto proxy = module ? module->manualProxy() : std::nullopt;
        if (!proxy)
            return std::nullopt;
        return ProxyConfiguration{.proxyList = proxy->proxyList, .bypassList = proxy->bypassList};
    }

    std::string computerName() const override {
        char name[HOST_NAME_MAX + 1] = {};
        return gethostname(name, sizeof name) == 0 ? name : "";
    }
};

} // namespace

std::unique_ptr<ProxySource> MakeSystemProxySource() {
    return std::make_unique<GnomeProxySource>();
}

} // namespace veltram::host
