#include "energy/nutrition_calculator.h"

#include "engine/runtime/errors.h"

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

constexpr double proteinKcal = 4;
constexpr double carbohydrateKcal = 4;
constexpr double fatKcal = 9;
constexpr double lowestTarget = 1000;
constexpr double lowestBmiForLoss = 18.5;
/// The oldest age at which the athletes' equation is used.
constexpr qint64 tenHaafUpTo = 35;

bool within(double value, double minimum, double maximum) {
    return std::isfinite(value) && minimum <= value && value <= maximum;
}

double proteinTarget(const NutritionInput& input, std::optional<double> leanMass) {
    const double b = input.usesPharma ? 0.1 : 0;
    const double weight = input.weightKg;
    const bool losing = input.goal == NutritionGoal::lose;
    if (!leanMass)
        return (losing ? 1.9 + b : 1.7 + b) * weight;
    if (losing)
        return std::max((1.5 + b) * weight, (2.4 + b) * *leanMass);
    return std::clamp((2.2 + b) * *leanMass, (1.5 + b) * weight, (2.1 + b) * weight);
}

double fatShare(const NutritionInput& input) {
    if (input.sex == NutritionSex::female)
        return 0.30;
    return input.usesPharma ? 0.18 : 0.25;
}

} // namespace

QString label(NutritionSex sex) {
    return sex == NutritionSex::male ? "Мужской" : "Женский";
}

QString label(NutritionActivity activity) {
    switch (activity) {
    case NutritionActivity::low:
        return "Низкая";
    case NutritionActivity::moderate:
        return "Умеренная";
    case NutritionActivity::high:
        return "Высокая";
    case NutritionActivity::veryHigh:
        return "Очень высокая";
    }
    return {};
}

double factor(NutritionActivity activity) {
    switch (activity) {
    case NutritionActivity::low:
        return 1.4;
    case NutritionActivity::moderate:
        return 1.6;
    case NutritionActivity::high:
        return 1.8;
    case NutritionActivity::veryHigh:
        return 2.0;
    }
    return 0;
}

QString label(NutritionGoal goal) {
    switch (goal) {
    case NutritionGoal::lose:
        return "Снижение веса";
    case NutritionGoal::maintain:
        return "Поддержание веса";
    case NutritionGoal::gain:
        return "Набор массы";
    }
    return {};
}

double factor(NutritionGoal goal) {
    switch (goal) {
    case NutritionGoal::lose:
        return 0.9;
    case NutritionGoal::maintain:
        return 1.0;
    case NutritionGoal::gain:
        return 1.1;
    }
    return 0;
}

bool isUsableBodyFat(double percent) {
    return std::isfinite(percent) && percent > 0 && percent < 100;
}

double estimateRestingEnergy(qint64 ageYears, NutritionSex sex, double heightCm, double weightKg) {
    const auto age = static_cast<double>(ageYears);
    if (ageYears < 18 || ageYears > 100 || !within(weightKg, 30, 350)
        || !within(heightCm, 120, 230))
        throw ArgumentError("Проверьте возраст, массу и рост");
    const bool male = sex == NutritionSex::male;
    if (ageYears > tenHaafUpTo)
        return 10 * weightKg + 6.25 * heightCm - 5 * age + (male ? 5 : -161);
    // The athletes' equation, summed in the order in which it was published.
    double resting = (11.936 * weightKg + 587.728 * heightCm / 100) - 8.129 * age;
    if (male)
        resting += 191.027;
    return resting + 29.279;
}

NutritionEstimate estimateNutrition(const NutritionInput& input,
                                    std::optional<double> calibratedMaintenanceKcal) {
    const double resting =
        estimateRestingEnergy(input.ageYears, input.sex, input.heightCm, input.weightKg);
    if (input.bodyFat && !isUsableBodyFat(*input.bodyFat))
        throw ArgumentError("Процент жира должен быть больше 0 и меньше 100");
    const std::optional<double> leanMass =
        input.bodyFat ? std::optional((1 - *input.bodyFat / 100) * input.weightKg) : std::nullopt;

    if (input.goal == NutritionGoal::lose) {
        const double metres = input.heightCm / 100;
        if (input.weightKg / (metres * metres) < lowestBmiForLoss)
            throw ArgumentError("При ИМТ ниже 18,5 расчёт для снижения веса недоступен");
    }

    const double maintenance = calibratedMaintenanceKcal.value_or(factor(input.activity) * resting);
    if (!std::isfinite(maintenance) || maintenance <= 0)
        throw ArgumentError("Проверьте оценку поддержания");
    const double target = factor(input.goal) * maintenance;
    if (target < lowestTarget)
        throw ArgumentError("Оценка ниже 1 000 ккал в сутки. Проверьте данные и цель");

    const double protein = proteinTarget(input, leanMass);
    const double share = fatShare(input);
    const double carbohydrates = target - proteinKcal * protein - share * target;
    if (!(carbohydrates > 0))
        throw ArgumentError("Для этих параметров не получается распределить БЖУ");

    return {
        .restingKcal = resting,
        .maintenanceKcal = maintenance,
        .targetKcal = target,
        .proteinGrams = protein,
        .fatGrams = share * target / fatKcal,
        .carbohydrateGrams = carbohydrates / carbohydrateKcal,
        .leanMassKg = leanMass,
        .usesTenHaaf = input.ageYears <= tenHaafUpTo,
    };
}

} // namespace veltram
