#include "calculators/half_life_model.h"

#include "calculators/exact_counts.h"
#include "engine/runtime/errors.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <cmath>
#include <limits>

namespace veltram::test {
namespace {

using engine::ArgumentError;

const Instant start = *Instant::fromIso8601("2026-03-02T08:00:00Z");

HalfLifeTime inUtc() {
    return halfLifeTimeFrom(ClockTime::inUtc(start));
}

HalfLifeRegimen row(double dose, double interval, double halfLife, int startWeek = 1,
                    int endWeek = 1, int offset = 0, QString id = "0") {
    return {.id = std::move(id),
            .doseMg = dose,
            .intervalDays = interval,
            .startWeek = startWeek,
            .endWeek = endWeek,
            .halfLifeDays = halfLife,
            .weekdayOffset = offset};
}

/// The indexes of the points at that day.
std::vector<size_t> pointsAt(const HalfLifePlot& plot, double day) {
    std::vector<size_t> found;
    for (size_t index = 0; index < plot.pointCount(); ++index)
        if (plot.days()[index] == day)
            found.push_back(index);
    return found;
}

TEST(HalfLifeModel, CountsAdministrationsOnTheDecimalDigits) {
    EXPECT_EQ(stepsWithin(21, 0.7), 30);
    EXPECT_EQ(std::ceil(21 / 0.7), 31);
    EXPECT_EQ(stepsWithin(7, 3.5), 2);
    EXPECT_EQ(stepsWithin(18, 7), 3);
    EXPECT_EQ(stepsWithin(1, 1e-7), 10'000'000);
    EXPECT_EQ(stepsWithin(7, 1e21), 1);
    EXPECT_EQ(calculateHalfLifePlot(inUtc(), {row(10, 0.7, 5, 1, 3)}, 3).administrations(),
              std::vector<qint64>{30});
}

TEST(HalfLifeModel, DosesAtTheStartOfTheRow) {
    const auto plot = calculateHalfLifePlot(inUtc(), {row(100, 3.5, 5)}, 1);
    EXPECT_EQ(plot.administrations(), std::vector<qint64>{2});
    const auto first = pointsAt(plot, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(plot.point(first[0]), (HalfLifePoint{0, {0}, {0}}));
    EXPECT_EQ(plot.point(first[1]).amounts, std::vector<double>{100});
    EXPECT_EQ(pointsAt(plot, 3.5).size(), 2u);
    EXPECT_NEAR(plot.amounts(0)[pointsAt(plot, 3.5)[1]], 100 + 100 * std::exp2(-0.7), 1e-9);
    EXPECT_EQ(plot.days().front(), 0);
    EXPECT_EQ(plot.days().back(), 7);
    EXPECT_TRUE(std::ranges::is_sorted(plot.days()));
}

TEST(HalfLifeModel, PlacesALaterRowOnItsWeekday) {
    const auto plot = calculateHalfLifePlot(inUtc(), {row(50, 7, 5, 2, 4, 3)}, 4);
    EXPECT_EQ(plot.administrations(), std::vector<qint64>{3});
    for (const double day : {10.0, 17.0, 24.0})
        EXPECT_EQ(pointsAt(plot, day).size(), 2u) << day;
    // Nothing is there before the first dose, and nothing is refined there.
    for (size_t index = 0; index < plot.pointCount() && plot.days()[index] < 10; ++index) {
        EXPECT_EQ(plot.amounts(0)[index], 0);
        EXPECT_EQ(plot.rates(0)[index], 0);
        const double day = plot.days()[index];
        const double base = day * 720 / 28;
        EXPECT_TRUE(std::abs(base - std::round(base)) < 1e-9 || day * 2 == std::round(day * 2))
            << day;
    }
}

TEST(HalfLifeModel, DecaysRepeatedDosesExactly) {
    const auto plot = calculateHalfLifePlot(inUtc(), {row(100, 7, 7, 1, 3)}, 3);
    const auto atDay = [&](double day, size_t which) {
        return plot.amounts(0)[pointsAt(plot, day).at(which)];
    };
    EXPECT_NEAR(atDay(7, 0), 50, 1e-9);
    EXPECT_NEAR(atDay(7, 1), 150, 1e-9);
    EXPECT_NEAR(atDay(14, 0), 75, 1e-9);
    EXPECT_NEAR(atDay(14, 1), 175, 1e-9);
    EXPECT_NEAR(atDay(21, 0), 87.5, 1e-9);
    const size_t last = plot.pointCount() - 1;
    EXPECT_NEAR(plot.rates(0)[last], std::log(2) / 7 * plot.amounts(0)[last], 1e-12);
}

TEST(HalfLifeModel, DecaysOverTheRealHoursOfAChangeOfTheClock) {
    // 23 March 2026 is a Monday; the clocks in Berlin go forward on the 29th.
    const ScopedTimeZone zone("Europe/Berlin");
    const Instant monday = Instant::fromLocal(QDate(2026, 3, 23), QTime(8, 0));
    const auto plot = calculateHalfLifePlot(halfLifeTimeFrom(ClockTime::local(monday)),
                                            {row(100, 14, 1, 1, 2)}, 2);
    EXPECT_NEAR(plot.amounts(0)[pointsAt(plot, 7).at(0)], 100 * std::exp2(-167.0 / 24), 1e-9);
    EXPECT_NEAR(plot.amounts(0)[pointsAt(plot, 14).at(0)], 100 * std::exp2(-335.0 / 24), 1e-9);
    // The half day across the change lasts 11 hours.
    EXPECT_NEAR(plot.amounts(0)[pointsAt(plot, 6).at(0)]
                    / plot.amounts(0)[pointsAt(plot, 5.5).at(0)],
                std::exp2(-11.0 / 24), 1e-12);
    const auto between = plot.pointAt(5.75);
    ASSERT_TRUE(between);
    EXPECT_NEAR(between->amounts[0] / plot.amounts(0)[pointsAt(plot, 5.5).at(0)],
                std::exp2(-5.5 / 24), 1e-12);
}

TEST(HalfLifeModel, RefinesSoThatChordsStayWithinATenthOfAPercentOfThePeak) {
    // A 55-minute half-life over half-day samples needs points in between.
    const auto plot = calculateHalfLifePlot(inUtc(), {row(100, 7, 0.03819444444444445)}, 1);
    // 721 base days, 12 more half days and the dose: the rest are refinement points.
    EXPECT_GT(plot.pointCount(), 734u);
    const double lambda = std::log(2) / 0.03819444444444445;
    const auto days = plot.days();
    const auto amounts = plot.amounts(0);
    for (size_t index = 2; index < plot.pointCount(); ++index) {
        if (days[index] == days[index - 1])
            continue;
        const double middle = (days[index] + days[index - 1]) / 2;
        const double exact = 100 * std::exp(-lambda * middle);
        EXPECT_LE((amounts[index] + amounts[index - 1]) / 2 - exact, 0.1 * 1.05) << days[index];
        const double expected = 100 * std::exp(-lambda * days[index]);
        EXPECT_NEAR(amounts[index], expected, 1e-7 * expected + 1e-12) << days[index];
    }
}

TEST(HalfLifeModel, ReadsAnyDay) {
    const auto plot = calculateHalfLifePlot(inUtc(), {row(100, 3.5, 5, 1, 1, 1)}, 1);
    EXPECT_EQ(plot.pointAt(-1), plot.point(0));
    EXPECT_EQ(plot.pointAt(99), plot.point(plot.pointCount() - 1));
    EXPECT_EQ(plot.pointAt(1)->amounts, std::vector<double>{100});
    const double sample = plot.days()[pointsAt(plot, 1)[1] + 1];
    const double day = 1 + (sample - 1) / 3;
    const auto between = plot.pointAt(day);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->day, day);
    EXPECT_NEAR(between->amounts[0], 100 * std::exp2(-(day - 1) / 5), 1e-9);
    EXPECT_NEAR(between->rates[0], std::log(2) / 5 * between->amounts[0], 1e-12);
    EXPECT_FALSE(HalfLifePlot().pointAt(0));
}

TEST(HalfLifeModel, RefusesInTheOrderOfItsChecks) {
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<HalfLifeRegimen> rows;
        int weeks;
        const char16_t* message;
    };
    const auto six = std::vector<HalfLifeRegimen>(7, row(1, 1, 1));
    const Case cases[] = {
        {{row(-1, 1, 1)}, 0, u"Период графика должен быть от 1 до 52 недель."},
        {{row(1, 1, 1)}, 53, u"Период графика должен быть от 1 до 52 недель."},
        {{}, 1, u"Добавьте от 1 до 6 строк препарата."},
        {six, 1, u"Добавьте от 1 до 6 строк препарата."},
        {{row(1, 1, 1, 1, 1, 0, "1"), row(-1, 1, 1, 1, 1, 0, "1")},
         1,
         u"У каждой строки должен быть уникальный идентификатор."},
        {{row(-1, 1, 1, 1, 1, 0, "  ")},
         1,
         u"У каждой строки должен быть уникальный идентификатор."},
        {{row(0, -1, 1)}, 1, u"Разовая доза: укажите конечное число больше нуля."},
        {{row(infinite, 1, 1)}, 1, u"Разовая доза: укажите конечное число больше нуля."},
        {{row(1, std::nan(""), 0)}, 1, u"Интервал: укажите конечное число больше нуля."},
        {{row(1, 1, 0, 0)}, 1, u"Период полувыведения: укажите конечное число больше нуля."},
        {{row(1, 1, 1, 0)}, 1, u"Недели начала и окончания должны входить в график."},
        {{row(1, 1, 1, 2, 1)}, 2, u"Недели начала и окончания должны входить в график."},
        {{row(1, 1, 1, 1, 3)}, 2, u"Недели начала и окончания должны входить в график."},
        {{row(1, 1, 5e-324, 1, 1, 9)}, 1, u"Период полувыведения слишком мал для расчёта."},
        {{row(1, 1, 1, 1, 1, 7)}, 1, u"Смещение дня недели должно быть от 0 до 6"},
        {{row(1, 1, 1, 1, 1, -1)}, 1, u"Смещение дня недели должно быть от 0 до 6"},
        {{row(1e308, 0.0006, 1)}, 1, u"На одном графике допускается до 10 000 введений."},
        {{row(1, 0.0014, 1, 1, 2, 0, "a"), row(1, 0.0014, 1, 1, 2, 0, "b")},
         2,
         u"На одном графике допускается до 10 000 введений."},
        {{row(1e308, 1, 1)}, 1, u"Общий объём введённых мг слишком велик для расчёта."},
        {{row(1, 0.3333333333333333, 1, 1, 1, 6)},
         1,
         u"Точность интервала слишком высока для этого периода графика."},
        {{row(1e308, 7, 0.001)}, 1, u"Значения слишком велики для построения графика."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            failureOf<ArgumentError>([&] { calculateHalfLifePlot(inUtc(), c.rows, c.weeks); }),
            QString::fromUtf16(c.message))
            << QString::fromUtf16(c.message);

    const HalfLifeTime backwards = [](double day) {
        return ClockTime::inUtc(start - std::chrono::hours(qint64(day * 24)));
    };
    EXPECT_EQ(
        failureOf<ArgumentError>([&] { calculateHalfLifePlot(backwards, {row(1, 1, 1)}, 1); }),
        "Проверьте даты графика");
}

TEST(HalfLifeModel, KeepsRowsApartAndDosesThemTogether) {
    const auto plot = calculateHalfLifePlot(
        inUtc(), {row(100, 7, 7, 1, 2, 0, "a"), row(40, 3.5, 1.15, 1, 2, 0, "b")}, 2);
    EXPECT_EQ(plot.administrations(), (std::vector<qint64>{2, 4}));
    EXPECT_EQ(plot.rowCount(), 2u);
    const auto dosed = pointsAt(plot, 7);
    ASSERT_EQ(dosed.size(), 2u);
    EXPECT_NEAR(plot.amounts(0)[dosed[1]] - plot.amounts(0)[dosed[0]], 100, 1e-9);
    EXPECT_NEAR(plot.amounts(1)[dosed[1]] - plot.amounts(1)[dosed[0]], 40, 1e-9);
    EXPECT_EQ(plot.regimens()[1].id, "b");
    EXPECT_EQ(plot.timeAt()(1).at, start + std::chrono::hours(24));
}

} // namespace
} // namespace veltram::test
