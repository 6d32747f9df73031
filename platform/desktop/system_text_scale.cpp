#include "platform/desktop/system_text_scale.h"

#include <cmath>

#if defined(Q_OS_LINUX)
#include <gio/gio.h>
#endif

namespace veltram::platform {
namespace {

/// A desktop without a text size of its own.
class FixedTextScale final : public SystemTextScale {
public:
    qreal factor() const override { return 1; }
    void follow(std::function<void(qreal)>) override {}
};

#if defined(Q_OS_LINUX)

constexpr auto schemaId = "org.gnome.desktop.interface";
constexpr auto keyName = "text-scaling-factor";

/// Reads the key through a settings object, which also tells of its changes while the event loop
/// runs GLib's main context, as Qt's does on Linux.
class GnomeTextScale final : public SystemTextScale {
public:
    explicit GnomeTextScale(GSettings* settings) : m_settings(settings) {}

    ~GnomeTextScale() override {
        if (m_handler)
            g_signal_handler_disconnect(m_settings, m_handler);
        g_object_unref(m_settings);
    }

    qreal factor() const override {
        return usableTextFactor(g_settings_get_double(m_settings, keyName));
    }

    void follow(std::function<void(qreal)> changed) override {
        m_changed = std::move(changed);
        if (!m_handler) {
            m_handler = g_signal_connect(m_settings, "changed::text-scaling-factor",
                                         G_CALLBACK(&GnomeTextScale::keyChanged), this);
        }
    }

private:
    static void keyChanged(GSettings*, const char*, gpointer self) {
        auto* scale = static_cast<GnomeTextScale*>(self);
        if (scale->m_changed)
            scale->m_changed(scale->factor());
    }

    GSettings* m_settings;
    gulong m_handler = 0;
    std::function<void(qreal)> m_changed;
};

/// Null where the desktop has no such key: creating settings of a missing schema would abort.
std::shared_ptr<SystemTextScale> gnomeTextScale() {
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    g_autoptr(GSettingsSchema) schema =
        schemas ? g_settings_schema_source_lookup(schemas, schemaId, TRUE) : nullptr;
    if (!schema || !g_settings_schema_has_key(schema, keyName))
        return nullptr;
    return std::make_shared<GnomeTextScale>(g_settings_new(schemaId));
}

#endif

} // namespace

qreal usableTextFactor(double value) {
    return std::isfinite(value) && value >= 0.5 && value <= 3 ? value : 1;
}

std::shared_ptr<SystemTextScale> SystemTextScale::createDefault() {
#if defined(Q_OS_LINUX)
    if (auto scale = gnomeTextScale())
        return scale;
#endif
    return std::make_shared<FixedTextScale>();
}

} // namespace veltram::platform
