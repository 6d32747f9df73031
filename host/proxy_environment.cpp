#include "host/proxy_environment.h"

#include "host/system.h"

#include <QByteArray>

namespace veltram::host {
namespace {

constexpr auto none = std::string_view::npos;

/// The trimmed entries of a list, without the empty ones.
std::vector<std::string_view> entriesOf(std::string_view list) {
    std::vector<std::string_view> entries;
    while (!list.empty()) {
        const size_t end = list.find(';');
        if (const auto entry = TrimWhitespace(list.substr(0, end)); !entry.empty())
            entries.push_back(entry);
        list.remove_prefix(end == none ? list.size() : end + 1);
    }
    return entries;
}

bool setIfAbsent(Environment& environment, const char* name, std::string_view value) {
    return !value.empty() && !environment.contains(name)
           && !environment.contains(QByteArray(name).toUpper().constData())
           && environment.set(name, std::string(value));
}

} // namespace

bool Environment::contains(const char* name) const {
    return qEnvironmentVariableIsSet(name);
}

bool Environment::set(const char* name, const std::string& value) {
    return qputenv(name, QByteArray::fromStdString(value));
}

void ApplySystemProxy() {
    Environment environment;
    ApplySystemProxy(*MakeSystemProxySource(), environment);
}

void ApplySystemProxy(const ProxySource& source, Environment& environment) {
    const auto configuration = source.configuration();
    if (!configuration)
        return;
    const auto& [proxyList, bypassList] = *configuration;
    const bool http = setIfAbsent(environment, "http_proxy", ProxyForScheme(proxyList, "http"));
    const bool https = setIfAbsent(environment, "https_proxy", ProxyForScheme(proxyList, "https"));
    if (http || https)
        setIfAbsent(environment, "no_proxy", BuildNoProxy(bypassList, source.computerName()));
}

std::string_view ProxyForScheme(std::string_view proxyList, std::string_view scheme) {
    for (const auto entry : entriesOf(proxyList)) {
        const size_t separator = entry.find('=');
        if (separator == none)
            return entry;
        if (TrimWhitespace(entry.substr(0, separator)) == scheme)
            return TrimWhitespace(entry.substr(separator + 1));
    }
    return {};
}

std::string BuildNoProxy(std::string_view bypassList, std::string_view computerName) {
    std::string hosts = "localhost,127.0.0.1,::1";
    if (!computerName.empty())
        hosts.append(",").append(computerName);
    for (auto entry : entriesOf(bypassList)) {
        if (entry.starts_with("*."))
            entry.remove_prefix(1);
        // Patterns, ranges, ports and "<local>" have no counterpart in the variable.
        if (entry.find_first_of("*?<>/:") == none)
            hosts.append(",").append(entry);
    }
    return hosts;
}

std::string_view TrimWhitespace(std::string_view text) {
    constexpr std::string_view whitespace = " \t\r\n";
    const size_t first = text.find_first_not_of(whitespace);
    if (first == none)
        return {};
    return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

} // namespace veltram::host
