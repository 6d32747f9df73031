/*
 * Checks how a system proxy setting becomes proxy variables of the environment. The table of cases
 * pairs a FakeSource, which hands ApplySystemProxy a fixed configuration, with a FakeEnvironment,
 * which records the writes, so that the process keeps its own variables. One test uses the real
 * Environment and removes what it set. The remaining tests feed the text helpers directly.
 */
#include "host/proxy_environment.h"

#include "tests/support/testing.h"

#include <map>

namespace veltram::host {
namespace {

using Variables = std::map<std::string, std::string>;

// PC1 is what FakeSource gives as the computer's name; with an empty name the list ends after ::1.
const std::string localHosts = "localhost,127.0.0.1,::1,PC1";

class FakeSource : public ProxySource {
public:
    explicit FakeSource(std::optional<ProxyConfiguration> value) : m_value(std::move(value)) {}

    std::optional<ProxyConfiguration> configuration() const override { return m_value; }
    std::string computerName() const override { return "PC1"; }

private:
    std::optional<ProxyConfiguration> m_value;
};

class FakeEnvironment : public Environment {
public:
    bool contains(const char* name) const override { return existing == name; }

    bool set(const char* name, const std::string& value) override {
        // A refused name never reaches emplace, so it leaves no entry. A second write of the same
        // name fails too and keeps the first value.
        return refused != name && written.emplace(name, value).second;
    }

    std::string existing;
    std::string refused;
    Variables written;
};

TEST(ApplySystemProxy, WritesOnlyWhatIsConfiguredAndMissing) {
    const auto proxies = [](const char* http, const char* https, bool noProxy = true) {
        Variables variables;
        if (http)
            variables["http_proxy"] = http;
        if (https)
            variables["https_proxy"] = https;
        if (noProxy)
            variables["no_proxy"] = localHosts;
        return variables;
    };
    // In "https=b:443;c:8080" the entry without a scheme serves http, while https has already been
    // decided by b:443. no_proxy is expected only beside a proxy that was written: with
    // "http=a:80" and HTTP_PROXY existing, nothing is written at all.
    const struct {
        std::string list;
        Variables expected;
        std::string existing;
        std::string refused;
    } cases[] = {
        {"proxy.lan:3128", proxies("proxy.lan:3128", "proxy.lan:3128")},
        {"http=a:80;https=b:443", proxies("a:80", "b:443")},
        {"https=b:443;c:8080", proxies("c:8080", "b:443")},
        {"http=;https=b:443", proxies(nullptr, "b:443")},
        {"ftp=c:21;socks=d:1080", {}},
        {" HTTP=a:80 ", {}},
        {"p:8080", proxies("p:8080", nullptr), "HTTPS_PROXY"},
        {"p:8080", proxies(nullptr, "p:8080"), "http_proxy"},
        {"p:8080", proxies("p:8080", "p:8080", false), "NO_PROXY"},
        {"p:8080", proxies("p:8080", "p:8080", false), "no_proxy"},
        {"http=a:80", {}, "HTTP_PROXY"},
        {.list = "http=a:80", .refused = "http_proxy"},
        {.list = "p:8080", .expected = proxies(nullptr, "p:8080"), .refused = "http_proxy"},
    };
    for (const auto& [list, expected, existing, refused] : cases) {
        FakeEnvironment environment;
        environment.existing = existing;
        environment.refused = refused;
        ApplySystemProxy(FakeSource(ProxyConfiguration{list}), environment);
        EXPECT_EQ(environment.written, expected) << list << ' ' << existing << refused;
    }
}

TEST(ApplySystemProxy, WritesNothingWithoutAManualProxy) {
    FakeEnvironment environment;
    ApplySystemProxy(FakeSource(std::nullopt), environment);
    EXPECT_THAT(environment.written, testing::IsEmpty());
}

TEST(ApplySystemProxy, KeepsAVariableOfTheProcessThatIsSetToNothing) {
    // A variable that is set but empty still counts as present, in either case of its name, so
    // only https_proxy takes p:8080.
    qputenv("HTTP_PROXY", "");
    Environment environment;
    ApplySystemProxy(FakeSource(ProxyConfiguration{"p:8080", "nas"}), environment);
    EXPECT_FALSE(qEnvironmentVariableIsSet("http_proxy"));
    EXPECT_EQ(qgetenv("https_proxy").toStdString(), "p:8080");
    EXPECT_EQ(qgetenv("no_proxy").toStdString(), localHosts + ",nas");
    for (const char* name : {"HTTP_PROXY", "https_proxy", "no_proxy"})
        qunsetenv(name);
}

TEST(ProxyForScheme, TheFirstDecidingEntryWins) {
    // "http=" decides for no proxy and ends the search before c:8080. Only the first equals sign
    // splits an entry, so u=v@a:80 stays whole.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {" ;\t;", ""},
        {";; http \t= a:80\r\n;", "a:80"},
        {"c:8080;http=a:80", "c:8080"},
        {"http=;c:8080", ""},
        {"https=b:443;http=u=v@a:80;http=z:1", "u=v@a:80"},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(ProxyForScheme(list, "http"), expected) << list;
}

TEST(BuildNoProxy, KeepsPlainHostsAndDomains) {
    // A leading "*." shrinks to a dot; an entry with a wildcard elsewhere, a port, a slash or
    // angle brackets is dropped.
    EXPECT_EQ(BuildNoProxy("<local>; *.intranet ;10.*;192.168.1.5;host:8080;;a/b", "PC1"),
              localHosts + ",.intranet,192.168.1.5");
    EXPECT_EQ(BuildNoProxy("*.*.lan;nas?;*nas", ""), "localhost,127.0.0.1,::1");
}

TEST(TrimWhitespace, RemovesFourCharactersAtTheEndsOnly) {
    EXPECT_EQ(TrimWhitespace(" \t\r\na b\n\r\t "), "a b");
    EXPECT_EQ(TrimWhitespace(" \r\n"), "");
    EXPECT_EQ(TrimWhitespace("\va\f"), "\va\f");
}

} // namespace
} // namespace veltram::host
