#include "calculators/residue_comparison.h"

#include "engine/runtime/errors.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <cmath>

namespace veltram::test {
namespace {

using namespace std::chrono;

Instant utc(const char* text) {
    return *Instant::fromIso8601(QString::fromLatin1(text));
}

const Instant start = utc("2026-03-02T08:00:00Z");

PeptidePoint point(Instant at, double amount, std::optional<double> halfLife = std::nullopt,
                   bool forecast = true) {
    return {.time = ClockTime::inUtc(at),
            .amount = amount,
            .forecast = forecast,
            .halfLifeHours = halfLife};
}

TEST(ComparisonLookup, FindsTheFirstPointStrictlyLater) {
    const std::vector<PeptidePoint> curve = {point(start, 1), point(start + hours(1), 2),
                                             point(start + hours(1), 3),
                                             point(start + hours(2), 4)};
    const std::pair<Instant, qsizetype> cases[] = {
        {start - microseconds(1), 0}, {start, 1},
        {start + minutes(30), 1},     {start + hours(1), 3},
        {start + hours(2), 4},        {start + hours(3), 4},
    };
    for (const auto& [at, index] : cases)
        EXPECT_EQ(firstComparisonPointAfter(curve, at), index) << at.toIso8601().toStdString();
    EXPECT_EQ(firstComparisonPointAfter({}, start), 0);
}

TEST(ComparisonLookup, ReadsValuesAtAndBetweenPoints) {
    const Instant mid = start + hours(1);
    const Instant end = start + hours(2);
    struct Case {
        const char* name;
        std::vector<PeptidePoint> curve;
        Instant at;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"one point at its instant", {point(start, 7)}, start, 7},
        {"one point elsewhere", {point(start, 7)}, start + microseconds(1), std::nullopt},
        {"before the curve", {point(start, 1), point(end, 1)}, start - hours(1), std::nullopt},
        {"after the curve", {point(start, 1), point(end, 1)}, end + hours(1), std::nullopt},
        {"at a dose: after it",
         {point(start, 1), point(mid, 2), point(mid, 5), point(end, 3)},
         mid,
         5},
        {"geometric halfway", {point(start, 8), point(end, 2)}, mid, 4},
        {"linear halfway to 0", {point(start, 8), point(end, 0)}, mid, 4},
        {"the last point", {point(start, 8), point(end, 2)}, end, 2},
        {"decays with its half-life",
         {point(start, 10, 24), point(start + hours(48), 100)},
         start + hours(24),
         5},
    };
    for (const Case& each : cases) {
        const std::optional<double> value = comparisonValueAt(each.curve, each.at);
        ASSERT_EQ(value.has_value(), each.value.has_value()) << each.name;
        if (value) {
            EXPECT_NEAR(*value, *each.value, 1e-12) << each.name;
        }
    }
    EXPECT_FALSE(comparisonValueAt({}, start));
}

HalfLifeRegimen weekly(double dose, double halfLifeDays, int endWeek = 2) {
    return {.id = "0",
            .doseMg = dose,
            .intervalDays = 7,
            .startWeek = 1,
            .endWeek = endWeek,
            .halfLifeDays = halfLifeDays};
}

ComparisonScenario scenarioOf(Instant from, Instant plotStart, int weeks = 2) {
    const HalfLifePlot plot = calculateHalfLifePlot(halfLifeTimeFrom(ClockTime::inUtc(plotStart)),
                                                    {weekly(10, 7, weeks)}, weeks);
    return ComparisonScenario(ClockTime::inUtc(from), plot, {"1. Тестостерон"}, {4});
}

TEST(ComparisonScenarioCurve, IsAForecastOfTheRowsDosesInTheWindow) {
    const ComparisonScenario scenario = scenarioOf(start, start);
    const auto curve =
        scenario.curve(0, ClockTime::inUtc(start), ClockTime::inUtc(start + days(10)));
    ASSERT_FALSE(curve.empty());
    EXPECT_TRUE(std::ranges::all_of(curve, [](const PeptidePoint& p) { return p.forecast; }));
    EXPECT_EQ(curve.front().time.at, start);
    EXPECT_EQ(curve.back().time.at, start + days(10));
    EXPECT_NEAR(*comparisonValueAt(curve, start), 10, 1e-9);
    EXPECT_NEAR(*comparisonValueAt(curve, start + days(7) - microseconds(1)), 5, 1e-6);
    EXPECT_NEAR(*comparisonValueAt(curve, start + days(7)), 15, 1e-9);
    EXPECT_TRUE(curve.front().time.utc);
}

TEST(ComparisonScenarioCurve, CarriesEarlierDosesIntoALaterWindow) {
    const ComparisonScenario scenario = scenarioOf(start, start);
    const auto curve =
        scenario.curve(0, ClockTime::inUtc(start + days(3)), ClockTime::inUtc(start + days(5)));
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().time.at, start + days(3));
    EXPECT_NEAR(curve.front().amount, 10 * std::exp2(-3.0 / 7), 1e-9);
}

TEST(ComparisonScenarioCurve, StartsAtTheSchemeAndEndsWithThePlot) {
    const ComparisonScenario scenario = scenarioOf(start, start);
    const auto early =
        scenario.curve(0, ClockTime::inUtc(start - days(4)), ClockTime::inUtc(start + days(2)));
    ASSERT_FALSE(early.empty());
    EXPECT_EQ(early.front().time.at, start);
    EXPECT_TRUE(
        scenario.curve(0, ClockTime::inUtc(start - days(9)), ClockTime::inUtc(start - days(1)))
            .empty());
    EXPECT_TRUE(
        scenario.curve(0, ClockTime::inUtc(start + days(15)), ClockTime::inUtc(start + days(30)))
            .empty());
    // A window that runs backwards, and a row the plot lacks.
    EXPECT_TRUE(
        scenario.curve(0, ClockTime::inUtc(start + days(2)), ClockTime::inUtc(start)).empty());
    EXPECT_TRUE(
        scenario.curve(3, ClockTime::inUtc(start), ClockTime::inUtc(start + days(2))).empty());
}

TEST(ComparisonScenarioCurve, ShiftsThePlotToTheScenariosStart) {
    const Instant later = start + days(20) + hours(3);
    const ComparisonScenario scenario = scenarioOf(later, start);
    const auto curve =
        scenario.curve(0, ClockTime::inUtc(later), ClockTime::inUtc(later + days(10)));
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().time.at, later);
    EXPECT_NEAR(*comparisonValueAt(curve, later + days(7)), 15, 1e-9);
    EXPECT_TRUE(
        scenario.curve(0, ClockTime::inUtc(start), ClockTime::inUtc(start + days(10))).empty());
}

TEST(ComparisonScenarioCurve, CountsDaysOnTheLocalClockAcrossSummerTime) {
    const ScopedTimeZone zone("Europe/Berlin");
    const Instant monday = Instant::fromLocal(QDate(2026, 3, 23), QTime(9, 0));
    const HalfLifePlot plot =
        calculateHalfLifePlot(halfLifeTimeFrom(ClockTime::local(monday)), {weekly(10, 7)}, 2);
    const ComparisonScenario scenario(ClockTime::local(monday), plot, {"1. A"}, {1});
    const auto curve =
        scenario.curve(0, ClockTime::local(monday), ClockTime::local(monday + days(10)));
    // The second dose is at 09:00 a week later, 167 hours on, after the clocks went forward.
    const Instant second = Instant::fromLocal(QDate(2026, 3, 30), QTime(9, 0));
    EXPECT_EQ(second - monday, hours(167));
    EXPECT_LT(*comparisonValueAt(curve, second - microseconds(1)) + 9,
              *comparisonValueAt(curve, second));
}

TEST(ComparisonWindowArithmetic, ShowsTwentyFourPixelsADay) {
    const Instant end = start + days(90);
    struct Case {
        Instant periodEnd;
        double width;
        double fraction;
        qint64 visibleDays;
        qint64 startDay;
    };
    const Case cases[] = {
        {start + days(10), 720, 0, 10, 0}, {end, 720, 0, 30, 0}, {end, 720, 1, 30, 60},
        {end, 720, 0.5, 30, 30},           {end, 10, 0, 1, 0},   {start + days(3), 0, 1, 1, 2},
    };
    for (const Case& each : cases) {
        const auto window =
            ComparisonWindow::of(start, each.periodEnd, start, each.fraction, each.width);
        EXPECT_EQ(window.visible, microseconds(days(each.visibleDays)).count()) << each.width;
        EXPECT_EQ(window.start, start + days(each.startDay)) << each.width;
        EXPECT_EQ(window.end, window.start + days(each.visibleDays));
        EXPECT_EQ(window.pages(), window.range > 0);
    }
    const auto fits = ComparisonWindow::of(start, start + days(10), start, 0, 720);
    EXPECT_FALSE(fits.pages());
}

TEST(ComparisonWindowArithmetic, PagesByOneVisibleSpanAndDragsWithThePointer) {
    const auto window = ComparisonWindow::of(start, start + days(90), start, 1, 720);
    // Two pages back from the end of 90 days at 720 pixels: 1 - 2 × 30/60 = 0.
    EXPECT_DOUBLE_EQ(window.page(window.page(1, -1), -1), 0);
    EXPECT_DOUBLE_EQ(window.page(0, 1), 0.5);
    // A drag of the whole width moves one visible span.
    EXPECT_DOUBLE_EQ(window.drag(1, 720), 0.5);
    EXPECT_DOUBLE_EQ(window.drag(0.5, -360), 0.75);
    const auto whole = ComparisonWindow::of(start, start + days(10), start, 0, 720);
    EXPECT_DOUBLE_EQ(whole.drag(0.3, 100), 0.3);
}

TEST(ComparisonWindowArithmetic, ClampsTheCursorAndStepsAFortyEighthOfTheWindow) {
    const auto day = ComparisonWindow::of(start, start + days(1), start + hours(30), 0, 720);
    EXPECT_EQ(day.cursor, start + days(1));
    EXPECT_EQ(day.cursorStep, microseconds(minutes(30)).count());
    EXPECT_EQ(day.step(-1), start + days(1) - minutes(30));
    EXPECT_EQ(day.step(1), start + days(1));
    const auto month = ComparisonWindow::of(start, start + days(90), start - days(1), 0, 720);
    EXPECT_EQ(month.cursor, start);
    EXPECT_EQ(month.cursorStep, microseconds(hours(15)).count());
    EXPECT_EQ(month.step(-1), start);
    EXPECT_EQ(month.step(2), start + hours(30));
}

TEST(ComparisonWindowArithmetic, PicksTheInstantUnderThePointer) {
    const auto window = ComparisonWindow::of(start, start + days(10), start, 0, 244);
    EXPECT_EQ(window.pick(-5), start);
    EXPECT_EQ(window.pick(2), start);
    EXPECT_EQ(window.pick(122), start + days(5));
    EXPECT_EQ(window.pick(242), start + days(10));
    EXPECT_EQ(window.pick(400), start + days(10));
}

TEST(ComparisonNumbers, WriteFourSignificantDigitsWithAComma) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {0.00005, "5,00e-5"},
        {123.456, "123,5"},
        {0.0123456, "0,01235"},
        {12345678, "1,23e+7"},
        {12.5, "12,5"},
        {0.25, "0,25"},
        {250, "250"},
        {1234567, "1235000"},
        {0.0001, "0,0001"},
        {9999999, "10000000"},
        {3, "3"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(comparisonNumberText(value), QString::fromUtf8(text)) << value;
}

} // namespace
} // namespace veltram::test
