#include "host/system.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <climits>
#include <unistd.h>

namespace veltram::host {
namespace {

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
    g_autofree char* path = g_strconcat(g_settings_schema_get_path(schema), name, nullptr);
    const GVariantType* type = g_settings_schema_key_get_value_type(key);

    static GSettingsBackend* const backend = g_settings_backend_get_default();
    g_autoptr(GVariant) value =
        G_SETTINGS_BACKEND_GET_CLASS(backend)->read(backend, path, type, FALSE);
    if (value && g_variant_is_of_type(value, type))
        return g_variant_ref(value);
    return g_settings_schema_key_get_default_value(key);
}

std::string readText(const char* schemaId, const char* name) {
    g_autoptr(GVariant) value = readSetting(schemaId, name);
    return value ? g_variant_get_string(value, nullptr) : "";
}

/// "host:port", or nothing while either is not set.
std::string readAddress(const char* schemaId) {
    std::string host = readText(schemaId, "host");
    g_autoptr(GVariant) port = readSetting(schemaId, "port");
    if (host.empty() || !port || g_variant_get_int32(port) == 0)
        return {};
    if (g_hostname_is_ip_address(host.c_str()) && host.find(':') != std::string::npos)
        host = '[' + host + ']';
    return host + ':' + std::to_string(g_variant_get_int32(port));
}

std::string readBypassList() {
    g_autoptr(GVariant) value = readSetting("org.gnome.system.proxy", "ignore-hosts");
    if (!value)
        return {};
    g_auto(GStrv) hosts = g_variant_dup_strv(value, nullptr);
    g_autofree char* list = g_strjoinv(";", hosts);
    return list;
}

class GnomeProxySource final : public ProxySource {
public:
    std::optional<ProxyConfiguration> configuration() const override {
        if (readText("org.gnome.system.proxy", "mode") != "manual")
            return std::nullopt;
        const std::string http = readAddress("org.gnome.system.proxy.http");
        const std::string https = readAddress("org.gnome.system.proxy.https");
        if (http.empty() && https.empty())
            return std::nullopt;
        // GNOME sends HTTPS through the HTTP proxy unless it has one of its own.
        return ProxyConfiguration{
            .proxyList = "http=" + http + ";https=" + (https.empty() ? http : https),
            .bypassList = readBypassList(),
        };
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
