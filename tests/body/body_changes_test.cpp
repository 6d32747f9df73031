/*
 * Checks how a period is worked out from a day and how the measurements inside it become series,
 * weekly means, a pair to compare and a text to share. BodyWindow decides which days count, and
 * BodyChanges then reduces the records of those days to one value per metric and day. The text
 * functions turn numbers and dates into Russian wording. Most expectations sit on a boundary, such
 * as a month's end, a rounding half or a window one day too short.
 */
#include "body/body_changes.h"

#include "tests/body/body_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;

QList<double> values(const BodySeries& series) {
    QList<double> found;
    for (const BodyPoint& point : series.points())
        found.append(point.value);
    return found;
}

// Keeps the order of the series, so the tests check their sequence as well as their presence.
QStringList keys(const BodyChanges& changes) {
    QStringList found;
    for (const BodySeries& series : changes.series())
        found.append(series.key());
    return found;
}

TEST(BodyWindowTest, PresetsEndToday) {
    // Week, month and quarter are fixed lengths of 7, 30 and 90 days that include today: 28
    // February to 5 March 2024 is seven days because of 29 February. The last month is a whole
    // calendar month whatever today's day is, so 31 March 2023 gives 1 to 28 February.
    const struct {
        BodyPeriod period;
        QDate today;
        QDate start;
        QDate end;
    } cases[] = {
        {BodyPeriod::week, {2024, 3, 5}, {2024, 2, 28}, {2024, 3, 5}},
        {BodyPeriod::month, {2024, 3, 5}, {2024, 2, 5}, {2024, 3, 5}},
        {BodyPeriod::quarter, {2024, 3, 5}, {2023, 12, 7}, {2024, 3, 5}},
        {BodyPeriod::currentMonth, {2024, 3, 5}, {2024, 3, 1}, {2024, 3, 5}},
        {BodyPeriod::currentMonth, {2024, 3, 1}, {2024, 3, 1}, {2024, 3, 1}},
        {BodyPeriod::lastMonth, {2024, 1, 1}, {2023, 12, 1}, {2023, 12, 31}},
        {BodyPeriod::lastMonth, {2024, 1, 31}, {2023, 12, 1}, {2023, 12, 31}},
        {BodyPeriod::lastMonth, {2024, 3, 1}, {2024, 2, 1}, {2024, 2, 29}},
        {BodyPeriod::lastMonth, {2023, 3, 31}, {2023, 2, 1}, {2023, 2, 28}},
    };
    for (const auto& test : cases) {
        const BodyWindow window = BodyWindow::forPeriod(test.period, test.today);
        EXPECT_EQ(window.start(), test.start) << label(test.period) << test.today.toString();
        EXPECT_EQ(window.end(), test.end);
        EXPECT_EQ(window.period(), test.period);
    }
    EXPECT_EQ(failureOf<ArgumentError>([] { BodyWindow::forPeriod(BodyPeriod::custom, QDate()); }),
              "Укажите обе даты");
    // Start and end may be the same day; a start later than the end is what throws.
    EXPECT_EQ(failureOf<ArgumentError>([] {
                  BodyWindow({2024, 3, 6}, {2024, 3, 5});
              }),
              "Начало позже конца периода");
}

TEST(BodyWindowTest, TheLocalDayOfNowEndsItAcrossAChangeOfSummerTime) {
    const ScopedTimeZone berlin("Europe/Berlin");
    // The night the clocks go forward, and the last minute of the day after it.
    const BodyWindow week = BodyWindow::forPeriod(BodyPeriod::week, instant("2024-04-01T23:59:00"));
    EXPECT_EQ(week.start(), QDate(2024, 3, 26));
    EXPECT_EQ(week.end(), QDate(2024, 4, 1));
    // From midnight on 26 March to midnight on 1 April only 143 hours pass, not 144. Counting
    // whole 24-hour units would give 5 plus 1, so the length has to come from calendar dates.
    EXPECT_EQ(week.days(), 7);
}

TEST(BodyWindowTest, HasAPriorPeriodOfItsLength) {
    const BodyWindow day({2024, 3, 5}, {2024, 3, 5});
    EXPECT_EQ(day.days(), 1);
    EXPECT_EQ(day.priorStart(), QDate(2024, 3, 4));
    EXPECT_EQ(day.priorEnd(), QDate(2024, 3, 4));
    EXPECT_EQ(day.period(), BodyPeriod::custom);
    EXPECT_EQ(day.priorLabel(), "4 мар 2024");

    // The prior period ends the day before the start and is equally long: 6 January to 4 February
    // is 26 plus 4 days, again 30.
    const BodyWindow month = BodyWindow::forPeriod(BodyPeriod::month, QDate(2024, 3, 5));
    EXPECT_EQ(month.days(), 30);
    EXPECT_EQ(month.priorStart(), QDate(2024, 1, 6));
    EXPECT_EQ(month.priorEnd(), QDate(2024, 2, 4));
    EXPECT_EQ(month.label(), "5 фев — 5 мар 2024");
    // Both ends belong to the window, and the days just outside do not.
    EXPECT_TRUE(month.contains({2024, 2, 5}));
    EXPECT_TRUE(month.contains({2024, 3, 5}));
    EXPECT_FALSE(month.contains({2024, 2, 4}));
    EXPECT_FALSE(month.contains({2024, 3, 6}));
}

TEST(BodyTexts, NameDaysAndRanges) {
    // Parts shared by both dates are written once. Within a month a short dash without spaces
    // joins the day numbers; across months a long spaced dash is used, and the first year appears
    // just when the years differ.
    const struct {
        QDate start;
        QDate end;
        const char* text;
    } cases[] = {
        {{2024, 5, 5}, {2024, 5, 5}, "5 мая 2024"},
        {{2024, 5, 1}, {2024, 5, 7}, "1\u20137 мая 2024"},
        {{2024, 4, 28}, {2024, 5, 5}, "28 апр \u2014 5 мая 2024"},
        {{2023, 12, 28}, {2024, 1, 3}, "28 дек 2023 \u2014 3 янв 2024"},
        {{2024, 1, 1}, {2024, 12, 31}, "1 янв \u2014 31 дек 2024"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(bodyDates(test.start, test.end), QString::fromUtf8(test.text));
}

TEST(BodyTexts, RoundToHundredthsFromTheDecimalText) {
    // In binary 2.675 lies slightly below its decimal form, so multiplying by 100 and rounding
    // would give 267, not 268. Halves go away from zero, as -0.005 shows. Very small and very
    // large values have an exponent in their text, which must be understood too.
    const struct {
        double value;
        double hundredths;
        const char* number;
        const char* signedText;
    } cases[] = {
        {2.675, 268, "2,68", "+2,68"},
        {1.005, 101, "1,01", "+1,01"},
        {80.0, 8000, "80", "+80"},
        {78.55, 7855, "78,55", "+78,55"},
        {-1.5, -150, "-1,5", "\u22121,5"},
        {-0.004, 0, "0", "0"},
        {-0.005, -1, "-0,01", "\u22120,01"},
        {0.0, 0, "0", "0"},
        {-0.0, 0, "0", "0"},
        {1e-7, 0, "0", "0"},
        {0.000005, 0, "0", "0"},
        {2, 200, "2", "+2"},
        {1234.565, 123457, "1\u202F234,57", "+1\u202F234,57"},
        {1e22, 1e24, "1e+22", "+1e+22"},
    };
    for (const auto& test : cases) {
        const double hundredths = body_changes::hundredths(test.value);
        EXPECT_EQ(hundredths, test.hundredths) << test.value;
        // Negative zero equals zero, so the comparison above would let it through. Its sign is
        // checked separately because it could surface as a minus in the text.
        EXPECT_FALSE(std::signbit(hundredths) && hundredths == 0) << test.value;
        EXPECT_EQ(bodyNumber(test.value), QString::fromUtf8(test.number)) << test.value;
        // The signed form uses the true minus character, while the plain number uses a hyphen.
        // Zero gets no sign.
        EXPECT_EQ(bodySigned(test.value), QString::fromUtf8(test.signedText)) << test.value;
    }
}

TEST(BodyTexts, PlaceDatedPointsBetweenTheEnds) {
    // A position is the share of the whole span in days: 4 March lies 3 of 6 days after 1 March,
    // hence 0.5. When all points share one day the span is zero, and they go to the middle.
    EXPECT_TRUE(bodyDateFractions({}).isEmpty());
    EXPECT_THAT(bodyDateFractions({{{2024, 3, 5}, 80}}), ElementsAre(0.5));
    EXPECT_THAT(bodyDateFractions({{{2024, 3, 5}, 80}, {{2024, 3, 5}, 81}}), ElementsAre(0.5, 0.5));
    EXPECT_THAT(bodyDateFractions({{{2024, 3, 1}, 80}, {{2024, 3, 4}, 81}, {{2024, 3, 7}, 82}}),
                ElementsAre(0, 0.5, 1));
}

TEST(BodyChangesTest, TakesEachMetricsLastValueOfADayAndKeepsTheFirstRecord) {
    const QDate day(2024, 3, 5);
    const BodyMeasurement first =
        measured(1, day, 80, {.createdMicros = 1, .values = {{BodyMetric::waist, 90}}});
    const BodyMeasurement second = measured(2, day, 79.6, {.createdMicros = 2});
    const BodyMeasurement outside = measured(3, {2024, 3, 9}, 70);
    // The records are passed out of order on purpose: creation time decides which value of a day
    // is last. The record of 9 March falls one day after the window.
    const BodyChanges changes({outside, second, first}, BodyWindow({2024, 3, 1}, {2024, 3, 8}));

    EXPECT_EQ(changes.records(), QList{first});
    EXPECT_EQ(keys(changes), (QStringList{"weight", "waist"}));
    // The later record supplies the weight, but it has no waist, so 90 still comes from the first.
    // The record kept for the day is chosen separately from these values.
    EXPECT_THAT(values(*changes.weight()), ElementsAre(79.6));
    EXPECT_THAT(values(*changes.waist()), ElementsAre(90));
    // A metric without values yields no series at all, rather than an empty one.
    EXPECT_EQ(changes.metric(BodyMetric::height), std::nullopt);
    EXPECT_EQ(changes.metric(BodyMetric::chest), std::nullopt);

    // A later record with a sex and a girth, or with a body fat, takes the day.
    const BodyMeasurement described = measured(
        4, day, 79, {.createdMicros = 3, .values = {{BodyMetric::hips, 100}}, .sex = RfmSex::male});
    EXPECT_EQ(BodyChanges({first, second, described}, BodyWindow(day, day)).records(),
              QList{described});
    // Being later and having a sex is not enough without a girth, so the first record keeps the
    // day.
    const BodyMeasurement sexOnly = measured(5, day, 79, {.createdMicros = 3, .sex = RfmSex::male});
    EXPECT_EQ(BodyChanges({first, sexOnly}, BodyWindow(day, day)).records(), QList{first});
}

TEST(BodyChangesTest, LeavesOutRfmOfBothSexesButNotTheEnteredBodyFat) {
    const auto fat = [](qint64 id, int day, double percent, BodyFatMethod method,
                        std::optional<RfmSex> sex) {
        return measured(id, {2024, 3, day}, 80,
                        {.bodyFat = percent, .bodyFatMethod = method, .sex = sex});
    };
    const QList<BodyMeasurement> mixed = {
        fat(1, 1, 24, BodyFatMethod::rfm, RfmSex::male),
        fat(2, 2, 36, BodyFatMethod::rfm, RfmSex::female),
        fat(3, 3, 18, BodyFatMethod::entered, std::nullopt),
        fat(4, 4, 17.5, BodyFatMethod::entered, RfmSex::male),
    };
    const BodyWindow window({2024, 3, 1}, {2024, 3, 4});
    const BodyChanges changes(mixed, window);
    // One RFM value of each sex is enough to drop the whole RFM series. Entered values stay, with
    // or without a sex.
    EXPECT_TRUE(changes.differentRfmSex());
    EXPECT_EQ(keys(changes), (QStringList{"weight", "fat-entered"}));
    EXPECT_TRUE(changes.shareText().contains("\nОценки RFM для разного пола исключены."));

    // Leaves out just the female record. A single RFM value remains, so its series returns but has
    // no difference to show, while the entered values go from 18 to 17.5.
    const BodyChanges oneSex(mixed.mid(0, 1) + mixed.mid(2), window);
    EXPECT_FALSE(oneSex.differentRfmSex());
    EXPECT_EQ(keys(oneSex), (QStringList{"weight", "fat-entered", "fat-rfm"}));
    const BodySeries& entered = oneSex.series()[1];
    EXPECT_EQ(entered.label(), "Жир вручную");
    EXPECT_EQ(entered.difference(), "\u22120,5 п. п.");
    EXPECT_EQ(entered.lastValue(), "17,5 %");
    EXPECT_EQ(oneSex.series()[2].label(), "Жир по RFM");
    EXPECT_EQ(oneSex.series()[2].difference(), "Один замер");
}

TEST(BodyChangesTest, AveragesTheFirstAndLastWeekOfLongWindows) {
    // The weight is 80 plus the day number, so a mean can be read off the days: 1, 2 and 3 give
    // 82, and 12, 13 and 14 give 93.
    const auto weighed = [](const QList<int>& days) {
        QList<BodyMeasurement> records;
        for (const int day : days)
            records.append(measured(day, QDate(2024, 3, 1).addDays(day - 1), 80 + day));
        return records;
    };
    const BodyWindow fortnight({2024, 3, 1}, {2024, 3, 14});
    const auto weekly = BodyChanges(weighed({1, 2, 3, 12, 13, 14}), fortnight).weeklyWeight();
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->firstMean, 82);
    EXPECT_EQ(weekly->firstDays, 3);
    EXPECT_EQ(weekly->lastMean, 93);
    EXPECT_EQ(weekly->lastDays, 3);
    // Day 7 is the first week's last and day 8 the last week's first.
    const auto edges = BodyChanges(weighed({1, 2, 7, 8, 13, 14}), fortnight).weeklyWeight();
    ASSERT_TRUE(edges);
    EXPECT_EQ(edges->firstDays, 3);
    EXPECT_EQ(edges->lastDays, 3);

    // The first week has two weighed days here, one fewer than needed.
    EXPECT_FALSE(BodyChanges(weighed({1, 3, 12, 13, 14}), fortnight).weeklyWeight());
    // Both ends have three weighed days, but 13 days do not hold two separate weeks.
    EXPECT_FALSE(
        BodyChanges(weighed({1, 2, 3, 11, 12, 13}), BodyWindow({2024, 3, 1}, {2024, 3, 13}))
            .weeklyWeight());
    EXPECT_FALSE(BodyChanges({}, fortnight).weeklyWeight());
}

TEST(BodyChangesTest, ComparesTheRecordsOfOneSexFurthestApart) {
    const auto girth = [](qint64 id, int day, std::optional<RfmSex> sex, BodyValues more,
                          std::optional<BodyFatMethod> method = std::nullopt) {
        // Every record weighs the same 80, so a shared weight is present throughout and evidently
        // does not make two records comparable.
        return measured(id, {2024, 3, day}, 80,
                        {.values = more,
                         .bodyFat = method ? std::optional(20.0) : std::nullopt,
                         .bodyFatMethod = method,
                         .sex = sex});
    };
    const BodyWindow window({2024, 3, 1}, {2024, 3, 31});
    const auto pair = [&](const QList<BodyMeasurement>& records) {
        const auto found = BodyChanges(records, window).comparison();
        return found ? std::optional(std::pair(found->earlier.id(), found->later.id()))
                     : std::nullopt;
    };
    using Pair = std::optional<std::pair<qint64, qint64>>;
    const BodyValues waist = {{BodyMetric::waist, 90}};
    const BodyValues chest = {{BodyMetric::chest, 100}};

    // A record without a sex is not matched with one that has it, even when both have a waist.
    EXPECT_EQ(pair({girth(1, 1, std::nullopt, waist), girth(2, 20, RfmSex::male, waist)}), Pair());
    EXPECT_EQ(pair({girth(1, 1, RfmSex::female, waist), girth(2, 20, RfmSex::male, waist)}),
              Pair());
    // Records 1 and 4 share a waist over 8 days, which beats the 4 days between the chest records
    // 2 and 3.
    EXPECT_EQ(pair({girth(1, 2, RfmSex::male, waist), girth(2, 5, RfmSex::male, chest),
                    girth(3, 9, RfmSex::male, chest), girth(4, 10, RfmSex::male, waist)}),
              Pair({1, 4}));
    // Equal spans keep the pair found first.
    EXPECT_EQ(pair({girth(1, 1, RfmSex::male, waist), girth(2, 2, RfmSex::male, chest),
                    girth(3, 8, RfmSex::male, waist), girth(4, 9, RfmSex::male, chest)}),
              Pair({1, 3}));
    // Body fat links two records just when both values come from the same method.
    EXPECT_EQ(pair({girth(1, 1, RfmSex::male, {}, BodyFatMethod::entered),
                    girth(2, 9, RfmSex::male, {}, BodyFatMethod::rfm)}),
              Pair());
    EXPECT_EQ(pair({girth(1, 1, RfmSex::male, {}, BodyFatMethod::rfm),
                    girth(2, 9, RfmSex::male, {}, BodyFatMethod::rfm)}),
              Pair({1, 2}));
    EXPECT_EQ(pair({girth(1, 1, RfmSex::male, {})}), Pair());
}

TEST(BodyChangesTest, SharesTheSeriesOfThePeriod) {
    const QList<BodyMeasurement> records = {
        measured(1, {2024, 3, 1}, 80, {.values = {{BodyMetric::waist, 90}}}),
        measured(2, {2024, 3, 2}, 79.5),
        measured(3, {2024, 3, 3}, 79.2),
        measured(4, {2024, 3, 12}, 78.8),
        measured(5, {2024, 3, 13}, 78.5),
        measured(6, {2024, 3, 14}, 78.5),
    };
    const BodyChanges changes(records, BodyWindow({2024, 3, 1}, {2024, 3, 14}));
    // The means are 238.7 / 3, shown as 79,57, and 235.8 / 3, which is 78,6. The waist has a
    // single value, so its line gives that value and its date instead of a change.
    EXPECT_EQ(changes.shareText(),
              QString::fromUtf8("Замеры · 1\u201314 мар 2024\n"
                                "Вес · 80 → 78,5 кг (\u22121,5 кг)\n"
                                "Талия · 90 см · 1 мар 2024\n"
                                "Средний вес за первые и последние 7 дней · 79,57 → 78,6 кг "
                                "(3 и 3 дн.)"));
    EXPECT_EQ(changes.weight()->dates(), "1\u201314 мар 2024");
    EXPECT_EQ(changes.weight()->change(), -1.5);
    // Without any records the sentence stands alone, with no heading or dates.
    EXPECT_EQ(BodyChanges(records, BodyWindow({2024, 4, 1}, {2024, 4, 30})).shareText(),
              "Нет замеров за период");
}

} // namespace
} // namespace veltram::test
