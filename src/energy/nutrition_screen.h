#pragma once

#include "energy/daily_energy.h"
#include "energy/nutrition_calibration.h"
#include "energy/nutrition_macros.h"
#include "energy/nutrition_preference.h"
#include "engine/ui/flex.h"

#include <QPointer>

#include <optional>

namespace veltram {

/// "КБЖУ": the person's data, the target of a day with its macros, the diary's calibration of
/// maintenance, copying and sharing, and how it is computed.
class NutritionScreen : public engine::Column {
public:
    struct Options {
        /// Where the calibration reads the journals.
        NutritionSources sources = NutritionSources::application();
    };

    NutritionScreen();
    explicit NutritionScreen(Options options);
    ~NutritionScreen() override;

    /// The calculation of the form, the journals read again. Drops the keyboard focus first when
    /// the user asks for it, and reads the result out whatever it says; one that follows a return
    /// from the diary or the journal leaves the focus where it was and reads the result out only
    /// when it changed.
    Task<> calculate(bool dropFocus = true);

private:
    struct State;

    Task<> restoreGoal();
    Task<> loadLatest();
    Task<bool> readMode();
    Task<> toggle(bool useDiary);
    Task<> copy();
    /// The diary's profile made of the form: none without a sex, an age and a height.
    std::optional<EnergyProfile> diaryProfile() const;
    Task<> openEnergyDiary();
    Task<> openMeasurements();
    void clearResult();
    void selectGoal(NutritionGoal goal);
    Task<> storeGoal(NutritionGoal goal);
    void prefill();
    void showResult();
    QWidget* form();
    QWidget* summary(const NutritionEstimate& shown, const NutritionInput& input,
                     const std::optional<QString>& diaryDates);
    QWidget* method();
    QString title() const;
    std::vector<QString> records() const;

    std::unique_ptr<State> m_state;
};

} // namespace veltram
