#pragma once

#include <optional>
#include <string>

namespace veltram::host {

/// A manually configured proxy. Both lists are UTF-8 with entries separated by ";".
struct ProxyConfiguration {
    /// Entries are "scheme=host:port", or "host:port" for every scheme.
    std::string proxyList;
    std::string bypassList;

    bool operator==(const ProxyConfiguration&) const = default;
};

/// The current user's proxy settings.
class ProxySource {
public:
    virtual ~ProxySource() = default;

    /// None when the settings cannot be read or name no proxy; automatic detection and
    /// configuration scripts do not count.
    virtual std::optional<ProxyConfiguration> configuration() const = 0;
    /// Empty when it cannot be read.
    virtual std::string computerName() const = 0;
};

} // namespace veltram::host
