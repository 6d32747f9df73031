/*
 * Checks which proxy environmentProxy picks for an address, using environments built from
 * NAME=value strings instead of the process's own. A helper flattens each result into one string,
 * so that the tables can list input and outcome side by side.
 */
#include "platform/http/environment_proxy.h"

#include "platform/http/http_error.h"
#include "tests/support/testing.h"

namespace veltram::platform {
namespace {

// Absent credentials leave trailing spaces, which trimmed removes: "http a 80" has no user or
// password.
QString proxyFor(const QString& url, const QStringList& variables) {
    QProcessEnvironment environment;
    // Only the first = separates name from value, so a value may contain more of them.
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    const QNetworkProxy proxy = environmentProxy(QUrl(url), environment);
    if (proxy.type() == QNetworkProxy::NoProxy)
        return "direct";
    return QString("%1 %2 %3 %4 %5")
        .arg(proxy.type() == QNetworkProxy::HttpProxy ? "http" : "socks", proxy.hostName(),
             QString::number(proxy.port()), proxy.user(), proxy.password())
        .trimmed();
}

TEST(EnvironmentProxy, ComesFromTheVariableOfTheScheme) {
    // The address is https, so http_proxy alone changes nothing. The lower-case name wins even
    // when its value is empty, and a missing port becomes 1080.
    const std::pair<QStringList, QString> cases[] = {
        {{}, "direct"},
        {{"http_proxy=a:80"}, "direct"},
        {{"http_proxy=a:80", "https_proxy=proxy.lan:3128"}, "http proxy.lan 3128"},
        {{"HTTPS_PROXY= 10.0.0.1:8080 "}, "http 10.0.0.1 8080"},
        {{"https_proxy=[::1]:8080"}, "http ::1 8080"},
        {{"https_proxy=b"}, "http b 1080"},
        {{"https_proxy=http://me:p%40ss@b:81/"}, "http b 81 me p@ss"},
        {{"https_proxy=https://b:81"}, "http b 81"},
        {{"https_proxy=socks5://b:82"}, "socks b 82"},
        {{"HTTPS_PROXY=upper:1", "https_proxy=lower:2"}, "http lower 2"},
        {{"HTTPS_PROXY=upper:1", "https_proxy="}, "direct"},
        {{"https_proxy=b:81", "NO_PROXY=*"}, "direct"},
    };
    for (const auto& [variables, proxy] : cases)
        EXPECT_EQ(proxyFor("https://example.org/v1", variables), proxy) << variables.join(' ');
    EXPECT_EQ(proxyFor("http://example.org", {"http_proxy=a:80", "https_proxy=b:81"}), "http a 80");
}

TEST(EnvironmentProxy, IsBypassedForTheListedHosts) {
    // Blank entries and the lone dot must match nothing, or "example.org." would go direct. An
    // entry covers a host or its subdomains, never part of a label or address: 1.5 does not cover
    // 192.168.1.5.
    const QStringList variables = {
        "https_proxy=p:1", "no_proxy=localhost,127.0.0.1,::1,PC1,.intranet, corp.org ,,.,1.5"};
    for (const QString host : {"localhost:8443", "127.0.0.1", "[::1]:8443", "pc1", "a.b.intranet",
                               "corp.org", "WWW.Corp.org"})
        EXPECT_EQ(proxyFor("https://" + host, variables), "direct") << host;
    for (const QString host : {"127.0.0.11", "192.168.1.5", "[::2]", "pc12", "myintranet",
                               "notcorp.org", "corp.org.example", "example.org."})
        EXPECT_EQ(proxyFor("https://" + host, variables), "http p 1") << host;
}

TEST(EnvironmentProxy, ThatCannotBeUsedIsNotSkipped) {
    // Falling back to a direct connection would silently ignore the user's setting. An https proxy
    // is refused here with credentials, yet accepted without them in the first table.
    for (const QString value : {"b:port", "b:70000", ":80", "ftp://b:21", "https://me:pw@b:443"})
        EXPECT_THROW(proxyFor("https://example.org", {"https_proxy=" + value}), HttpError) << value;
}

} // namespace
} // namespace veltram::platform
