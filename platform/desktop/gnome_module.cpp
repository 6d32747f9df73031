// data/gnome.so: GNOME's settings through GIO, loaded only when they must be read through it.

#include "platform/desktop/gnome_module.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <charconv>

namespace veltram::platform {
namespace {

constexpr auto textSchemaId = "org.gnome.desktop.interface";
constexpr auto textKeyName = "text-scaling-factor";

/// Whether the desktop has the schema and its key: creating settings of a missing schema would
/// abort.
bool hasKey(const char* schemaId, const char* name) {
    // The default source is null when no compiled schemas are found, so both users of it test it
    // first. TRUE also searches the parent sources, such as the system's folders behind the
    // user's.
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    g_autoptr(GSettingsSchema) schema =
        schemas ? g_settings_schema_source_lookup(schemas, schemaId, TRUE) : nullptr;
    return schema && g_settings_schema_has_key(schema, name);
}

class TextSettings final : public GnomeTextSettings {
public:
    TextSettings() : m_settings(g_settings_new(textSchemaId)) {}

    ~TextSettings() override {
        // Disconnected before the reference is dropped: the settings object may outlive this one
        // through another reference, and the handler would then run with a dangling `self`.
        if (m_handler)
            g_signal_handler_disconnect(m_settings, m_handler);
        g_object_unref(m_settings);
    }

    // A copy would release the same settings object twice.
    TextSettings(const TextSettings&) = delete;
    TextSettings& operator=(const TextSettings&) = delete;

    double value() const override { return g_settings_get_double(m_settings, textKeyName); }

    void follow(std::function<void()> changed) override {
        m_changed = std::move(changed);
        // A second call only replaces the callback; connecting again would run it twice for each
        // change.
        if (!m_handler) {
            m_handler = g_signal_connect(m_settings, "changed::text-scaling-factor",
                                         G_CALLBACK(&TextSettings::keyChanged), this);
        }
    }

private:
    static void keyChanged(GSettings*, const char*, gpointer self) {
        if (const auto& changed = static_cast<TextSettings*>(self)->m_changed)
            changed();
    }

    GSettings* m_settings;
    gulong m_handler = 0;
    std::function<void()> m_changed;
};

std::unique_ptr<GnomeTextSettings> openTextSettings() {
    if (!hasKey(textSchemaId, textKeyName))
        return nullptr;
    return std::make_unique<TextSettings>();
}

/// The user's value of a key, or its default; null when the desktop has no such key.
///
/// It asks the backend directly. A GSettings object would subscribe to changes, which starts
/// threads and a D-Bus connection just when the environment is about to be written.
GVariant* readSetting(const char* schemaId, const char* name) {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    g_autoptr(GSettingsSchema) schema =
        schemas ? g_settings_schema_source_lookup(schemas, schemaId, TRUE) : nullptr;
    if (!schema || !g_settings_schema_has_key(schema, name))
        return nullptr;
    g_autoptr(GSettingsSchemaKey) key = g_settings_schema_get_key(schema, name);
    // A schema's path ends in a slash, so "/system/proxy/" and "mode" give "/system/proxy/mode".
    g_autofree char* path = g_strconcat(g_settings_schema_get_path(schema), name, nullptr);
    const GVariantType* type = g_settings_schema_key_get_value_type(key);

    // The call returns a reference of its own, so it is made once and kept rather than repeated
    // for each read.
    static GSettingsBackend* const backend = g_settings_backend_get_default();
    // FALSE asks for the value in force, not for the backend's default; null means that nothing is
    // stored.
    g_autoptr(GVariant) value =
        G_SETTINGS_BACKEND_GET_CLASS(backend)->read(backend, path, type, FALSE);
    // A stored value of another type counts as unset, since the callers' typed getters rely on the
    // schema's type. The added reference is the caller's, as `value` drops its own on return.
    if (value && g_variant_is_of_type(value, type))
        return g_variant_ref(value);
    return g_settings_schema_key_get_default_value(key);
}

std::string readText(const char* schemaId, const char* name) {
    g_autoptr(GVariant) value = readSetting(schemaId, name);
    // The string is copied into the result before `value` is released.
    return value ? g_variant_get_string(value, nullptr) : "";
}

/// "host:port", or nothing while either is not set.
std::string readAddress(const char* schemaId) {
    std::string host = readText(schemaId, "host");
    g_autoptr(GVariant) port = readSetting(schemaId, "port");
    // Port 0 counts as not set.
    if (host.empty() || !port || g_variant_get_int32(port) == 0)
        return {};
    // An IPv6 address needs brackets to keep its colons apart from the port's: "::1" with port
    // 8080 becomes "[::1]:8080".
    if (g_hostname_is_ip_address(host.c_str()) && host.find(':') != std::string::npos)
        host = '[' + host + ']';
    char digits[16];
    // The longest 32-bit number takes 11 characters, so the buffer cannot run out. No zero is
    // written at the end, hence the string is built from the range.
    const auto written = std::to_chars(digits, digits + sizeof digits, g_variant_get_int32(port));
    return host + ':' + std::string(digits, written.ptr);
}

std::string readBypassList() {
    g_autoptr(GVariant) value = readSetting("org.gnome.system.proxy", "ignore-hosts");
    if (!value)
        return {};
    g_auto(GStrv) hosts = g_variant_dup_strv(value, nullptr);
    // "localhost" and "::1" give "localhost;::1"; an empty list gives an empty string.
    g_autofree char* list = g_strjoinv(";", hosts);
    return list;
}

std::optional<GnomeProxy> manualProxy() {
    // A missing schema reads as an empty mode and ends here too.
    if (readText("org.gnome.system.proxy", "mode") != "manual")
        return std::nullopt;
    const std::string http = readAddress("org.gnome.system.proxy.http");
    const std::string https = readAddress("org.gnome.system.proxy.https");
    if (http.empty() && https.empty())
        return std::nullopt;
    // With only HTTP set to "p:8080" the list is "http=p:8080;https=p:8080". With only HTTPS set,
    // the HTTP entry stays empty.
    return GnomeProxy{
        .proxyList = "http=" + http + ";https=" + (https.empty() ? http : https),
        .bypassList = readBypassList(),
    };
}

// Filled by position, so the order must follow the fields of `GnomeModule`.
constexpr GnomeModule module{openTextSettings, manualProxy};

} // namespace
} // namespace veltram::platform

// The loader finds this function by name, so it must stay exported, unmangled and equal to
// `gnomeModuleEntryName`.
extern "C" __attribute__((visibility("default")))
veltram::platform::GnomeModuleEntry veltramGnomeModule;

const veltram::platform::GnomeModule* veltramGnomeModule() {
    return &veltram::platform::module;
}
