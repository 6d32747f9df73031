/*
 * Checks the conversions between instants, calendar days and their written forms. Tests whose
 * result depends on the local zone set it first, because a day's start and its length follow the
 * local clock. Differences between midnights are compared in hours to show days of 23, 24 and 25.
 * Reading a day back is strict and accepts just the form that writing produces.
 */
#include "data/calendar_dates.h"

#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <QTimeZone>

namespace veltram::test {
namespace {

using namespace std::chrono;

// Berlin changes its clocks twice a year, while Moscow and UTC kept one offset throughout 2024.
constexpr const char* zones[] = {"Europe/Moscow", "Europe/Berlin", "UTC"};

TEST(CalendarDates, CivilDayIsTheDateShownInTheValuesOwnZone) {
    for (const char* name : zones) {
        const ScopedTimeZone zone(name);
        EXPECT_EQ(civil(QDateTime(QDate(2024, 3, 31), QTime(23, 30))), QDate(2024, 3, 31)) << name;
        EXPECT_EQ(civil(QDateTime(QDate(2024, 4, 1), QTime(0, 0))), QDate(2024, 4, 1)) << name;
        // This moment is already 1 July on the clocks of Moscow and Berlin, but a date-time given
        // in UTC keeps the date it shows there.
        EXPECT_EQ(civil(QDateTime(QDate(2024, 6, 30), QTime(22, 0), Qt::UTC)), QDate(2024, 6, 30))
            << name;
        EXPECT_EQ(civil(localMidnight(QDate(2024, 3, 31))), QDate(2024, 3, 31)) << name;
    }
}

TEST(CalendarDates, InstantsFallOnTheirLocalDay) {
    // 22:00 in UTC is 01:00 on 1 July in Moscow and exactly midnight in Berlin, so one minute less
    // falls back to 30 June there.
    const Instant lateUtc = *Instant::fromIso8601("2024-06-30T22:00:00Z");
    {
        const ScopedTimeZone zone("Europe/Moscow");
        EXPECT_EQ(civil(lateUtc), QDate(2024, 7, 1));
    }
    {
        const ScopedTimeZone zone("Europe/Berlin");
        EXPECT_EQ(civil(lateUtc), QDate(2024, 7, 1));
        EXPECT_EQ(civil(lateUtc - minutes(1)), QDate(2024, 6, 30));
    }
    const ScopedTimeZone zone("UTC");
    EXPECT_EQ(civil(lateUtc), QDate(2024, 6, 30));
}

TEST(CalendarDates, MidnightsFollowTheLocalClockAcrossSummerTime) {
    const ScopedTimeZone zone("Europe/Berlin");
    // The last Sunday of March has 23 hours, the last Sunday of October 25.
    EXPECT_EQ(localMidnight(QDate(2024, 4, 1)) - localMidnight(QDate(2024, 3, 31)), hours(23));
    EXPECT_EQ(localMidnight(QDate(2024, 10, 28)) - localMidnight(QDate(2024, 10, 27)), hours(25));
    // Berlin is one hour ahead on the morning of the change and two hours ahead the next day,
    // hence 23:00 and then 22:00 in UTC.
    EXPECT_EQ(localMidnight(QDate(2024, 3, 31)).toIso8601(), "2024-03-30T23:00:00.000Z");
    EXPECT_EQ(localMidnight(QDate(2024, 4, 1)).toIso8601(), "2024-03-31T22:00:00.000Z");

    const Instant lateOnShortDay = Instant::fromLocal(QDate(2024, 3, 31), QTime(23, 30));
    EXPECT_EQ(civil(lateOnShortDay), QDate(2024, 3, 31));
    EXPECT_EQ(nextLocalMidnight(lateOnShortDay), localMidnight(QDate(2024, 4, 1)));
    // Given a midnight, the result is the one after it, here 25 hours later. Adding a fixed 24
    // hours would stop at 23:00 of the same day.
    EXPECT_EQ(nextLocalMidnight(localMidnight(QDate(2024, 10, 27))),
              localMidnight(QDate(2024, 10, 28)));

    // A week that holds the change still counts seven days, and its instants stay on them.
    const QDate monday = weekStart(QDate(2024, 3, 31));
    EXPECT_EQ(monday, QDate(2024, 3, 25));
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(civil(localMidnight(monday.addDays(day))), monday.addDays(day));
    // Seven days less the hour lost on Sunday: 167 hours.
    EXPECT_EQ(localMidnight(monday.addDays(7)) - localMidnight(monday), hours(7 * 24 - 1));
}

TEST(CalendarDates, MidnightsOfMoscowAreAlwaysThreeHoursBeforeUtc) {
    const ScopedTimeZone zone("Europe/Moscow");
    EXPECT_EQ(localMidnight(QDate(2024, 4, 1)) - localMidnight(QDate(2024, 3, 31)), hours(24));
    EXPECT_EQ(localMidnight(QDate(2024, 10, 27)).toIso8601(), "2024-10-26T21:00:00.000Z");
}

TEST(CalendarDates, WeeksStartOnMondayAndMonthsOnTheFirst) {
    EXPECT_EQ(weekStart(QDate(2025, 3, 3)), QDate(2025, 3, 3));
    // A Sunday closes the week begun six days earlier. The next case shows that a week may begin
    // in the previous year.
    EXPECT_EQ(weekStart(QDate(2025, 3, 9)), QDate(2025, 3, 3));
    EXPECT_EQ(weekStart(QDate(2025, 1, 1)), QDate(2024, 12, 30));
    EXPECT_EQ(monthStart(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    // Going to the first before adding a month matters: Qt turns 31 March plus one month into 30
    // April.
    EXPECT_EQ(monthStart(QDate(2024, 3, 31)).addMonths(1), QDate(2024, 4, 1));
}

TEST(CalendarDates, WritesTimesAndDays) {
    // Pads to two digits and cuts nothing off, so 100 stays "100".
    const std::pair<int, const char*> twos[] = {{0, "00"}, {9, "09"}, {10, "10"}, {100, "100"}};
    for (const auto& [number, text] : twos)
        EXPECT_EQ(two(number), QString(text));
    // Minutes since midnight: 65 is one hour and five minutes. The end of a day is written as
    // 24:00 and does not wrap to 00:00.
    const std::pair<int, const char*> times[] = {
        {0, "00:00"}, {65, "01:05"}, {600, "10:00"}, {1439, "23:59"}, {1440, "24:00"}};
    for (const auto& [minute, text] : times)
        EXPECT_EQ(hm(minute), QString(text));

    EXPECT_EQ(dayLabel(QDate(2025, 3, 5)), "5 марта 2025");
    EXPECT_EQ(dayLabel(QDate(2024, 12, 31)), "31 декабря 2024");
    EXPECT_EQ(dayLabel(QDate(2026, 5, 1)), "1 мая 2026");
    EXPECT_EQ(dayLabel(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)), "1 января 2025");

    EXPECT_EQ(isoDay(QDate(2025, 3, 5)), "2025-03-05");
    EXPECT_EQ(isoDay(QDate(987, 11, 20)), "0987-11-20");
}

TEST(CalendarDates, ReadsOnlyTheStoredFormOfADay) {
    EXPECT_EQ(parseIsoDay(u"2025-03-05"), QDate(2025, 3, 5));
    EXPECT_EQ(parseIsoDay(u"2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(parseIsoDay(u"0001-01-01"), QDate(1, 1, 1));
    // Refuses days that do not exist, such as 29 February 2023 and the year 0, and also missing
    // zeros, signs, surrounding spaces, a time after the day and digits outside ASCII.
    for (const char16_t* refused :
         {u"", u"2025-3-5", u"20250305", u"2025-02-30", u"2023-02-29", u"2025-13-01", u"2025-00-10",
          u"0000-01-01", u"2025-03-05T10:00", u"2025-03-05 ", u" 2025-03-05", u"+025-03-05",
          u"2025/03/05", u"２０２５-03-05", u"2025-03-0x"}) {
        EXPECT_EQ(parseIsoDay(refused), std::nullopt) << QString::fromUtf16(refused).toStdString();
    }
    for (const QDate day : {QDate(2025, 3, 5), QDate(999, 12, 31), QDate(2024, 2, 29)})
        EXPECT_EQ(parseIsoDay(isoDay(day)), day);
}

TEST(CalendarDates, LocalMidnightAndUtcMidnightAreDifferentMomentsOfOneDay) {
    const ScopedTimeZone zone("Europe/Berlin");
    const QDateTime local(QDate(2025, 3, 5), QTime(0, 0));
    // Berlin's midnight comes an hour before this one, at 23:00 UTC on 4 March.
    const QDateTime utc(QDate(2025, 3, 5), QTime(0, 0), Qt::UTC);
    EXPECT_NE(local, utc);
    EXPECT_EQ(civil(local), civil(utc));
    EXPECT_EQ(dayLabel(local), dayLabel(utc));
}

} // namespace
} // namespace veltram::test
