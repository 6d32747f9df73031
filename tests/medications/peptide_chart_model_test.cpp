#include "medications/peptide_chart_model.h"

#include "tests/medications/peptide_samples.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <cmath>

namespace veltram::test {
namespace {

using namespace std::chrono;

class PeptideChartModelTest : public testing::Test {
protected:
    static PeptidePlan withHalfLife(QList<PeptideDose> records, PeptideUnit unit = PeptideUnit::mg,
                                    double halfLife = 24) {
        PeptidePlan::Fields fields = planFields();
        fields.halfLifeHours = halfLife;
        fields.unit = unit;
        fields.dose = unit == PeptideUnit::mcg ? 250 : 0.25;
        fields.records = std::move(records);
        return PeptidePlan(fields);
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    const Instant now = local(2026, 3, 12, 12);
};

TEST_F(PeptideChartModelTest, OpensOnATenDayForecastFromNowAtTheLastCalculatedSample) {
    const PeptidePlan plan = withHalfLife({dose(local(2026, 3, 12, 9))});
    const PeptideChartCalculation chart = calculatePeptideChart(plan, now, true, 10, {});
    EXPECT_EQ(chart.start.at, now);
    EXPECT_EQ(chart.end.at, local(2026, 3, 22, 12));
    ASSERT_FALSE(chart.points.empty());
    const PeptidePoint& selected = chart.points[size_t(chart.sampleIndex)];
    EXPECT_EQ(selected.time.at, now);
    EXPECT_FALSE(selected.forecast);
    EXPECT_TRUE(chart.points[size_t(chart.sampleIndex) + 1].forecast);
    EXPECT_FALSE(chart.noRecords);
    EXPECT_FALSE(chart.error);
    double peak = 0;
    for (const PeptidePoint& point : chart.points)
        peak = std::max(peak, point.amount);
    EXPECT_EQ(chart.maxValue, peak);
}

TEST_F(PeptideChartModelTest, LooksBackToTheEndAndSelectsTheLastSample) {
    const PeptidePlan plan =
        withHalfLife({dose(local(2026, 3, 5, 9)), dose(local(2026, 3, 10, 9))});
    const PeptideChartCalculation chart = calculatePeptideChart(plan, now, false, 3, {});
    EXPECT_EQ(chart.end.at, now);
    EXPECT_EQ(chart.start.at, local(2026, 3, 9, 12));
    EXPECT_EQ(chart.sampleIndex, qsizetype(chart.points.size()) - 1);

    const std::optional<Instant> yesterday = peptideChartUntil(QDate(2026, 3, 11), now);
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->toLocal().toString("HH:mm:ss.zzz"), "23:59:59.999");
    EXPECT_EQ(*yesterday, local(2026, 3, 12, 0) - microseconds(1));
    EXPECT_FALSE(peptideChartUntil(QDate(2026, 3, 12), now));
    const PeptideChartCalculation ended = calculatePeptideChart(plan, now, false, 3, yesterday);
    EXPECT_EQ(ended.end.at, *yesterday);

    const PeptideChartCalculation early =
        calculatePeptideChart(plan, now, false, 3, peptideChartUntil(QDate(2026, 3, 1), now));
    EXPECT_TRUE(early.noRecords);
    EXPECT_TRUE(early.points.empty());
    EXPECT_EQ(early.maxValue, 0);
}

TEST_F(PeptideChartModelTest, ReportsAPlanTheCurveRefuses) {
    PeptidePlan::Fields fields = planFields();
    fields.halfLifeHours = -3;
    const PeptideChartCalculation chart =
        calculatePeptideChart(PeptidePlan(fields), now, true, 10, {});
    EXPECT_TRUE(chart.points.empty());
    EXPECT_EQ(chart.error,
              QString("Не удалось рассчитать график. Проверьте дозы и период полувыведения"));
}

TEST_F(PeptideChartModelTest, WritesAmountsInTheUnitAndModeOfThePlan) {
    const PeptidePlan mg = withHalfLife({});
    const PeptidePlan mcg = withHalfLife({}, PeptideUnit::mcg);
    const PeptidePlan pen = withHalfLife({}, PeptideUnit::pen, 48);
    struct Case {
        double amount;
        const PeptidePlan* plan;
        bool rate;
        const char* text;
    };
    const Case cases[] = {
        {0, &mg, false, "0"},
        {0.0004, &mg, false, "< 0,001"},
        {12345678, &mg, false, "1,23e+7"},
        {0.25, &mcg, false, "250"},
        {1.23456, &mg, false, "1,235"},
        {2, &mg, false, "2"},
        {0.1, &mg, false, "0,1"},
        {1, &mg, true, "0,693"},
        {1, &pen, true, "0,347"},
        {1e308, &mcg, false, "вне диапазона"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(peptideChartValue(each.amount, *each.plan, each.rate),
                  QString::fromUtf8(each.text))
            << each.amount;
    EXPECT_EQ(peptideChartUnit(mcg, false), "мкг");
    EXPECT_EQ(peptideChartUnit(pen, true), "ед. ручки/сут");
}

TEST_F(PeptideChartModelTest, DescribesAndSpeaksTheSamplesAroundADose) {
    const PeptidePlan plan = withHalfLife({dose(local(2026, 3, 11, 9))});
    const PeptideChartCalculation chart = calculatePeptideChart(plan, now, false, 3, {});
    const auto dosed = std::ranges::find_if(chart.points, [](const PeptidePoint& point) {
        return point.time.at == local(2026, 3, 11, 9);
    });
    ASSERT_NE(dosed, chart.points.end());
    const qsizetype before = dosed - chart.points.begin();
    EXPECT_EQ(spokenPeptideSample(chart.points, before, plan, false),
              "11.03.2026, 09:00 · 0 мг, до введения");
    EXPECT_EQ(spokenPeptideSample(chart.points, before + 1, plan, false),
              "11.03.2026, 09:00 · 0,25 мг, после введения");
    EXPECT_EQ(describePeptideSample(chart.points[size_t(before + 1)], plan, true),
              "11.03.2026, 09:00 · 0,173 мг/сут");
}

TEST_F(PeptideChartModelTest, SelectsThePointUnderThePointer) {
    const PeptidePlan plan = withHalfLife({dose(local(2026, 3, 9, 12))});
    const PeptideChartCalculation chart = calculatePeptideChart(plan, now, false, 3, {});
    const double width = 308; // 300 pixels of plot
    EXPECT_FALSE(peptideChartSelectionAt(chart, 10, 8, now));
    const auto left = peptideChartSelectionAt(chart, -20, width, now);
    ASSERT_TRUE(left);
    // At the dose that starts the window: the sample after it.
    EXPECT_EQ(left->index, 1);
    EXPECT_EQ(chart.points[1].time.at, chart.start.at);
    EXPECT_FALSE(left->free);
    const auto right = peptideChartSelectionAt(chart, 500, width, now);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->index, qsizetype(chart.points.size()) - 1);
    EXPECT_FALSE(right->free);
    // 1/300 of three days after the start lies between samples.
    const auto between = peptideChartSelectionAt(chart, 5, width, now);
    ASSERT_TRUE(between);
    ASSERT_TRUE(between->free);
    EXPECT_EQ(between->free->time.at, chart.start.at + microseconds(hours(72)) / 300);
    EXPECT_FALSE(between->free->forecast);
    EXPECT_FALSE(between->free->halfLifeHours);
    EXPECT_LE(chart.points[size_t(between->index)].time.at, between->free->time.at);
    EXPECT_GT(chart.points[size_t(between->index) + 1].time.at, between->free->time.at);
    EXPECT_NEAR(between->free->amount, 0.25 * std::exp2(-(72.0 / 300) / 24), 1e-12);
}

} // namespace
} // namespace veltram::test
