#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace veltram::engine {
class BinaryMessenger;
} // namespace veltram::engine

namespace veltram::platform {

/// The text size that the user chose for the whole desktop, as the factor by which it enlarges
/// text: GNOME's "text-scaling-factor" on Linux, and on Windows the system's text size that the
/// program tells on "veltram/text_scale". Where the desktop offers none it is 1.
class SystemTextScale {
public:
    virtual ~SystemTextScale() = default;

    virtual qreal factor() const = 0;
    /// `changed` gets each new factor from the event loop, for as long as this object lives.
    virtual void follow(std::function<void(qreal factor)> changed) = 0;

    static std::shared_ptr<SystemTextScale> createDefault();
};

/// The program's text size on "veltram/text_scale": 1 until the program has answered, then its
/// factor, and every change it announces. A program that does not answer leaves it at 1.
std::shared_ptr<SystemTextScale> channelTextScale(engine::BinaryMessenger& messenger);

/// The factor to use for a desktop's value: the value within the range that GNOME offers, and 1
/// for anything outside it.
qreal usableTextFactor(double value);

} // namespace veltram::platform
