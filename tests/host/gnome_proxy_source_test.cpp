#include "host/system.h"

#include "tests/platform/desktop/dconf_database.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QTemporaryDir>

#include <iostream>

namespace veltram::host {
namespace {

/// GLib reads its environment once, so every case runs in a process of its own.
[[noreturn]] void printConfiguration(const QByteArray& settings, bool withSchemas = true) {
    {
        const QTemporaryDir home;
        QDir(home.path()).mkpath("glib-2.0/settings");
        QFile file(home.filePath("glib-2.0/settings/keyfile"));
        file.open(QFile::WriteOnly);
        file.write(settings);
        file.close();
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_DIRS", withSchemas ? "/usr/share" : "/nonexistent");
        const auto found = MakeSystemProxySource()->configuration();
        std::cerr << '<' << (found ? found->proxyList + ' ' + found->bypassList : "none") << '>';
    }
    std::_Exit(0);
}

QByteArray settings(const char* mode, const char* http, const char* https = "") {
    return QByteArray("[system/proxy]\nmode='") + mode + "'\nignore-hosts=['*.lan', 'nas']\n"
           + "[system/proxy/http]\n" + http + "\n[system/proxy/https]\n" + https + '\n';
}

TEST(GnomeProxySource, ReadsTheManualProxyOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const http = "host='a'\nport=80";
    const struct {
        QByteArray settings;
        std::string expected;
        bool withSchemas = true;
    } cases[] = {
        {settings("manual", http, "host='b'\nport=443"), "<http=a:80;https=b:443 *.lan;nas>"},
        {settings("manual", "host='a'", "host='b'"), "<http=a:8080;https=a:8080 *.lan;nas>"},
        {settings("manual", "", "host='fd00::1'\nport=1"), "<http=;https=[fd00::1]:1 *.lan;nas>"},
        {settings("manual", ""), "<none>"},
        {settings("auto", http), "<none>"},
        {"", "<none>"},
        {settings("manual", http), "<none>", false},
    };
    for (const auto& [text, expected, withSchemas] : cases) {
        EXPECT_EXIT(printConfiguration(text, withSchemas), testing::ExitedWithCode(0),
                    testing::HasSubstr(expected));
    }
}

/// As on a desktop, where dconf's own database holds the settings.
[[noreturn]] void printDconfConfiguration(const QByteArray& database) {
    {
        const QTemporaryDir home;
        QDir(home.path()).mkpath("dconf");
        QFile file(home.filePath("dconf/user"));
        file.open(QFile::WriteOnly);
        file.write(database);
        file.close();
        qunsetenv("GSETTINGS_BACKEND");
        qunsetenv("XDG_DATA_DIRS");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const auto found = MakeSystemProxySource()->configuration();
        std::cerr << '<' << (found ? found->proxyList + ' ' + found->bypassList : "none") << '>';
    }
    std::_Exit(0);
}

TEST(GnomeProxySource, ReadsTheManualProxyOfDconf) {
    using namespace test::dconf;
    if (!installed())
        GTEST_SKIP() << "dconf's settings backend is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto port = [](qint32 value) {
        return variant(QByteArray(reinterpret_cast<const char*>(&value), sizeof value), "i");
    };
    const auto proxy = [&](const char* mode) {
        return database({{"/system/proxy/mode", text(mode)},
                         {"/system/proxy/http/host", text("a")},
                         {"/system/proxy/http/port", port(80)}});
    };
    const std::pair<QByteArray, std::string> cases[] = {
        {proxy("manual"), "<http=a:80;https=a:80 localhost;127.0.0.0/8;::1>"},
        {proxy("auto"), "<none>"},
        {proxy("none"), "<none>"},
        {database({}), "<none>"},
    };
    for (const auto& [settings, expected] : cases) {
        EXPECT_EXIT(printDconfConfiguration(settings), testing::ExitedWithCode(0),
                    testing::HasSubstr(expected));
    }
}

} // namespace
} // namespace veltram::host
