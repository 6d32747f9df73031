/*
 * Checks the consumption arithmetic without any screen: ordinary courses, courses where binary
 * rounding would add a dose or a vial, refused input, and the splitting of doubles into decimal
 * digits. The counts must be exact, because both are rounded up and the slightest excess over a
 * whole number would add one.
 */
#include "calculators/consumption.h"

#include "engine/runtime/errors.h"
#include "tests/support/testing.h"

#include <cmath>
#include <limits>

namespace veltram::test {
namespace {

using detail::decimalPartsOf;
using engine::ArgumentError;

// Input runs dose in mg, interval in days, duration in days, concentration in mg/ml, vial volume
// in ml. The result runs administrations, total mg, total ml, vials.
struct Course {
    ConsumptionInput input;
    ConsumptionResult result;
};

TEST(Consumption, CountsAdministrationsAndVialsExactly) {
    // A started interval counts as a dose: 7 days at one in 3 is 2.33, so 3 doses, 300 mg, 1.2 ml
    // and 1 vial. An interval longer than the course, 10 days in 7, still gives 1.
    const Course courses[] = {
        {{250, 7, 7, 250, 10}, {1, 250, 1, 1}},    {{250, 3.5, 84, 250, 10}, {24, 6000, 24, 3}},
        {{500, 7, 28, 250, 1}, {4, 2000, 8, 8}},   {{100, 3, 7, 250, 10}, {3, 300, 1.2, 1}},
        {{100, 10, 7, 250, 10}, {1, 100, 0.4, 1}}, {{100, 0.5, 7, 250, 10}, {14, 1400, 5.6, 1}},
        {{100, 0.5, 1, 50, 1}, {2, 200, 4, 4}},
    };
    for (const auto& [input, result] : courses)
        EXPECT_EQ(calculateConsumption(input), result)
            << input.singleDoseMg << " mg every " << input.intervalDays << " days";
}

TEST(Consumption, CountsWhereDoubleArithmeticRoundsUpTooFar) {
    // 1.1 × 210 is 231.00000000000003 in doubles, and a ceiling of it buys a vial too many.
    const auto course = calculateConsumption({1.1, 0.5, 105, 1, 1});
    EXPECT_EQ(course.administrations, 210);
    EXPECT_EQ(course.vials, 231);
    // Proves that the plain formula does go past 231 here, so the check above would catch a return
    // to it.
    EXPECT_GT(std::ceil(1.1 * 210 / (1.0 * 1.0)), 231);

    // 2.2 × 25 ÷ 5 is 11.000000000000002 in doubles.
    EXPECT_EQ(calculateConsumption({2.2, 1, 25, 1, 5}).vials, 11);
    // 21 ÷ 0.7 is 30.000000000000004 and 21 ÷ 0.35 is 60.00000000000001 in doubles.
    EXPECT_EQ(calculateConsumption({1, 0.7, 21, 1, 1}).administrations, 30);
    EXPECT_EQ(calculateConsumption({1, 0.35, 21, 1, 1}).administrations, 60);
    EXPECT_EQ(calculateConsumption({1, 0.3, 3, 1, 1}).administrations, 10);
}

TEST(Consumption, RefusesBadInputInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The first case has three bad values and must name the dose, and the fourth must name the
    // concentration before the volume. The last four pass as finite and positive but fail later: 7
    // ÷ 1e-300 is 7e300 doses, 14 × 1e308 mg overflows a double, 1e-300 ÷ 1e300 ml falls below the
    // smallest one, and 1 ÷ 1e-300 is 1e300 vials.
    const std::pair<ConsumptionInput, const char*> cases[] = {
        {{0, 7, 7, 0, 0}, "Разовая доза: укажите конечное число больше нуля."},
        {{nan, 7, 7, 250, 10}, "Разовая доза: укажите конечное число больше нуля."},
        {{-0.0, 7, 7, 250, 10}, "Разовая доза: укажите конечное число больше нуля."},
        {{250, 7, 7, inf, 0}, "Концентрация: укажите конечное число больше нуля."},
        {{250, 7, 7, 250, -1}, "Объём флакона: укажите конечное число больше нуля."},
        {{250, 0, 7, 250, 10}, "Интервал и длительность должны быть больше нуля."},
        {{250, inf, 7, 250, 10}, "Интервал и длительность должны быть больше нуля."},
        {{250, 7, 0, 250, 10}, "Интервал и длительность должны быть больше нуля."},
        {{250, 1e-300, 7, 250, 10}, "Количество введений слишком велико для расчёта"},
        {{1e308, 0.5, 7, 250, 10}, "Значения слишком велики или малы для расчёта."},
        {{1e-300, 1, 1, 1e300, 10}, "Значения слишком велики или малы для расчёта."},
        {{1, 1, 1, 1, 1e-300}, "Количество флаконов слишком велико для расчёта."},
    };
    for (const auto& [input, message] : cases)
        EXPECT_EQ(failureOf<ArgumentError>([&input = input] { calculateConsumption(input); }),
                  QString(message))
            << message;
}

TEST(Consumption, ReadsDoublesByTheirShortestText) {
    // A value is its digits times a power of ten: 123456.789 is 123456789 × 10^-3. Trailing zeros
    // stay, so 250.0 is "2500" with -1. The last two cases are the smallest and largest positive
    // doubles; the largest has 16 digits after the point, and 308 - 16 is 292.
    const std::pair<double, detail::DecimalParts> cases[] = {
        {250.0, {"2500", -1}},
        {1e21, {"1", 21}},
        {1.5e-7, {"15", -8}},
        {0.1, {"1", -1}},
        {3.5, {"35", -1}},
        {1.1, {"11", -1}},
        {123456.789, {"123456789", -3}},
        {0.000001, {"1", -6}},
        {5e-324, {"5", -324}},
        {1.7976931348623157e308, {"17976931348623157", 292}},
    };
    for (const auto& [value, parts] : cases)
        EXPECT_EQ(decimalPartsOf(value), parts) << value;
}

} // namespace
} // namespace veltram::test
