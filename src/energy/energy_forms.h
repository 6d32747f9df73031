#pragma once

// The dialogs with which the energy diary asks for one activity, one number of the day and the
// energy profile. They store nothing: the diary checks the whole day again and stores it.

#include "energy/daily_energy.h"
#include "engine/runtime/task.h"

#include <optional>

class QWidget;

namespace veltram {

/// Returns the saved activity, none when dismissed. A `fixedKind` cannot be changed; a
/// `workoutTitle` names the journal workout being corrected.
Task<std::optional<EnergyActivity>> editEnergyActivity(const QWidget* context,
                                                       std::optional<EnergyActivity> activity,
                                                       std::optional<EnergyActivityKind> fixedKind,
                                                       bool showsJournalWorkouts = false,
                                                       std::optional<QString> workoutTitle = {});

/// One number of the day.
struct EnergyNumberForm {
    QString fieldKey;
    QString help;
    QString label;
    qint64 max = 0;
    qint64 min = 0;
    QString title;
    QString unit;
    /// Shown at opening; with it the dialog also offers "Очистить".
    std::optional<double> initial;
    bool decimals = false;
};

struct EnergyNumberResult {
    /// None when the user cleared the value.
    std::optional<double> value;
};

/// None when dismissed.
Task<std::optional<EnergyNumberResult>> editEnergyNumber(const QWidget* context,
                                                         EnergyNumberForm form);

/// The profile the user saved, none when dismissed. What the measurements say fills the form
/// while `initial` does not.
Task<std::optional<EnergyProfile>> editEnergyProfile(const QWidget* context,
                                                     std::optional<double> measuredHeight,
                                                     std::optional<NutritionSex> measuredSex,
                                                     std::optional<double> measuredWeight,
                                                     std::optional<EnergyProfile> initial);

} // namespace veltram
