#include "platform/http/environment_proxy.h"

#include "platform/http/http_error.h"

#include <QHostAddress>

#include <algorithm>

namespace veltram::platform {
namespace {

constexpr int defaultProxyPort = 1080;

QString variable(const QProcessEnvironment& environment, const QString& name) {
    return environment.value(environment.contains(name) ? name : name.toUpper()).trimmed();
}

/// An entry of `no_proxy` is "*", an address, or a domain that stands for its subdomains too.
bool covers(QString entry, const QString& host) {
    entry = entry.trimmed().toLower();
    if (entry == "*")
        return true;
    if (const QHostAddress address(host); !address.isNull())
        return address == QHostAddress(entry.remove('[').remove(']'));
    if (entry.startsWith('.'))
        entry.remove(0, 1);
    return !entry.isEmpty() && (host == entry || host.endsWith('.' + entry));
}

QNetworkProxy parseProxy(const QString& value) {
    const QUrl url(value.contains("://") ? value : "http://" + value);
    const QString scheme = url.scheme();
    const bool socks = scheme == "socks5" || scheme == "socks5h";
    // "https://" is a common way to write an ordinary proxy. Qt never speaks TLS to the proxy
    // itself, so a password that counts on it is not sent.
    const bool http = scheme == "http" || (scheme == "https" && url.userInfo().isEmpty());
    if (!url.isValid() || url.host().isEmpty() || !(socks || http))
        throw HttpError(HttpError::Kind::other);
    return QNetworkProxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(),
                         url.port(defaultProxyPort), url.userName(), url.password());
}

} // namespace

QNetworkProxy environmentProxy(const QUrl& url, const QProcessEnvironment& environment) {
    const QString proxy = variable(environment, url.scheme() + "_proxy");
    const QStringList exceptions = variable(environment, "no_proxy").split(',');
    const auto coversHost = [&](const QString& entry) { return covers(entry, url.host()); };
    if (proxy.isEmpty() || std::ranges::any_of(exceptions, coversHost))
        return QNetworkProxy::NoProxy;
    return parseProxy(proxy);
}

} // namespace veltram::platform
