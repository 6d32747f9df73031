#pragma once

// The two cards of the body analytics that compare a window with the period before it: the
// training and the food intake.

#include "body/body_training.h"
#include "energy/body_energy.h"
#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

/// Sessions, working sets, tonnage and the change of strength of a `BodyTraining`.
class BodyTrainingCard : public SurfaceCard {
    Q_OBJECT

public:
    explicit BodyTrainingCard(BodyTraining training);

    const BodyTraining& training() const { return m_training; }

private:
    BodyTraining m_training;
};

/// The mean daily intake of a `BodyEnergy`; its "Энергия за день" runs `onEnergy`.
class BodyEnergyCard : public SurfaceCard {
    Q_OBJECT

public:
    BodyEnergyCard(BodyEnergy energy, std::function<void()> onEnergy);

    const BodyEnergy& energy() const { return m_energy; }

private:
    BodyEnergy m_energy;
    std::function<void()> m_onEnergy;
};

} // namespace veltram
