#pragma once

// The short texts with which a program shows what a day prescribes.

#include "programs/training_program.h"

namespace veltram {

/// "2 повт в запасе · отдых 1 мин 30 сек".
QString trainingEffortLabel(const TrainingPrescription& prescription);
/// "3 × 8–12 повт", "4 × 10 повт на сторону".
QString trainingTargetLabel(const TrainingPrescription& prescription);

} // namespace veltram
