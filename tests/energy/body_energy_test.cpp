#include "energy/body_energy.h"

#include "tests/support/testing.h"

#include <limits>

namespace veltram::test {
namespace {

const QDate first{2024, 5, 8};
const QDate last{2024, 5, 14};

EnergyDay finished(QDate date, std::optional<double> intake) {
    return EnergyDay(EnergyDay::Fields{.date = date, .intakeKcal = intake, .isComplete = true});
}

EnergyDay open(QDate date) {
    return EnergyDay(EnergyDay::Fields{.date = date, .weightKg = 80});
}

TEST(BodyEnergyTest, MeansOfTheFinishedDaysOfBothWindows) {
    const BodyEnergy energy = BodyEnergy::from(
        {
            finished(last, 2000), finished(first, 2600),
            finished(first.addDays(2), std::nullopt), // finished without an intake: nowhere
            open(first.addDays(3)),
            EnergyDay(first.addDays(4)), // no entries
            finished(first.addDays(-1), 1800), finished(first.addDays(-7), 2000),
            open(first.addDays(-2)),           // open days of the prior window are not told
            finished(first.addDays(-8), 9000), // before the prior window
            finished(last.addDays(1), 9000),   // after the window
        },
        first, last);
    EXPECT_EQ(energy.days(), 7);
    EXPECT_EQ(energy.meanKcal(), 2300);
    EXPECT_EQ(energy.completeDays(), 2);
    EXPECT_EQ(energy.openDays(), 1);
    EXPECT_EQ(energy.priorMeanKcal(), 1900);
    EXPECT_EQ(energy.priorCompleteDays(), 2);
    EXPECT_FALSE(energy.partial());
    EXPECT_EQ(energy.changeLabel(), "+400 ккал в день");
    EXPECT_EQ(energy.shareText(), "Питание · в среднем 2300 ккал в день\n"
                                  "Завершённые дни с питанием · 2 из 7\n"
                                  "Незавершённые дни · 1\n"
                                  "К прошлому периоду · +400 ккал в день · ранее учтено 2 из 7");
}

TEST(BodyEnergyTest, TheFirstDayComesBeforeTheLast) {
    // The order is (first, last): reversed it is refused rather than read as an empty window.
    EXPECT_EQ(failureOf<engine::ArgumentError>([] { BodyEnergy::from({}, last, first); }),
              "Начало периода позже окончания");
    const BodyEnergy one = BodyEnergy::from({finished(last.addDays(-1), 1500)}, last, last);
    EXPECT_EQ(one.days(), 1);
    EXPECT_EQ(one.priorMeanKcal(), 1500);
    EXPECT_EQ(one.meanKcal(), std::nullopt);
}

TEST(BodyEnergyTest, OfTwoDaysOfOneDateTheLaterCounts) {
    const BodyEnergy energy =
        BodyEnergy::from({finished(last, 3000), open(last), finished(last, 2100)}, first, last);
    EXPECT_EQ(energy.meanKcal(), 2100);
    EXPECT_EQ(energy.completeDays(), 1);
    EXPECT_EQ(energy.openDays(), 0);
    const BodyEnergy reopened = BodyEnergy::from({finished(last, 3000), open(last)}, first, last);
    EXPECT_EQ(reopened.meanKcal(), std::nullopt);
    EXPECT_EQ(reopened.openDays(), 1);
}

TEST(BodyEnergyTest, ChangeLabelsRoundHalfAwayFromZero) {
    const struct {
        double window;
        double prior;
        QString label;
    } cases[] = {
        {2000.4, 2000, "0 ккал в день"},   {2000, 2000.4, "0 ккал в день"},
        {2000.5, 2000, "+1 ккал в день"},  {1879.4, 2000, "-121 ккал в день"},
        {3500, 2000, "+1500 ккал в день"},
    };
    for (const auto& test : cases) {
        const BodyEnergy energy = BodyEnergy::from(
            {finished(last, test.window), finished(first.addDays(-1), test.prior)}, first, last);
        EXPECT_EQ(energy.changeLabel(), test.label) << test.window << ' ' << test.prior;
    }
}

TEST(BodyEnergyTest, UnusableIntakesAndUnreadDaysWithholdTheComparison) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const double bad : {-1.0, nan, infinity}) {
        const BodyEnergy energy = BodyEnergy::from(
            {finished(last, 2000), finished(first, bad), finished(first.addDays(-1), 1900)}, first,
            last);
        EXPECT_TRUE(energy.partial()) << bad;
        EXPECT_EQ(energy.completeDays(), 1);
        EXPECT_EQ(energy.meanKcal(), 2000);
        EXPECT_EQ(energy.changeLabel(), std::nullopt);
        EXPECT_EQ(energy.shareText(), "Питание · в среднем 2000 ккал в день\n"
                                      "Завершённые дни с питанием · 1 из 7\n"
                                      "Питание · доступны не все записи дневника");
    }
    const BodyEnergy unread = BodyEnergy::from({}, first, last, true);
    EXPECT_EQ(unread.shareText(), "Питание · доступны не все записи дневника");
    EXPECT_EQ(BodyEnergy::from({}, first, last).shareText(),
              "Питание · нет завершённых дней с записью калорий");
}

TEST(BodyEnergyTest, TheMeanIsCompensatedAndSurvivesAnOverflowingSum) {
    EXPECT_EQ(BodyEnergy::mean({}), std::nullopt);
    // Plain summation of 0.1 ten times gives 0.9999999999999999.
    EXPECT_EQ(BodyEnergy::mean(QList<double>(10, 0.1)), 0.1);
    const double huge = std::numeric_limits<double>::max() * 0.75;
    const std::optional<double> mean = BodyEnergy::mean({huge, huge, huge});
    ASSERT_TRUE(mean);
    EXPECT_TRUE(std::isfinite(*mean));
    EXPECT_DOUBLE_EQ(*mean, huge);
    EXPECT_DOUBLE_EQ(*BodyEnergy::mean({huge, huge, 0, 0}), huge / 2);
}

} // namespace
} // namespace veltram::test
