#include "medications/peptide_curve.h"

#include "tests/medications/peptide_samples.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <algorithm>
#include <cmath>

namespace veltram::test {
namespace {

using namespace std::chrono;

class PeptideCurveTest : public testing::Test {
protected:
    static PeptidePlan daily(Instant start, QList<PeptideDose> records = {}) {
        PeptidePlan::Fields fields = planFields();
        fields.start = start;
        fields.records = std::move(records);
        return PeptidePlan(fields);
    }

    static PeptidePlan listed(QList<Instant> dates, QList<PeptideDose> records = {}) {
        PeptidePlan::Fields fields = planFields();
        fields.start = dates.value(0);
        fields.plannedDates = std::move(dates);
        fields.records = std::move(records);
        return PeptidePlan(fields);
    }

    static std::vector<Instant> first(std::vector<Instant> dates, size_t count) {
        dates.resize(std::min(dates.size(), count));
        return dates;
    }

    ScopedTimeZone zone{"Europe/Berlin"};
};

TEST_F(PeptideCurveTest, LetsADoseTakenTodayStandForTodaysIntervalDose) {
    const PeptidePlan plan = daily(local(2026, 3, 1, 20), {dose(local(2026, 3, 10, 9))});
    EXPECT_EQ(first(futurePlannedDates(plan, local(2026, 3, 10, 12), local(2026, 3, 13)), 2),
              (std::vector{local(2026, 3, 11, 20), local(2026, 3, 12, 20)}));
    // Yesterday's dose changes nothing today.
    EXPECT_EQ(first(futurePlannedDates(plan, local(2026, 3, 11, 12), local(2026, 3, 13)), 1),
              std::vector{local(2026, 3, 11, 20)});
}

TEST_F(PeptideCurveTest, StartsAnIntervalOnItsLastDayBeforeToday) {
    PeptidePlan::Fields fields = planFields();
    fields.start = local(2026, 3, 1, 9);
    fields.intervalDays = 3;
    const PeptidePlan plan(fields);
    EXPECT_EQ(futurePlannedDates(plan, local(2026, 3, 8, 12), local(2026, 3, 16, 9)),
              (std::vector{local(2026, 3, 10, 9), local(2026, 3, 13, 9), local(2026, 3, 16, 9)}));
    // Before the start the first dose is the start itself.
    EXPECT_EQ(futurePlannedDates(plan, local(2026, 2, 20), local(2026, 3, 2)),
              std::vector{local(2026, 3, 1, 9)});
}

TEST_F(PeptideCurveTest, KeepsTheClockTimeOfTheStartAcrossAChangeOfSummerTime) {
    // Berlin moves to summer time on 29 March 2026 and back on 25 October.
    const PeptidePlan plan = daily(local(2026, 3, 27, 9) + microseconds(7));
    const auto march = futurePlannedDates(plan, local(2026, 3, 27, 8), local(2026, 3, 30, 10));
    ASSERT_EQ(march.size(), 4u);
    EXPECT_EQ(march[2], local(2026, 3, 29, 9) + microseconds(7));
    EXPECT_EQ(march[2] - march[1], hours(23));

    const auto october = futurePlannedDates(plan, local(2026, 10, 24, 8), local(2026, 10, 26, 10));
    ASSERT_EQ(october.size(), 3u);
    EXPECT_EQ(october[1] - october[0], hours(25));
    EXPECT_EQ(peptideDateText(october[2]), "2026-10-26T09:00:00.000007");
}

TEST_F(PeptideCurveTest, LetsEachDoseOfTodayTakeTheClosestPlannedDate) {
    const QList<Instant> dates = {local(2026, 3, 10, 8), local(2026, 3, 10, 20),
                                  local(2026, 3, 11, 8), local(2026, 3, 11, 20)};
    const Instant to = local(2026, 3, 12);

    // The 20:00 date is the closer one to 19:00, so nothing is left for today.
    const PeptidePlan evening = listed(dates, {dose(local(2026, 3, 10, 19))});
    EXPECT_EQ(futurePlannedDates(evening, local(2026, 3, 10, 19, 30), to),
              (std::vector{dates[2], dates[3]}));

    // At 14:00 both are six hours away, and the earlier one is taken.
    const PeptidePlan tie = listed(dates, {dose(local(2026, 3, 10, 14))});
    EXPECT_EQ(futurePlannedDates(tie, local(2026, 3, 10, 15), to),
              (std::vector{dates[1], dates[2], dates[3]}));

    // Two doses take both of today's dates; a dose after `from` has not been taken yet.
    const PeptidePlan both =
        listed(dates, {dose(local(2026, 3, 10, 7)), dose(local(2026, 3, 10, 7, 30)),
                       dose(local(2026, 3, 10, 18))});
    EXPECT_EQ(futurePlannedDates(both, local(2026, 3, 10, 7, 45), to),
              (std::vector{dates[2], dates[3]}));
    EXPECT_EQ(futurePlannedDates(both, local(2026, 3, 10, 7, 45), local(2026, 3, 11, 12)),
              std::vector{dates[2]});
}

TEST_F(PeptideCurveTest, PlansNothingWithoutASchedule) {
    PeptidePlan::Fields fields = planFields();
    fields.scheduleEnabled = false;
    EXPECT_TRUE(
        futurePlannedDates(PeptidePlan(fields), local(2026, 3, 10), local(2026, 4, 1)).empty());
    EXPECT_TRUE(futurePlannedDates(plan(), local(2026, 4, 1), local(2026, 4, 1)).empty());
    EXPECT_TRUE(futurePlannedDates(plan(), local(2026, 4, 2), local(2026, 4, 1)).empty());
}

TEST_F(PeptideCurveTest, DrawsTheDosesTakenAndThenThePlannedOnes) {
    PeptidePlan::Fields fields = planFields();
    fields.unit = PeptideUnit::mcg;
    fields.dose = 1000;
    fields.halfLifeHours = 24;
    fields.start = local(2026, 3, 1, 9);
    fields.records = {dose(local(2026, 3, 1, 9), 500, PeptideUnit::mcg),
                      dose(local(2026, 3, 1, 10), 0.5, PeptideUnit::mg)};
    const Instant now = local(2026, 3, 1, 12);
    const auto curve = peptideCurve(PeptidePlan(fields), ClockTime::local(local(2026, 3, 3, 9)),
                                    now, ClockTime::local(local(2026, 3, 1, 8)));
    ASSERT_FALSE(curve.empty());
    // A dose has a point before it and one after: the last one at a moment counts it.
    const auto at = [&](Instant moment) {
        double amount = -1;
        for (const PeptidePoint& point : curve) {
            if (point.time.at == moment)
                amount = point.amount;
        }
        return amount;
    };
    EXPECT_NEAR(at(local(2026, 3, 1, 8)), 0, 1e-12);
    EXPECT_NEAR(at(local(2026, 3, 1, 10)), 0.5 * std::exp2(-1.0 / 24) + 0.5, 1e-9);
    // The dose of the 1st is taken, so the next planned one, 1 mg, is on the 2nd at 09:00.
    const double before = 0.5 * std::exp2(-24.0 / 24) + 0.5 * std::exp2(-23.0 / 24);
    EXPECT_NEAR(curve.back().amount, before * std::exp2(-1.0) + std::exp2(-1.0) + 1, 1e-9);
    EXPECT_TRUE(curve.back().forecast);
    EXPECT_FALSE(curve.front().forecast);
    EXPECT_EQ(curve.front().halfLifeHours, 24);
}

TEST_F(PeptideCurveTest, DrawsNothingWithoutAHalfLifeAndRefusesABadPlanOrPeriod) {
    PeptidePlan::Fields fields = planFields();
    fields.id = 0;
    const ClockTime start = ClockTime::local(local(2026, 3, 1));
    const ClockTime end = ClockTime::local(local(2026, 3, 8));
    EXPECT_TRUE(peptideCurve(PeptidePlan(fields), end, local(2026, 3, 2), start).empty());

    fields.halfLifeHours = 12;
    EXPECT_EQ(failureOf<ArgumentError>(
                  [&] { return peptideCurve(PeptidePlan(fields), end, local(2026, 3, 2), start); }),
              "Укажите название");
    fields.id = 1;
    EXPECT_EQ(failureOf<ArgumentError>([&] {
                  return peptideCurve(PeptidePlan(fields), start, local(2026, 3, 2), start);
              }),
              "Проверьте период графика");
}

TEST_F(PeptideCurveTest, KeepsPenUnitsAsTheyAre) {
    PeptidePlan::Fields fields = planFields();
    fields.unit = PeptideUnit::pen;
    fields.dose = 4;
    fields.halfLifeHours = 1e9;
    fields.scheduleEnabled = false;
    fields.records = {dose(local(2026, 3, 1, 9), 4, PeptideUnit::pen)};
    const auto curve = peptideCurve(PeptidePlan(fields), ClockTime::local(local(2026, 3, 2)),
                                    local(2026, 3, 2), ClockTime::local(local(2026, 3, 1)));
    EXPECT_NEAR(curve.back().amount, 4, 1e-6);
}

} // namespace
} // namespace veltram::test
