#pragma once

// What the files of the nutrition screen share: its state and how it rounds. Only those files
// include it.

#include "body/body_measurement.h"
#include "energy/nutrition_screen.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "programs/athlete_goal_preference.h"
#include "widgets/option_field.h"

#include <cmath>

namespace veltram {

namespace nutrition_view {

inline qint64 whole(double value) {
    return qint64(std::round(value));
}

inline QString wholeText(double value) {
    return QString::number(whole(value));
}

} // namespace nutrition_view

struct NutritionScreen::State {
    Options options;
    NutritionPreference preference;
    AthleteGoalPreference goalPreference;
    engine::TextField* age = nullptr;
    engine::TextField* height = nullptr;
    engine::TextField* weight = nullptr;
    engine::TextField* bodyFat = nullptr;
    OptionField<NutritionSex>* sexField = nullptr;
    OptionField<NutritionActivity>* activityField = nullptr;
    OptionField<NutritionGoal>* goalField = nullptr;
    engine::Text* activityLine = nullptr;
    engine::Chip* pharmaNo = nullptr;
    engine::Chip* pharmaYes = nullptr;
    engine::Text* pharmaLine = nullptr;
    engine::FilledButton* calculateButton = nullptr;
    QWidget* formCard = nullptr;
    engine::Row* prefillRow = nullptr;
    engine::Column* progress = nullptr;
    engine::Column* resultBlock = nullptr;
    QWidget* heading = nullptr;

    std::optional<NutritionSex> sex;
    std::optional<NutritionActivity> activity;
    std::optional<NutritionGoal> goal;
    bool goalChosen = false;
    bool pharma = false;
    std::optional<BodyMeasurement> newest;
    std::optional<std::pair<NutritionInput, NutritionCalibration>> result;
    std::optional<QString> error;
    bool busy = false;
    int generation = 0;
    std::optional<bool> useDiary;
    bool savingMode = false;
    bool modeSaveFailed = false;
    /// What the result block last read out: the error or the summary.
    QString spoken;
};

} // namespace veltram
