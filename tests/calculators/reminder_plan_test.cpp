#include "calculators/reminder_plan.h"

#include "engine/runtime/errors.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <cmath>
#include <limits>

namespace veltram::test {
namespace {

using std::chrono::hours;
using std::chrono::microseconds;

QDateTime local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

ReminderPlanInputs inputs(const QString& frequency, int startWeek, int endWeek, QDateTime start) {
    return {.endWeek = endWeek,
            .frequency = frequencyOption(frequency),
            .id = 1001,
            .label = "Тестостерон · Энантат",
            .dose = 250,
            .start = std::move(start),
            .startWeek = startWeek};
}

QStringList clockTimes(const ReminderPlan& plan) {
    QStringList times;
    for (const ReminderOccurrence& event : plan.events)
        times.push_back(event.time.toLocal().toString("ddd dd.MM HH:mm"));
    return times;
}

QString argumentError(const ReminderPlanInputs& given) {
    try {
        createReminderPlan(given);
    } catch (const ArgumentError& error) {
        return error.message();
    }
    return "(none)";
}

class ReminderPlanTest : public testing::Test {
protected:
    ScopedTimeZone zone{"Europe/Berlin"};
};

TEST_F(ReminderPlanTest, KeepsTheWallClockAcrossTheChangeToSummerTime) {
    // Summer time begins on Sunday 29 March 2026: the third event comes an hour early in real time.
    const ReminderPlan plan = createReminderPlan(inputs("3.5d", 1, 2, local(2026, 3, 23, 9)));
    EXPECT_THAT(clockTimes(plan), testing::ElementsAre("Mon 23.03 09:00", "Thu 26.03 21:00",
                                                       "Mon 30.03 09:00", "Thu 02.04 21:00"));
    EXPECT_EQ(plan.events[1].time - plan.events[0].time, hours(84));
    EXPECT_EQ(plan.events[2].time - plan.events[1].time, hours(83));
    EXPECT_EQ(plan.events[3].time - plan.events[2].time, hours(84));
    EXPECT_EQ(plan.id, 1001);
    EXPECT_EQ(plan.title, "Напоминание по схеме");
}

TEST_F(ReminderPlanTest, DailyEventsKeepTheirHourWhenSummerTimeEnds) {
    const ReminderPlan plan = createReminderPlan(inputs("daily", 1, 1, local(2026, 10, 22, 8, 30)));
    ASSERT_EQ(plan.events.size(), 7);
    for (const ReminderOccurrence& event : plan.events)
        EXPECT_EQ(event.time.toLocal().time(), QTime(8, 30));
    // Sunday 25 October has 25 hours.
    EXPECT_EQ(plan.events[3].time - plan.events[2].time, hours(25));
}

TEST_F(ReminderPlanTest, CountsAndPlacesTheEventsOfEachFrequency) {
    struct Case {
        const char* frequency;
        int startWeek;
        int endWeek;
        QDateTime start;
        qsizetype count;
        QDateTime first;
    };
    const Case cases[] = {
        {"twice", 1, 52, local(2026, 1, 5, 9), 728, local(2026, 1, 5, 9)},
        {"twice", 1, 1, local(2026, 1, 5, 9), 14, local(2026, 1, 5, 9)},
        // A Wednesday: the first Monday is five days on, and week 1 holds only it.
        {"mon", 1, 1, local(2026, 1, 7, 9), 1, local(2026, 1, 12, 9)},
        {"7d", 3, 4, local(2026, 1, 7, 9), 2, local(2026, 1, 21, 9)},
        {"8w", 1, 52, local(2026, 1, 7, 9), 7, local(2026, 1, 7, 9)},
        // The seconds of the start are dropped.
        {"daily", 1, 1, local(2026, 1, 7, 8, 30, 45), 7, local(2026, 1, 7, 8, 30)},
    };
    for (const Case& given : cases) {
        const ReminderPlan plan = createReminderPlan(
            inputs(given.frequency, given.startWeek, given.endWeek, given.start));
        EXPECT_EQ(plan.events.size(), given.count) << given.frequency;
        ASSERT_FALSE(plan.events.isEmpty());
        EXPECT_EQ(plan.events.front().time.toLocal(), given.first) << given.frequency;
    }
    const ReminderPlan twice = createReminderPlan(inputs("twice", 1, 1, local(2026, 1, 5, 9)));
    EXPECT_EQ(twice.events[1].time - twice.events[0].time, hours(12));
    EXPECT_EQ(twice.events.back().time.toLocal(), local(2026, 1, 11, 21));
}

TEST_F(ReminderPlanTest, NamesTheSideAndTheSiteOfEachInjection) {
    ReminderPlanInputs given = inputs("7d", 1, 3, local(2026, 1, 5, 9));
    const auto sides = [&] {
        QStringList all;
        for (const ReminderOccurrence& event : createReminderPlan(given).events)
            all.push_back(event.side);
        return all;
    };
    EXPECT_THAT(sides(), testing::ElementsAre("Левая", "Правая", "Левая"));
    given.startOnRight = true;
    EXPECT_THAT(sides(), testing::ElementsAre("Правая", "Левая", "Правая"));
    given.side = InjectionSide::left;
    EXPECT_THAT(sides(), testing::ElementsAre("Левая", "Левая", "Левая"));
    given.side = InjectionSide::right;
    given.site = InjectionSite::deltoid;
    given.dose = 12.5;
    EXPECT_EQ(createReminderPlan(given).events[0].body,
              "Тестостерон · Энантат · 12,5 мг · Дельтовидная (плечо) · Правая сторона");

    given.side = InjectionSide::left;
    given.site = InjectionSite::gluteal;
    given.dose = 250;
    EXPECT_EQ(createReminderPlan(given).events[0].body,
              "Тестостерон · Энантат · 250 мг · Ягодичная · Левая сторона");

    given.oral = true;
    given.label = "Анастрозол · Таблетки";
    const ReminderPlan oral = createReminderPlan(given);
    for (const ReminderOccurrence& event : oral.events) {
        EXPECT_EQ(event.body, "Анастрозол · Таблетки · 250 мг · приём внутрь");
        EXPECT_EQ(event.side, "");
    }
}

TEST_F(ReminderPlanTest, RefusesWeeksAndDosesOutsideTheScheme) {
    const QDateTime start = local(2026, 1, 5, 9);
    const auto with = [&](int startWeek, int endWeek, double dose) {
        ReminderPlanInputs given = inputs("7d", startWeek, endWeek, start);
        given.dose = dose;
        return given;
    };
    for (const ReminderPlanInputs& given :
         {with(1, 53, 250), with(0, 1, 250), with(3, 2, 250), with(1, 1, 0), with(1, 1, -1),
          with(1, 1, std::nan("")), with(1, 1, std::numeric_limits<double>::infinity())})
        EXPECT_EQ(argumentError(given), "Проверьте дозу и недели расписания");
    EXPECT_EQ(argumentError(with(1, 52, 250)), "(none)");
}

TEST_F(ReminderPlanTest, WritesAndReadsTheFileForm) {
    ReminderPlan plan = createReminderPlan(inputs("3.5d", 1, 1, local(2026, 1, 5, 9)));
    plan.events.push_back(
        {.time = Instant(microseconds(-1'500)), .body = "до эпохи", .side = "Левая"});
    const Json json = plan.toJson();
    EXPECT_EQ(encodeJson(json).left(60),
              R"({"id":1001,"title":"Напоминание по схеме","events":[{"time":)");
    EXPECT_EQ(json["events"].back()["time"], -2);
    const ReminderPlan read = ReminderPlan::fromJson(json);
    EXPECT_EQ(read.id, plan.id);
    EXPECT_EQ(read.title, plan.title);
    ASSERT_EQ(read.events.size(), plan.events.size());
    EXPECT_EQ(read.events.front(), plan.events.front());
    EXPECT_EQ(read.events.back().time, Instant(microseconds(-2'000)));
}

TEST_F(ReminderPlanTest, RefusesAnyMemberOfAnotherType) {
    const Json good = decodeJson(QByteArray(
        R"({"id":7,"title":"t","events":[{"time":1000,"body":"b","side":""}],"extra":1})"));
    EXPECT_EQ(ReminderPlan::fromJson(good).events.size(), 1);
    const char* broken[] = {
        R"({"id":"7","title":"t","events":[]})",
        R"({"id":7.0,"title":"t","events":[]})",
        R"({"title":"t","events":[]})",
        R"({"id":7,"title":1,"events":[]})",
        R"({"id":7,"title":"t","events":{}})",
        R"({"id":7,"title":"t","events":[1]})",
        R"({"id":7,"title":"t","events":[{"time":"1","body":"b","side":""}]})",
        R"({"id":7,"title":"t","events":[{"time":1,"body":"b"}]})",
        R"({"id":7,"title":"t","events":[{"time":8640000000000001,"body":"b","side":""}]})",
    };
    for (const char* text : broken)
        EXPECT_THROW(ReminderPlan::fromJson(decodeJson(QByteArray(text))), FormatError) << text;
}

TEST_F(ReminderPlanTest, TheNextEventIsStrictlyLater) {
    const ReminderPlan plan = createReminderPlan(inputs("daily", 1, 1, local(2026, 1, 5, 9)));
    const Instant first = plan.events[0].time;
    EXPECT_EQ(plan.nextAfter(first - microseconds(1))->time, first);
    EXPECT_EQ(plan.nextAfter(first)->time, plan.events[1].time);
    EXPECT_FALSE(plan.nextAfter(plan.events.back().time).has_value());
}

} // namespace
} // namespace veltram::test
