/*
 * Pins the table of dosing frequencies and the names and factors of the injection sites. The table
 * is checked by position as well as by id, so inserting or reordering entries breaks these tests
 * even when each entry is right in itself.
 */
#include "calculators/calculator_options.h"

#include "tests/support/testing.h"

#include <QTimeZone>

namespace veltram::test {
namespace {

TEST(CalculatorOptions, ListsTheFrequenciesInOrder) {
    ASSERT_EQ(frequencyOptions.size(), 24u);
    EXPECT_EQ(frequencyOptions.front().label, "Дважды в день");
    EXPECT_EQ(frequencyOptions.front().intervalDays, 0.5);
    EXPECT_EQ(frequencyOptions[16].id, "8w");
    EXPECT_EQ(frequencyOptions[16].intervalDays, 56);
    EXPECT_FALSE(frequencyOptions[16].weekday);
    // Indices 17 to 23 hold weekdays 1 to 7, Monday first, which fills the table up to its size of
    // 24.
    for (int day = 1; day <= 7; ++day) {
        EXPECT_EQ(frequencyOptions[16 + day].weekday, day);
        EXPECT_EQ(frequencyOptions[16 + day].intervalDays, 7);
    }
    // Comparing addresses shows that the lookup returns the entry inside the table. An id with a
    // decimal comma is unknown and gives a null pointer.
    EXPECT_EQ(frequencyOption(u"3.5d"), &frequencyOptions[4]);
    EXPECT_EQ(frequencyOption(u"3,5d"), nullptr);
}

TEST(CalculatorOptions, CountsDaysToTheOptionsWeekday) {
    const FrequencyOption& wednesday = *frequencyOption(u"wed");
    const QTime noon(12, 0);
    EXPECT_EQ(wednesday.offsetFrom(QDateTime(QDate(2025, 3, 3), noon)), 2); // Monday
    EXPECT_EQ(wednesday.offsetFrom(QDateTime(QDate(2025, 3, 5), noon)), 0);
    EXPECT_EQ(wednesday.offsetFrom(QDateTime(QDate(2025, 3, 6), noon)), 6);
    EXPECT_EQ(frequencyOption(u"sun")->offsetFrom(QDateTime(QDate(2025, 3, 3), noon)), 6);
    // 9 March 2025 is a Sunday, so the count runs on into the next week. Offsets look forward and
    // stay within 0 to 6.
    EXPECT_EQ(frequencyOption(u"mon")->offsetFrom(QDateTime(QDate(2025, 3, 9), noon)), 1);
    for (const FrequencyOption& option : frequencyOptions) {
        if (!option.weekday) {
            EXPECT_EQ(option.offsetFrom(QDateTime(QDate(2025, 3, 3), noon)), 0) << option.id;
        }
    }

    // Late on Tuesday in UTC is already Wednesday in Moscow: each counts in its own zone.
    const QDateTime utc(QDate(2025, 3, 4), QTime(22, 30), Qt::UTC);
    EXPECT_EQ(wednesday.offsetFrom(utc), 1);
    // 22:30 UTC on the 4th is 01:30 on the 5th in Moscow, so the same instant is 1 day away in one
    // zone and 0 in the other.
    EXPECT_EQ(wednesday.offsetFrom(utc.toTimeZone(QTimeZone("Europe/Moscow"))), 0);
}

TEST(CalculatorOptions, NamesTheSitesAndSides) {
    EXPECT_EQ(labelOf(InjectionSite::deltoid), "Дельтовидная (плечо)");
    EXPECT_EQ(halfLifeFactorOf(InjectionSite::gluteal), 1.0);
    EXPECT_EQ(halfLifeFactorOf(InjectionSite::deltoid), 0.9);
    EXPECT_EQ(halfLifeFactorOf(InjectionSite::thigh), 0.95);
    EXPECT_EQ(halfLifeFactorOf(InjectionSite::abdomen), 1.1);
    EXPECT_EQ(labelOf(InjectionSide::alternating), "Чередование");
}

} // namespace
} // namespace veltram::test
