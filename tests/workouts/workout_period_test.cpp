#include "workouts/workout_period.h"

#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

TEST(WorkoutPeriodTest, DaysPreviousAndLabels) {
    const struct {
        QDate start;
        QDate end;
        bool sameWeekdays;
        qint64 days;
        QDate previousStart;
        QDate previousEnd;
        QString label;
    } cases[] = {
        {{2025, 3, 5}, {2025, 3, 5}, false, 1, {2025, 3, 4}, {2025, 3, 4}, "5 мар 2025"},
        {{2025, 2, 28},
         {2025, 3, 6},
         false,
         7,
         {2025, 2, 21},
         {2025, 2, 27},
         "28 фев — 6 мар 2025"},
        {{2024, 12, 30},
         {2025, 1, 2},
         false,
         4,
         {2024, 12, 26},
         {2024, 12, 29},
         "30 дек 2024 — 2 янв 2025"},
        {{2025, 3, 3}, {2025, 3, 5}, true, 3, {2025, 2, 24}, {2025, 2, 26}, "3 мар — 5 мар 2025"},
    };
    for (const auto& test : cases) {
        const WorkoutPeriod period(test.start, test.end, test.sameWeekdays);
        EXPECT_EQ(period.days(), test.days) << test.label;
        EXPECT_EQ(period.previous(), WorkoutPeriod(test.previousStart, test.previousEnd));
        EXPECT_EQ(period.label(), test.label);
    }
    EXPECT_EQ(failureOf<engine::ArgumentError>([] {
                  WorkoutPeriod({2025, 3, 6}, {2025, 3, 5});
              }),
              "Начало периода позже окончания");
}

TEST(WorkoutPeriodTest, LocalDaysAcrossTheChangeOfSummerTime) {
    const ScopedTimeZone berlin("Europe/Berlin");
    // The week of 31 March 2024 has 167 hours and still 7 days.
    const WorkoutPeriod week(Instant::fromLocal({2024, 3, 25}, {23, 59}),
                             Instant::fromLocal({2024, 3, 31}, {0, 1}));
    EXPECT_EQ(week.days(), 7);
    EXPECT_EQ(week.start(), Instant::fromLocal({2024, 3, 25}, {0, 0}));
    EXPECT_TRUE(week.contains(Instant::fromLocal({2024, 3, 31}, {23, 59, 59})));
    EXPECT_FALSE(week.contains(Instant::fromLocal({2024, 4, 1}, {0, 0})));
    EXPECT_FALSE(week.contains(week.start() - std::chrono::microseconds(1)));
    EXPECT_EQ(week.previous().firstDay(), QDate(2024, 3, 18));

    const Instant wednesday = Instant::fromLocal({2024, 3, 27}, {12, 0});
    EXPECT_EQ(WorkoutPeriod::lastDays(wednesday, 7), WorkoutPeriod({2024, 3, 21}, {2024, 3, 27}));
    EXPECT_EQ(WorkoutPeriod::currentWeek(wednesday),
              WorkoutPeriod({2024, 3, 25}, {2024, 3, 27}, true));
    EXPECT_EQ(WorkoutPeriod::previousWeek(wednesday), WorkoutPeriod({2024, 3, 18}, {2024, 3, 24}));
    EXPECT_EQ(WorkoutPeriod::currentWeek(wednesday).previous(),
              WorkoutPeriod({2024, 3, 18}, {2024, 3, 20}));
}

} // namespace
} // namespace veltram::test
