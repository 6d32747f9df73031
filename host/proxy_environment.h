#pragma once

#include "host/proxy_source.h"

#include <string_view>

namespace veltram::host {

/// The environment variables of the process.
class Environment {
public:
    virtual ~Environment() = default;

    virtual bool contains(const char* name) const;
    virtual bool set(const char* name, const std::string& value);
};

/// Copies the user's manual proxy into `http_proxy`, `https_proxy` and `no_proxy`, which the
/// application's HTTP client honours. A variable that exists in lower or upper case is kept.
/// Call it before the process has a second thread.
void ApplySystemProxy();
void ApplySystemProxy(const ProxySource& source, Environment& environment);

/// The value of the first entry that is bare or keyed with exactly `scheme`; empty without one.
std::string_view ProxyForScheme(std::string_view proxyList, std::string_view scheme);

/// The local addresses, the computer's name and the bypass entries that `no_proxy` can express.
std::string BuildNoProxy(std::string_view bypassList, std::string_view computerName);

/// Without spaces, tabs and line ends at either end.
std::string_view TrimWhitespace(std::string_view text);

} // namespace veltram::host
