#pragma once

// What other features open of the energy diary. The diary's views implement it and install it as a
// platform service (`platform::service<EnergyViews>()`).

#include "energy/daily_energy.h"
#include "engine/runtime/task.h"

#include <QDate>

#include <optional>

class QWidget;

namespace veltram {

class EnergyViews {
public:
    virtual ~EnergyViews() = default;

    /// Pushes the diary of `day` (today without one) over `context` and finishes when it has
    /// closed. `profile` only fills the profile form while none is stored.
    virtual Task<> openDay(const QWidget* context, std::optional<QDate> day,
                           std::optional<EnergyProfile> profile = {}) = 0;
};

} // namespace veltram
