#include "energy/nutrition_calculator.h"

#include "engine/runtime/errors.h"
#include "tests/support/testing.h"

#include <limits>

namespace veltram::test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

constexpr auto badPerson = "Проверьте возраст, массу и рост";
constexpr auto badBodyFat = "Процент жира должен быть больше 0 и меньше 100";
constexpr auto lowBmi = "При ИМТ ниже 18,5 расчёт для снижения веса недоступен";
constexpr auto badMaintenance = "Проверьте оценку поддержания";
constexpr auto lowTarget = "Оценка ниже 1 000 ккал в сутки. Проверьте данные и цель";
constexpr auto noSplit = "Для этих параметров не получается распределить БЖУ";

const NutritionInput man{
    .sex = NutritionSex::male, .ageYears = 30, .weightKg = 80, .heightCm = 180};

NutritionInput with(NutritionInput input, void (*change)(NutritionInput&)) {
    change(input);
    return input;
}

TEST(NutritionEstimate, OfAManAtMaintenance) {
    const NutritionEstimate estimate = estimateNutrition(man);
    EXPECT_DOUBLE_EQ(estimate.restingKcal, 1989.2264);
    EXPECT_DOUBLE_EQ(estimate.maintenanceKcal, 3182.76224);
    EXPECT_DOUBLE_EQ(estimate.targetKcal, 3182.76224);
    EXPECT_DOUBLE_EQ(estimate.proteinGrams, 136);
    EXPECT_DOUBLE_EQ(estimate.fatGrams, 88.41006222222222);
    EXPECT_DOUBLE_EQ(estimate.carbohydrateGrams, 460.76792);
    EXPECT_EQ(estimate.leanMassKg, std::nullopt);
    EXPECT_TRUE(estimate.usesTenHaaf);
}

TEST(NutritionEstimate, OfAWomanLosingWeightWithPharma) {
    const NutritionEstimate estimate = estimateNutrition({
        .sex = NutritionSex::female,
        .ageYears = 40,
        .weightKg = 65,
        .heightCm = 165,
        .activity = NutritionActivity::low,
        .goal = NutritionGoal::lose,
        .bodyFat = 30,
        .usesPharma = true,
    });
    EXPECT_DOUBLE_EQ(estimate.restingKcal, 1320.25);
    EXPECT_DOUBLE_EQ(estimate.maintenanceKcal, 1848.35);
    EXPECT_DOUBLE_EQ(estimate.targetKcal, 1663.515);
    EXPECT_DOUBLE_EQ(estimate.leanMassKg.value(), 45.5);
    // The lean-mass term, 2.5 × 45.5, beats 1.6 × 65 = 104.
    EXPECT_DOUBLE_EQ(estimate.proteinGrams, 113.75);
    // Women keep a 30 % fat share with pharma too.
    EXPECT_DOUBLE_EQ(estimate.fatGrams, 55.4505);
    EXPECT_DOUBLE_EQ(estimate.carbohydrateGrams, 177.365125);
    EXPECT_FALSE(estimate.usesTenHaaf);
}

TEST(NutritionEstimate, RestingEnergySwitchesEquationsAfter35) {
    EXPECT_DOUBLE_EQ(estimateRestingEnergy(35, NutritionSex::female, 170, 60),
                     (11.936 * 60 + 587.728 * 170 / 100) - 8.129 * 35 + 29.279);
    EXPECT_TRUE(estimateNutrition(with(man, [](NutritionInput& input) {
                    input.ageYears = 35;
                })).usesTenHaaf);
    EXPECT_DOUBLE_EQ(estimateRestingEnergy(36, NutritionSex::male, 180, 80), 800 + 1125 - 180 + 5);
    EXPECT_FALSE(estimateNutrition(with(man, [](NutritionInput& input) {
                     input.ageYears = 36;
                 })).usesTenHaaf);
    EXPECT_DOUBLE_EQ(estimateRestingEnergy(36, NutritionSex::female, 180, 80),
                     800 + 1125 - 180 - 161);
}

TEST(NutritionEstimate, RestingEnergyNeedsAPersonInRange) {
    const struct {
        qint64 age;
        double height;
        double weight;
        bool valid;
    } cases[] = {
        {17, 180, 80, false},   {101, 180, 80, false},      {30, 180, 29.9, false},
        {30, 180, nan, false},  {30, 180, infinity, false}, {30, 230.5, 80, false},
        {30, 119.9, 80, false}, {30, nan, 80, false},       {18, 120, 30, true},
        {100, 230, 350, true},  {30, 180, 350.1, false},
    };
    for (const auto& entry : cases) {
        const auto resting = [&] {
            estimateRestingEnergy(entry.age, NutritionSex::male, entry.height, entry.weight);
        };
        if (entry.valid)
            EXPECT_NO_THROW(resting()) << entry.age << " " << entry.height << " " << entry.weight;
        else
            EXPECT_EQ(failureOf<ArgumentError>(resting), badPerson)
                << entry.age << " " << entry.height << " " << entry.weight;
    }
}

TEST(NutritionEstimate, KeepsProteinFromLeanMassWithinItsRange) {
    const struct {
        double bodyFat;
        double leanMass;
        double protein;
    } cases[] = {{15, 68, 149.6}, {40, 48, 120}, {3, 77.6, 168}};
    for (const auto& entry : cases) {
        NutritionInput input = man;
        input.bodyFat = entry.bodyFat;
        const NutritionEstimate estimate = estimateNutrition(input);
        EXPECT_DOUBLE_EQ(estimate.leanMassKg.value(), entry.leanMass) << entry.bodyFat;
        EXPECT_NEAR(estimate.proteinGrams, entry.protein, 1e-9) << entry.bodyFat;
    }
    NutritionInput losing = man;
    losing.goal = NutritionGoal::lose;
    EXPECT_DOUBLE_EQ(estimateNutrition(losing).proteinGrams, 1.9 * 80);
    losing.usesPharma = true;
    EXPECT_DOUBLE_EQ(estimateNutrition(losing).proteinGrams, 2.0 * 80);
    losing.bodyFat = 10;
    EXPECT_DOUBLE_EQ(estimateNutrition(losing).proteinGrams, 2.5 * 72);
}

TEST(NutritionEstimate, LowersTheFatShareOfMenWithPharma) {
    NutritionInput input = man;
    input.goal = NutritionGoal::gain;
    input.usesPharma = true;
    const NutritionEstimate estimate = estimateNutrition(input);
    EXPECT_DOUBLE_EQ(estimate.targetKcal, 1.1 * 3182.76224);
    EXPECT_DOUBLE_EQ(estimate.fatGrams, 0.18 * estimate.targetKcal / 9);
    EXPECT_DOUBLE_EQ(estimate.proteinGrams, 1.8 * 80);
}

TEST(NutritionEstimate, FailsOnTheFirstCheckInItsOrder) {
    const auto input = [](NutritionInput value) { return value; };
    const struct {
        NutritionInput input;
        std::optional<double> calibrated;
        const char* failure;
    } cases[] = {
        {input({.ageYears = 17, .weightKg = 80, .heightCm = 180, .bodyFat = 0}), 2500, badPerson},
        {input({.ageYears = 30, .weightKg = 80, .heightCm = 180, .bodyFat = 0}), {}, badBodyFat},
        {input({.ageYears = 30, .weightKg = 80, .heightCm = 180, .bodyFat = 100}), {}, badBodyFat},
        {input({.ageYears = 30, .weightKg = 80, .heightCm = 180, .bodyFat = nan}), {}, badBodyFat},
        {input({.ageYears = 30,
                .weightKg = 73.6,
                .heightCm = 200,
                .goal = NutritionGoal::lose,
                .bodyFat = 100}),
         {},
         badBodyFat},
        {input({.ageYears = 30, .weightKg = 73.6, .heightCm = 200, .goal = NutritionGoal::lose}), 0,
         lowBmi},
        {man, 0, badMaintenance},
        {man, -1, badMaintenance},
        {man, nan, badMaintenance},
        {man, infinity, badMaintenance},
        {man, 999.9, lowTarget},
        {input({.ageYears = 30, .weightKg = 80, .heightCm = 180, .goal = NutritionGoal::lose}),
         1111, lowTarget},
        // 4 × 300 g of protein and 25 % fat leave exactly nothing for carbohydrates.
        {input({.ageYears = 30, .weightKg = 200, .heightCm = 180, .bodyFat = 50}), 1600, noSplit},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(
            failureOf<ArgumentError>([&] { estimateNutrition(entry.input, entry.calibrated); }),
            entry.failure)
            << entry.failure;
}

TEST(NutritionEstimate, AcceptsTheBoundsThemselves) {
    NutritionInput lean{
        .ageYears = 30, .weightKg = 74, .heightCm = 200, .goal = NutritionGoal::lose};
    EXPECT_NO_THROW(estimateNutrition(lean)) << "a BMI of 18.5 may lose weight";
    lean.weightKg = 73.6;
    lean.goal = NutritionGoal::maintain;
    EXPECT_NO_THROW(estimateNutrition(lean)) << "a BMI of 18.4 may keep it";

    const NutritionEstimate floor = estimateNutrition(man, 1000);
    EXPECT_EQ(floor.targetKcal, 1000);
    EXPECT_EQ(floor.maintenanceKcal, 1000);
    EXPECT_DOUBLE_EQ(floor.restingKcal, 1989.2264);
    EXPECT_NEAR(floor.carbohydrateGrams, (1000 - 4 * 136.0 - 250) / 4, 1e-9);
}

TEST(NutritionLabels, NameEveryMember) {
    EXPECT_EQ(label(NutritionSex::female), "Женский");
    EXPECT_EQ(label(NutritionActivity::veryHigh), "Очень высокая");
    EXPECT_EQ(factor(NutritionActivity::high), 1.8);
    EXPECT_EQ(label(NutritionGoal::gain), "Набор массы");
    EXPECT_EQ(factor(NutritionGoal::lose), 0.9);
}

} // namespace
} // namespace veltram::test
