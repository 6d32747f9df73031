#include "calculators/journal_calendar.h"

#include "engine/runtime/errors.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <cmath>
#include <limits>

namespace veltram::test {
namespace {

using namespace std::chrono;
using engine::ArgumentError;

Instant local(int month, int day, int hour, int minute = 0) {
    return Instant::fromLocal(QDate(2026, month, day), QTime(hour, minute));
}

Instant utc(const char* text) {
    return *Instant::fromIso8601(QString::fromLatin1(text));
}

TEST(JournalCalendar, StepsInHalfDaysOfTheWallClock) {
    const ScopedTimeZone zone("Europe/Berlin");
    JournalCalendar calendar(ClockTime::local(local(3, 10, 8)));
    EXPECT_EQ(calendar.timeAt(0).at, local(3, 10, 8));
    EXPECT_EQ(calendar.timeAt(0.5).at, local(3, 10, 20));
    EXPECT_EQ(calendar.timeAt(-0.5).at, local(3, 9, 20));
    EXPECT_EQ(calendar.timeAt(-3).at, local(3, 7, 8));
    EXPECT_EQ(calendar.timeAt(0.25).at, local(3, 10, 14));
    EXPECT_FALSE(calendar.timeAt(0.25).utc);
}

TEST(JournalCalendar, KeepsTheClockTimeAcrossAChangeToSummerTime) {
    // The clocks in Berlin go forward at 02:00 on 29 March 2026.
    const ScopedTimeZone zone("Europe/Berlin");
    JournalCalendar calendar(ClockTime::local(local(3, 28, 8)));
    EXPECT_EQ(calendar.timeAt(1).at, local(3, 29, 8));
    EXPECT_EQ(calendar.timeAt(1).at - calendar.timeAt(0).at, hours(23));
    // Half of the 11-hour half day from 20:00 to 08:00.
    EXPECT_EQ(calendar.timeAt(0.75).at - calendar.timeAt(0.5).at, minutes(330));
    EXPECT_EQ(calendar.timeAt(1.5).at - calendar.timeAt(1).at, hours(12));
    // And back at 03:00 on 25 October: a half day of 13 hours.
    JournalCalendar autumn(ClockTime::local(local(10, 24, 20)));
    EXPECT_EQ(autumn.timeAt(0.5).at - autumn.timeAt(0).at, hours(13));
    EXPECT_EQ(autumn.timeAt(0.5).at, local(10, 25, 8));
}

TEST(JournalCalendar, RunsEvenlyInUtcAndKeepsMicroseconds) {
    const ScopedTimeZone zone("Europe/Berlin");
    const Instant start = utc("2026-03-28T07:00:00.000123Z");
    JournalCalendar calendar(ClockTime::inUtc(start));
    for (const double day : {0.5, 1.0, 1.5, 2.0, -1.0})
        EXPECT_EQ(calendar.timeAt(day).at - start, microseconds(qint64(day * 86'400'000'000)))
            << day;
    EXPECT_TRUE(calendar.timeAt(1).utc);

    JournalCalendar shown(ClockTime::local(local(3, 28, 8) + microseconds(123)));
    EXPECT_EQ(shown.timeAt(1).at, local(3, 29, 8) + microseconds(123));
    // A third of a 23-hour day, rounded to the microsecond.
    EXPECT_EQ(journalCalendarTime(ClockTime::local(local(3, 29, 0)), 1.0 / 3).at - local(3, 29, 0),
              microseconds(qint64(std::round(11.0 * 3'600'000'000 * (2.0 / 3)))));
}

TEST(DatedDecayCurve, GivesTheResidueAloneForAnEmptyWindow) {
    const Instant start = utc("2026-01-10T00:00:00Z");
    const auto points =
        datedDecayCurve(ClockTime::inUtc(start), {{8, start - hours(24)}, {1, start + hours(1)}},
                        ClockTime::inUtc(start), 24);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (PeptidePoint{ClockTime::inUtc(start), 4, true, 24}));
}

TEST(DatedDecayCurve, AppliesDosesAtBothEndsOfTheWindow) {
    const Instant start = utc("2026-01-10T00:00:00Z");
    const Instant end = start + hours(48);
    const auto points = datedDecayCurve(ClockTime::inUtc(end), {{10, start}, {10, end}},
                                        ClockTime::inUtc(start), 24);
    ASSERT_GE(points.size(), 4u);
    EXPECT_EQ(points[0].amount, 0);
    EXPECT_EQ(points[1].time.at, start);
    EXPECT_EQ(points[1].amount, 10);
    EXPECT_EQ(points[points.size() - 2].time.at, end);
    EXPECT_NEAR(points[points.size() - 2].amount, 2.5, 1e-12);
    EXPECT_NEAR(points.back().amount, 12.5, 1e-12);
    EXPECT_TRUE(std::ranges::is_sorted(points, {},
                                       [](const PeptidePoint& point) { return point.time.at; }));
}

TEST(DatedDecayCurve, MarksTheForecastFromThePresentMoment) {
    const Instant start = utc("2026-01-10T00:00:00Z");
    const Instant end = start + hours(180);
    const Instant now = start + hours(50) + minutes(30);
    const auto points =
        datedDecayCurve(ClockTime::inUtc(end), {{10, start}}, ClockTime::inUtc(start), 24, now);
    const auto split =
        std::ranges::find_if(points, [](const PeptidePoint& point) { return point.forecast; });
    ASSERT_NE(split, points.end());
    ASSERT_NE(split, points.begin());
    EXPECT_EQ(split->time.at, now);
    EXPECT_EQ((split - 1)->time.at, now);
    EXPECT_FALSE((split - 1)->forecast);
    EXPECT_EQ(split->amount, (split - 1)->amount);
    EXPECT_TRUE(
        std::all_of(split, points.end(), [](const PeptidePoint& point) { return point.forecast; }));

    const auto atEnd =
        datedDecayCurve(ClockTime::inUtc(end), {{10, start}}, ClockTime::inUtc(start), 24, end);
    EXPECT_EQ(atEnd.size(), points.size() - 2); // neither the present's point nor its copy
    EXPECT_TRUE(std::ranges::none_of(atEnd, &PeptidePoint::forecast));
    const auto unknown =
        datedDecayCurve(ClockTime::inUtc(end), {{10, start}}, ClockTime::inUtc(start), 24);
    EXPECT_TRUE(std::ranges::all_of(unknown, &PeptidePoint::forecast));
}

TEST(DatedDecayCurve, RefinesUntilTheAmountFallsBelowATenthOfAPercentOfThePeak) {
    const Instant start = utc("2026-01-10T00:00:00Z");
    const Instant end = start + hours(240);
    const auto points =
        datedDecayCurve(ClockTime::inUtc(end), {{10, start}}, ClockTime::inUtc(start), 1);
    const auto regular = [&](const PeptidePoint& point) {
        const auto since = (point.time.at - start).count();
        for (int i = 0; i <= 180; ++i)
            if (since == qint64(std::round((i / 180.0) * double((end - start).count()))))
                return true;
        return false;
    };
    int refined = 0;
    for (size_t index = 1; index < points.size(); ++index) {
        const PeptidePoint& point = points[index];
        if (regular(point))
            continue;
        ++refined;
        EXPECT_GT(points[index - 1].amount, 0.01) << index;
        const double hoursSince = double((point.time.at - start).count()) / 3.6e9;
        EXPECT_NEAR(point.amount, 10 * std::exp2(-hoursSince), 1e-9);
    }
    EXPECT_GT(refined, 10);
    // Every chord stays within 0.1 % of the peak of the exponential.
    for (size_t index = 2; index < points.size(); ++index) {
        const auto a = points[index - 1].time.at;
        const auto b = points[index].time.at;
        const double middle = double((a - start).count() + (b - start).count()) / 2 / 3.6e9;
        const double chord = (points[index - 1].amount + points[index].amount) / 2;
        EXPECT_LE(chord - 10 * std::exp2(-middle), 0.0105) << index;
    }
}

TEST(DatedDecayCurve, Refuses) {
    const Instant start = utc("2026-01-10T00:00:00Z");
    const double huge = std::numeric_limits<double>::max();
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case {
        Instant end;
        std::vector<DatedDose> doses;
        double halfLife;
        const char16_t* message;
    };
    const Case cases[] = {
        {start - hours(1), {}, 24, u"Проверьте период графика"},
        {start, {}, 0, u"Проверьте период графика"},
        {start, {}, std::nan(""), u"Проверьте период графика"},
        {start,
         {{huge, start - hours(1)}, {huge, start - hours(2)}},
         infinite,
         u"Значения слишком велики для графика"},
        {start + hours(5),
         {{huge, start}, {huge, start + hours(1)}},
         infinite,
         u"Значения слишком велики для графика"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf<ArgumentError>([&] {
                      datedDecayCurve(ClockTime::inUtc(c.end), c.doses, ClockTime::inUtc(start),
                                      c.halfLife);
                  }),
                  QString::fromUtf16(c.message));
    // Without decay every dose stays.
    const auto kept = datedDecayCurve(ClockTime::inUtc(start + hours(5)), {{3, start - hours(9)}},
                                      ClockTime::inUtc(start), infinite);
    EXPECT_EQ(kept.back().amount, 3);
}

} // namespace
} // namespace veltram::test
