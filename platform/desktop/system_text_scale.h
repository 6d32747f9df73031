#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace veltram::platform {

/// The text size that the user chose for the whole desktop, as the factor by which it enlarges
/// text: GNOME's "text-scaling-factor" on Linux. Where the desktop offers none it is 1.
class SystemTextScale {
public:
    virtual ~SystemTextScale() = default;

    virtual qreal factor() const = 0;
    /// `changed` gets each new factor from the event loop, for as long as this object lives.
    virtual void follow(std::function<void(qreal factor)> changed) = 0;

    static std::shared_ptr<SystemTextScale> createDefault();
};

/// The factor to use for a desktop's value: the value within the range that GNOME offers, and 1
/// for anything outside it.
qreal usableTextFactor(double value);

} // namespace veltram::platform
