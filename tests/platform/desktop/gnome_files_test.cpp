// GLib's headers come before Qt's, whose "signals" macro they would meet.
#include <gio/gio.h>

#include "platform/desktop/gnome_files.h"
#include "tests/platform/desktop/dconf_database.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <charconv>
#include <iostream>

namespace veltram::platform {
namespace {

using namespace test::dconf;

/// The user's folders, with a dconf database and, where `schemas` names one, a schema folder of
/// its own with a compiled copy of the desktop's key and `override`.
struct Desktop {
    // The bytes of dconf's user file; without a value no file is written at all.
    std::optional<QByteArray> user;
    bool ownSchemas = false;
    // Text of the override file, which changes defaults declared in a schema; used only together
    // with ownSchemas.
    QByteArray override;
    // Set after everything else in prepare, so an entry here wins over the folders chosen there.
    std::vector<std::pair<const char*, const char*>> variables;
};

constexpr auto schemaText = R"(<schemalist>
  <schema id="org.gnome.desktop.interface" path="/org/gnome/desktop/interface/">
    <key name="text-scaling-factor" type="d">
      <range min="0.5" max="3.0"/>
      <default>1.0</default>
    </key>
  </schema>
</schemalist>)";

// Points every folder that GLib and dconf look in for the user at `home`. It must run before the
// process first touches GSettings, since later changes of the environment would go unnoticed.
void prepare(const QTemporaryDir& home, const Desktop& desktop) {
    QDir(home.path()).mkpath("config/dconf");
    QDir(home.path()).mkpath("run");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("run")));
    // Values inherited from the session that runs the tests would choose another backend, schema
    // folder or profile; a case that wants one sets it through `variables`.
    for (const char* name : {"GSETTINGS_BACKEND", "GSETTINGS_SCHEMA_DIR", "DCONF_PROFILE"})
        qunsetenv(name);
    if (desktop.user) {
        QFile file(home.filePath("config/dconf/user"));
        file.open(QFile::WriteOnly);
        file.write(*desktop.user);
    }
    if (desktop.ownSchemas) {
        const QString folder = home.filePath("share/glib-2.0/schemas");
        QDir().mkpath(folder);
        QFile schema(folder + "/test.gschema.xml");
        schema.open(QFile::WriteOnly);
        schema.write(schemaText);
        schema.close();
        QFile override(folder + "/test.gschema.override");
        override.open(QFile::WriteOnly);
        override.write(desktop.override);
        // Both files are closed before the compiler starts, as buffered text would otherwise be
        // missing from what it reads. The call waits until the compiled file is in the folder.
        override.close();
        QProcess::execute("glib-compile-schemas", {folder});
        // GLib adds "glib-2.0/schemas" to each data folder itself, so the variable names "share"
        // and not the schema folder.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(home.filePath("share")));
    }
    for (const auto& [name, value] : desktop.variables)
        qputenv(name, value);
}

// g_settings_new ends the process when the schema is not installed, and so does reading an unknown
// key, so callers ask here first. The default source is null where no compiled schemas exist, and
// TRUE makes the lookup go on into the parent sources.
bool hasKey(const char* schemaId, const char* key) {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    g_autoptr(GSettingsSchema) schema =
        schemas ? g_settings_schema_source_lookup(schemas, schemaId, TRUE) : nullptr;
    return schema && g_settings_schema_has_key(schema, key);
}

/// Six decimals after a point, as "%f" writes them in the C locale.
std::string sixDecimals(double value) {
    char digits[64];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    // to_chars writes no closing zero, so the string is bounded by the returned pointer: 1.25
    // gives the eight characters "1.250000".
    return std::string(digits, written.ptr);
}

/// "<files gio>": what the files tell, and where they do, what GSettings reads. GLib reads its
/// environment once, so every case runs in a process of its own.
[[noreturn]] void printTextFactor(const Desktop& desktop) {
    {
        // The folder lives in an inner block because _Exit runs no destructors: it has to be
        // removed before that call.
        const QTemporaryDir home;
        prepare(home, desktop);
        const std::optional<double> files = gnomeTextScalingFactorFromFiles();
        // The result goes to stderr, the stream that EXPECT_EXIT matches against.
        std::cerr << '<' << (files ? sixDecimals(*files) : "none");
        if (files) {
            // Stands when the schema is missing, as with XDG_DATA_DIRS set to "/nonexistent", and
            // equals the schema's own default.
            double read = 1;
            if (hasKey("org.gnome.desktop.interface", "text-scaling-factor")) {
                g_autoptr(GSettings) settings = g_settings_new("org.gnome.desktop.interface");
                read = g_settings_get_double(settings, "text-scaling-factor");
            }
            std::cerr << ' ' << sixDecimals(read);
        }
        std::cerr << '>';
    }
    // Ends the child with the code 0 that the test expects, without running exit handlers or
    // static destructors.
    std::_Exit(0);
}

// Works as printTextFactor does, but reduces the mode to two words: "other" covers "none", "auto"
// and a missing schema alike.
[[noreturn]] void printManualProxy(const Desktop& desktop) {
    {
        const QTemporaryDir home;
        prepare(home, desktop);
        const std::optional<bool> files = gnomeManualProxyFromFiles();
        std::cerr << '<' << (files ? (*files ? "manual" : "other") : "none");
        if (files) {
            bool manual = false;
            if (hasKey("org.gnome.system.proxy", "mode")) {
                g_autoptr(GSettings) settings = g_settings_new("org.gnome.system.proxy");
                g_autofree char* mode = g_settings_get_string(settings, "mode");
                manual = std::string_view(mode) == "manual";
            }
            std::cerr << ' ' << (manual ? "manual" : "other");
        }
        std::cerr << '>';
    }
    std::_Exit(0);
}

// The schema's path followed by the key's name, which is how dconf names a value.
const auto textKey = "/org/gnome/desktop/interface/text-scaling-factor";

TEST(GnomeFiles, TellTheTextSizeThatGSettingsReads) {
    if (!installed())
        GTEST_SKIP() << "dconf's settings backend is not installed";
    // In this style the child starts the test program anew instead of continuing a fork, so it
    // inherits no threads and no GLib state from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        Desktop desktop;
        std::string expected;
    } cases[] = {
        {{}, "<1.000000 1.000000>"},
        {{.user = database({{textKey, number(1.25)}})}, "<1.250000 1.250000>"},
        {{.user = database({{"/org/other", number(2)}, {textKey, number(2.5)}})},
         "<2.500000 2.500000>"},
        // Outside the schema's range GSettings takes the default.
        {{.user = database({{textKey, number(3.5)}})}, "<1.000000 1.000000>"},
        // dconf reads a file too short for a database as an empty one.
        {{.user = QByteArray("1\n")}, "<1.000000 1.000000>"},
        {{.ownSchemas = true,
          .override = "[org.gnome.desktop.interface]\ntext-scaling-factor=1.5\n"},
         "<1.500000 1.500000>"},
        {{.user = database({{textKey, number(0.75)}}),
          .ownSchemas = true,
          .override = "[org.gnome.desktop.interface]\ntext-scaling-factor=1.5\n"},
         "<0.750000 0.750000>"},
        {{.variables = {{"XDG_DATA_DIRS", "/nonexistent"}}}, "<1.000000 1.000000>"},
        // What the files cannot tell alone is left to GIO.
        {{.user = database({{textKey, variant("\x02\0\0\0", "i")}})}, "<none>"},
        {{.user = QByteArray("GVariant").append(40, '\x7f')}, "<none>"},
        {{.ownSchemas = true,
          .override = "[org.gnome.desktop.interface:GNOME]\ntext-scaling-factor=2.0\n"},
         "<none>"},
        {{.variables = {{"GSETTINGS_BACKEND", "memory"}}}, "<none>"},
        {{.variables = {{"DCONF_PROFILE", "user"}}}, "<none>"},
        {{.variables = {{"XDG_DATA_DIRS", "share"}}}, "<none>"},
    };
    // A substring is matched because GLib may write warnings to the same stream; the angle
    // brackets still make the whole result count.
    for (const auto& [desktop, expected] : cases) {
        EXPECT_EXIT(printTextFactor(desktop), testing::ExitedWithCode(0),
                    testing::HasSubstr(expected));
    }
}

TEST(GnomeFiles, TellWhetherTheProxyModeIsManual) {
    if (!installed())
        GTEST_SKIP() << "dconf's settings backend is not installed";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Builds a database with this one key, stored as a string.
    const auto mode = [](const char* value) {
        return database({{"/system/proxy/mode", text(value)}});
    };
    const struct {
        Desktop desktop;
        std::string expected;
    } cases[] = {
        {{}, "<other other>"},
        {{.user = mode("manual")}, "<manual manual>"},
        {{.user = mode("auto")}, "<other other>"},
        {{.user = mode("none")}, "<other other>"},
        {{.variables = {{"XDG_DATA_DIRS", "/nonexistent"}}}, "<other other>"},
        {{.user = mode("bogus")}, "<none>"},
        {{.user = database({{"/system/proxy/mode", number(1)}})}, "<none>"},
    };
    for (const auto& [desktop, expected] : cases) {
        EXPECT_EXIT(printManualProxy(desktop), testing::ExitedWithCode(0),
                    testing::HasSubstr(expected));
    }
}

} // namespace
} // namespace veltram::platform
