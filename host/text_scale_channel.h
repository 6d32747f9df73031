#pragma once

#include "engine/channels/method_channel.h"

#include <QAbstractNativeEventFilter>

#include <functional>
#include <optional>

namespace veltram::host {

/// Tells the application the system's text size on "veltram/text_scale": it answers "factor",
/// and calls the application's "changed" with the new factor whenever the system announces a
/// change of its settings and the size is another. For as long as it lives, and the messenger.
class TextScaleChannel : public QAbstractNativeEventFilter {
public:
    /// The system's factor; none where the program has none to tell.
    using Source = std::function<std::optional<double>()>;

    explicit TextScaleChannel(engine::BinaryMessenger& messenger, Source source);
    ~TextScaleChannel() override;
    Q_DISABLE_COPY_MOVE(TextScaleChannel)

    /// Reads the size again and tells the application when it is another than it was.
    void Refresh();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    engine::MethodChannel m_channel;
    Source m_source;
    std::optional<double> m_factor;
};

} // namespace veltram::host
