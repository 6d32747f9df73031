#include "host/text_scale_channel.h"

#include "engine/runtime/async.h"
#include "host/system.h"

#include <QCoreApplication>

namespace veltram::host {

TextScaleChannel::TextScaleChannel(engine::BinaryMessenger& messenger, Source source)
    : m_channel(messenger, "veltram/text_scale"), m_source(std::move(source)),
      m_factor(m_source()) {
    // The handler reads afresh, so an answer is never older than the system's setting.
    m_channel.setMethodCallHandler([source = m_source](const engine::MethodCall& call) {
        if (call.method != "factor")
            throw MissingPluginError();
        const std::optional<double> factor = source();
        return factor ? engine::Value(*factor) : engine::Value();
    });
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TextScaleChannel::~TextScaleChannel() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TextScaleChannel::Refresh() {
    const std::optional<double> factor = m_source();
    if (!factor || factor == m_factor)
        return;
    m_factor = factor;
    // The application that is not listening, or is gone, misses nothing it could use.
    spawn(engine::ignoringFailure(m_channel.invokeMethod("changed", *factor)));
}

bool TextScaleChannel::nativeEventFilter(const QByteArray&, void* message, qintptr*) {
    if (AnnouncesSettingChange(message))
        Refresh();
    return false;
}

} // namespace veltram::host
