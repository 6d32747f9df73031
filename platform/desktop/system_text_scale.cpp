// GLib names a member "signals", which Qt's headers would turn into a keyword: it comes first.
#include <QtGlobal>
#if defined(Q_OS_LINUX)
#include <gio/gio.h>
#endif

#include "platform/desktop/system_text_scale.h"

#include "engine/channels/method_channel.h"
#include "engine/runtime/async.h"

#include <cmath>

namespace veltram::platform {
namespace {

/// A desktop without a text size of its own.
class FixedTextScale final : public SystemTextScale {
public:
    qreal factor() const override { return 1; }
    void follow(std::function<void(qreal)>) override {}
};

/// Asks the program once and then hears of its changes; the answer comes in a later turn of the
/// event loop, before the user could tell.
class ChannelTextScale final : public SystemTextScale,
                               public std::enable_shared_from_this<ChannelTextScale> {
public:
    explicit ChannelTextScale(engine::BinaryMessenger& messenger)
        : m_channel(messenger, "veltram/text_scale") {}

    void start() {
        const std::weak_ptr<ChannelTextScale> self = weak_from_this();
        m_channel.setMethodCallHandler([self](const engine::MethodCall& call) {
            if (call.method != "changed")
                throw MissingPluginError();
            if (const auto scale = self.lock())
                scale->take(call.arguments);
            return engine::Value();
        });
        spawn([](std::weak_ptr<ChannelTextScale> self, engine::MethodChannel channel) -> Task<> {
            engine::Value answer;
            try {
                answer = co_await channel.invokeMethod("factor");
            } catch (const Error&) {
                co_return;
            }
            if (const auto scale = self.lock())
                scale->take(answer);
        }(self, m_channel));
    }

    qreal factor() const override { return m_factor; }
    void follow(std::function<void(qreal)> changed) override { m_changed = std::move(changed); }

private:
    /// A value that is no number, or none the desktop could mean, keeps the present factor.
    void take(const engine::Value& value) {
        const double* number = value.getIf<double>();
        if (!number || usableTextFactor(*number) != *number || *number == m_factor)
            return;
        m_factor = *number;
        if (m_changed)
            m_changed(m_factor);
    }

    engine::MethodChannel m_channel;
    qreal m_factor = 1;
    std::function<void(qreal)> m_changed;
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

std::shared_ptr<SystemTextScale> channelTextScale(engine::BinaryMessenger& messenger) {
    auto scale = std::make_shared<ChannelTextScale>(messenger);
    scale->start();
    return scale;
}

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
