#include "platform/desktop/system_text_scale.h"

#include "engine/channels/method_channel.h"
#include "engine/runtime/async.h"

#if defined(Q_OS_LINUX)
#include "platform/desktop/gnome_files.h"
#include "platform/desktop/gnome_module.h"

#include <QTimer>
#endif

#include <chrono>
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

/// GNOME's text size. GIO, which follows it, takes some 2 ms to load: where dconf's files tell the
/// size, the first frame is drawn with theirs and GIO loads a moment after it.
class GnomeTextScale final : public SystemTextScale {
public:
    /// `settings` null: it opens them a moment after `follow`.
    GnomeTextScale(qreal factor, std::unique_ptr<GnomeTextSettings> settings)
        : m_factor(factor), m_settings(std::move(settings)) {}

    qreal factor() const override {
        return m_settings ? usableTextFactor(m_settings->value()) : m_factor;
    }

    void follow(std::function<void(qreal)> changed) override {
        m_changed = std::move(changed);
        if (m_settings) {
            listen();
            return;
        }
        const std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(openingDelay, [this, alive] {
            if (alive.expired() || m_settings)
                return;
            const GnomeModule* module = gnomeModule();
            m_settings = module ? module->openTextSettings() : nullptr;
            if (!m_settings)
                return;
            listen();
            // A change made before the settings were open is told now.
            if (const qreal now = factor(); now != m_factor)
                tell(now);
        });
    }

private:
    /// Long enough for the window to be up.
    static constexpr std::chrono::milliseconds openingDelay{250};

    void listen() {
        m_settings->follow([this] { tell(factor()); });
    }

    void tell(qreal factor) {
        m_factor = factor;
        if (m_changed)
            m_changed(factor);
    }

    qreal m_factor;
    std::unique_ptr<GnomeTextSettings> m_settings;
    std::function<void(qreal)> m_changed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>();
};

/// Null where the desktop has no such key.
std::shared_ptr<SystemTextScale> gnomeTextScale() {
    if (const std::optional<double> value = gnomeTextScalingFactorFromFiles())
        return std::make_shared<GnomeTextScale>(usableTextFactor(*value), nullptr);
    const GnomeModule* module = gnomeModule();
    auto settings = module ? module->openTextSettings() : nullptr;
    if (!settings)
        return nullptr;
    const qreal factor = usableTextFactor(settings->value());
    return std::make_shared<GnomeTextScale>(factor, std::move(settings));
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
