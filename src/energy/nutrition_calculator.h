#pragma once

// Resting energy and the daily calorie and macronutrient targets of a person. Nothing is rounded:
// the screens round for display. Every failure is an ArgumentError with the sentence to show.

#include "data/enum_names.h"

#include <QString>

#include <optional>

namespace veltram {

enum class NutritionSex { male, female };

template <>
struct EnumNames<NutritionSex> {
    static constexpr auto type = "NutritionSex";
    static constexpr std::array members = {"male", "female"};
};

enum class NutritionActivity { low, moderate, high, veryHigh };

template <>
struct EnumNames<NutritionActivity> {
    static constexpr auto type = "NutritionActivity";
    static constexpr std::array members = {"low", "moderate", "high", "veryHigh"};
};

enum class NutritionGoal { lose, maintain, gain };

template <>
struct EnumNames<NutritionGoal> {
    static constexpr auto type = "NutritionGoal";
    static constexpr std::array members = {"lose", "maintain", "gain"};
};

QString label(NutritionSex sex);
QString label(NutritionActivity activity);
/// What resting energy is multiplied by into maintenance.
double factor(NutritionActivity activity);
QString label(NutritionGoal goal);
/// What maintenance is multiplied by into the daily target.
double factor(NutritionGoal goal);

struct NutritionInput {
    NutritionSex sex = NutritionSex::male;
    qint64 ageYears = 0;
    double weightKg = 0;
    double heightCm = 0;
    NutritionActivity activity = NutritionActivity::moderate;
    NutritionGoal goal = NutritionGoal::maintain;
    /// Percent; when given, finite, above 0 and below 100.
    std::optional<double> bodyFat;
    /// Raises the protein coefficients and lowers the fat share of men.
    bool usesPharma = false;
};

struct NutritionEstimate {
    double restingKcal = 0;
    /// The calibrated value when one was given.
    double maintenanceKcal = 0;
    double targetKcal = 0;
    double proteinGrams = 0;
    double fatGrams = 0;
    double carbohydrateGrams = 0;
    /// Only when the body fat was given.
    std::optional<double> leanMassKg;
    /// The age is 35 or less, so the athletes' equation gave the resting energy.
    bool usesTenHaaf = false;

    bool operator==(const NutritionEstimate&) const = default;
};

/// Resting energy in kcal per day: the ten Haaf equation up to 35 years, Mifflin–St Jeor above.
/// Fails with "Проверьте возраст, массу и рост" outside 18..100 years, 30..350 kg, 120..230 cm.
double estimateRestingEnergy(qint64 ageYears, NutritionSex sex, double heightCm, double weightKg);

/// The targets of a day. A calibrated maintenance replaces the one of the activity level.
NutritionEstimate estimateNutrition(const NutritionInput& input,
                                    std::optional<double> calibratedMaintenanceKcal = {});

/// A body-fat percentage that can be used: finite, above 0 and below 100.
bool isUsableBodyFat(double percent);

} // namespace veltram
