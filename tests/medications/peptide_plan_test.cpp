/*
 * Checks a single plan apart from the journal: reading and writing its JSON, the rules that
 * validate() applies, and the forms made for sync and for new records. Reading refuses a value of
 * the wrong type or form, while a readable value that breaks a rule is left for validate(). The
 * rules are checked in a fixed order and the first broken one gives the message, so the tests
 * compare whole sentences. Start and planned dates are written as local time and doses as
 * microseconds since 1970, which is why the time zone is set here.
 */
#include "medications/peptide_plan.h"

#include "tests/medications/peptide_samples.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <cmath>
#include <functional>
#include <limits>

namespace veltram::test {
namespace {

using namespace std::chrono;

// 2147483648, one more than the largest number of days the rules accept for an interval.
constexpr qint64 tooLong = qint64(std::numeric_limits<qint32>::max()) + 1;

class PeptidePlanTest : public testing::Test {
protected:
    static PeptidePlan read(const QString& text) { return PeptidePlan::fromJson(decodeJson(text)); }

    /// The sentence of the plan's first broken rule, with "state: " before a StateError's;
    /// empty for a valid plan.
    static QString failureOf(const PeptidePlan::Fields& fields) {
        try {
            // Building a plan accepts broken fields as they are; the rules are applied by
            // validate().
            PeptidePlan(fields).validate();
        } catch (const StateError& failure) {
            return "state: " + failure.message();
        } catch (const ArgumentError& failure) {
            return failure.message();
        }
        return {};
    }

    // Planned times are wall-clock texts: a zone with summer time shows that they stay so.
    ScopedTimeZone zone{"Europe/Berlin"};
};

TEST_F(PeptidePlanTest, WritesWhatItReadsByteForByte) {
    // These values are easily altered on the way. The id 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it has to stay an integer. 168.0 and 250.0 must keep their ".0".
    // 02:30 on 25 October 2026 occurs twice in Berlin, as summer time ends, and must still come
    // back as the same text. The second plan leaves out the planned dates, their label and their
    // reminder flag, and they must not appear when it is written.
    const QString texts[] = {
        R"({"id":7,"name":"Семаглутид · подкожно","kind":"peptide","profileId":"semaglutide",)"
        R"("halfLifeHours":168.0,"dose":0.25,"unit":"mg","penUnits":2.5,)"
        R"("start":"2026-03-01T09:00:00.000","intervalDays":7,"scheduleEnabled":true,)"
        R"("plannedDates":["2026-03-01T09:00:00.000","2026-03-29T09:30:00.250",)"
        R"("2026-10-25T02:30:00.000123"],"scheduleLabel":"Раз в неделю · подкожно",)"
        R"("remindOnPlannedDates":true,"reminderDays":null,"reminderStart":null,)"
        R"("records":[{"at":1772438400123456,"amount":250.0,"unit":"mcg","penUnits":2.5},)"
        R"({"at":1772352000000000,"amount":0.25,"unit":"mg","penUnits":null}]})",
        R"({"id":9007199254740993,"name":"Ручка","kind":"medication","profileId":null,)"
        R"("halfLifeHours":null,"dose":null,"unit":"pen","penUnits":null,)"
        R"("start":"2026-07-01T20:15:05.007","intervalDays":2147483647,)"
        R"("scheduleEnabled":false,"reminderDays":3,"reminderStart":"2026-07-02T08:00:00.000",)"
        R"("records":[]})",
    };
    for (const QString& text : texts) {
        const PeptidePlan plan = read(text);
        EXPECT_EQ(textOf(plan), text);
        EXPECT_EQ(textOf(read(textOf(plan))), text);
    }
}

TEST_F(PeptidePlanTest, ReadsAbsentKeysAsTheirDefaultsAndWritesTheKeysItAlwaysWrites) {
    const PeptidePlan plan =
        read(R"({"id":1,"name":"BPC-157","unit":"mg","dose":0.5,)"
             R"("start":"2026-03-01T09:00:00","intervalDays":1,"records":[]})");
    EXPECT_EQ(plan.kind(), TrackerKind::peptide);
    EXPECT_TRUE(plan.scheduleEnabled());
    EXPECT_FALSE(plan.remindOnPlannedDates());
    EXPECT_EQ(plan.start(), local(2026, 3, 1));
    // The keys that are always written appear with their default or with null, and the start gains
    // its milliseconds. Planned dates, their label and their reminder flag stay out while unset.
    EXPECT_EQ(textOf(plan),
              R"({"id":1,"name":"BPC-157","kind":"peptide","profileId":null,)"
              R"("halfLifeHours":null,"dose":0.5,"unit":"mg","penUnits":null,)"
              R"("start":"2026-03-01T09:00:00.000","intervalDays":1,"scheduleEnabled":true,)"
              R"("reminderDays":null,"reminderStart":null,"records":[]})");

    // For these keys an explicit null counts as absent, even where the default is not empty: the
    // kind becomes peptide and scheduleEnabled becomes true.
    const PeptidePlan nulls =
        read(R"({"id":1,"name":"BPC-157","kind":null,"unit":"mg","start":"2026-03-01T09:00:00",)"
             R"("intervalDays":1,"scheduleEnabled":null,"plannedDates":null,"scheduleLabel":null,)"
             R"("remindOnPlannedDates":null,"records":[{"at":0,"amount":1,"unit":"mg"}]})");
    EXPECT_EQ(nulls.kind(), TrackerKind::peptide);
    EXPECT_TRUE(nulls.scheduleEnabled());
    EXPECT_FALSE(nulls.plannedDates());
    EXPECT_FALSE(nulls.records().at(0).penUnits());
}

TEST_F(PeptidePlanTest, KeepsPlannedTimesOnTheWallClockAndDosesAtTheirInstant) {
    // 02:30 on 29 March 2026 does not exist in Berlin: the clock goes from 02:00 to 03:00.
    EXPECT_EQ(peptideDateText(*Instant::fromIso8601("2026-03-29T02:30:00")),
              "2026-03-29T03:30:00.000");
    // A text with a zone names an instant, which is stored as this machine's clock shows it.
    EXPECT_EQ(peptideDateText(*Instant::fromIso8601("2026-01-10T08:00:00Z")),
              "2026-01-10T09:00:00.000");
    // Six digits are written only when there is something beyond whole milliseconds; otherwise the
    // fraction has three.
    EXPECT_EQ(peptideDateText(local(2026, 6, 1, 0, 0) + microseconds(1)),
              "2026-06-01T00:00:00.000001");
    EXPECT_EQ(peptideDateText(local(1, 1, 1, 0, 0)), "0001-01-01T00:00:00.000");
    // The text has four digits for the year, so the year 1 is padded to 0001 and the year 10000 is
    // refused.
    EXPECT_THROW(peptideDateText(local(10000, 1, 1, 0, 0)), FormatError);

    const PeptidePlan plan = read(R"({"id":1,"name":"BPC-157","unit":"mg","dose":0.5,)"
                                  R"("start":"2026-03-01T09:00:00","intervalDays":1,)"
                                  R"("records":[{"at":1772352000000001,"amount":1,"unit":"mg"}]})");
    // The zone changes after the plan was read. 09:00 in Berlin is 08:00 UTC and 11:00 in Moscow:
    // a start already read is an instant, and its text follows the zone in force when it is
    // written. The dose keeps its instant too.
    const ScopedTimeZone moscow("Europe/Moscow");
    EXPECT_EQ(plan.records().at(0).at(), Instant(microseconds(1772352000000001)));
    EXPECT_EQ(peptideDateText(plan.start()), "2026-03-01T11:00:00.000");
}

TEST_F(PeptidePlanTest, RefusesValuesOfTheWrongType) {
    const QString valid = R"({"id":1,"name":"BPC-157","unit":"mg","dose":0.5,)"
                          R"("start":"2026-03-01T09:00:00","intervalDays":1,"records":[]})";
    // The unchanged text has to be readable, or the refusals below could all come from some other
    // cause.
    ASSERT_NO_THROW(read(valid));
    // Each pair changes one piece of the valid text, and the empty records list doubles as the
    // place to add further keys. Whole-number fields refuse 1.0 and 2.0 although nothing is lost
    // in them, and 18446744073709551615 does not fit a signed 64-bit id. 30 February has the right
    // form but is no date.
    const std::pair<QString, QString> changes[] = {
        {R"("id":1)", R"("id":"1")"},
        {R"("id":1)", R"("id":1.0)"},
        {R"("id":1)", R"("id":18446744073709551615)"},
        {R"("name":"BPC-157",)", ""},
        {R"("name":"BPC-157")", R"("name":null)"},
        {R"("unit":"mg")", R"("unit":"g")"},
        {R"("unit":"mg",)", ""},
        {R"("dose":0.5)", R"("dose":"0,5")"},
        {R"("start":"2026-03-01T09:00:00")", R"("start":"завтра")"},
        {R"("start":"2026-03-01T09:00:00")", R"("start":"2026-02-30T09:00:00")"},
        {R"("start":"2026-03-01T09:00:00")", R"("start":null)"},
        {R"("intervalDays":1)", R"("intervalDays":1.5)"},
        {R"("records":[])", R"("records":null)"},
        {R"("records":[])", R"("records":[{"at":1.5,"amount":1,"unit":"mg"}])"},
        {R"("records":[])", R"("records":[{"at":1,"amount":"1","unit":"mg"}])"},
        {R"("records":[])", R"("records":[{"at":1,"amount":1,"unit":"мг"}])"},
        {R"("records":[])", R"("records":[{"at":1,"amount":1,"unit":"mg","penUnits":"2"}])"},
        {R"("records":[])", R"("records":[7])"},
        {R"("records":[])", R"("records":[],"kind":"tablet")"},
        {R"("records":[])", R"("records":[],"scheduleEnabled":"yes")"},
        {R"("records":[])", R"("records":[],"plannedDates":"2026-03-01T09:00:00")"},
        {R"("records":[])", R"("records":[],"plannedDates":[1])"},
        {R"("records":[])", R"("records":[],"remindOnPlannedDates":1)"},
        {R"("records":[])", R"("records":[],"reminderDays":2.0)"},
        {R"("records":[])", R"("records":[],"reminderStart":"вчера")"},
        {R"("records":[])", R"("records":[],"scheduleLabel":5)"},
        {R"("records":[])", R"("records":[],"profileId":5)"},
    };
    for (const auto& [from, to] : changes) {
        // QString::replace changes the string in place, so each change works on a copy and the
        // valid text stays whole for the next one.
        const QString text = QString(valid).replace(from, to);
        // Stops a pair whose first text does not occur in the plan, which would otherwise look
        // like a value wrongly accepted.
        ASSERT_NE(text, valid) << from;
        EXPECT_THROW(read(text), Error) << text;
    }
}

TEST_F(PeptidePlanTest, KeepsTheRecordsNewestFirstWhateverTheOrderGiven) {
    PeptidePlan::Fields fields = planFields();
    fields.records = {dose(local(2026, 3, 2)), dose(local(2026, 3, 4)), dose(local(2026, 3, 3))};
    const PeptidePlan plan(fields);
    ASSERT_EQ(plan.records().size(), 3);
    EXPECT_EQ(plan.records()[0].at(), local(2026, 3, 4));
    EXPECT_EQ(plan.records()[1].at(), local(2026, 3, 3));
    EXPECT_EQ(plan.records()[2].at(), local(2026, 3, 2));
    EXPECT_EQ(textOf(read(textOf(plan))), textOf(plan));

    // withRecords puts the new list in place of the old one and sorts it again. Had it added to
    // the old three, 4 March would come second and not 1 March.
    const PeptidePlan more = plan.withRecords({dose(local(2026, 3, 1)), dose(local(2026, 3, 5))});
    EXPECT_EQ(more.records()[0].at(), local(2026, 3, 5));
    EXPECT_EQ(more.records()[1].at(), local(2026, 3, 1));
}

TEST_F(PeptidePlanTest, FindsTheBrokenRulesInTheirOrder) {
    const Instant first = local(2026, 3, 1);
    const Instant second = local(2026, 3, 8);
    // Each step mends the rule the one before broke and breaks the next one.
    const std::pair<std::function<void(PeptidePlan::Fields&)>, QString> steps[] = {
        {[](auto& plan) {
             // Several later rules are broken here at the same time, so the message shows which
             // one is checked first. An id of 0 is reported with the sentence about the name.
             plan.id = 0;
             plan.dose = std::nan("");
             plan.halfLifeHours = -1;
             plan.intervalDays = 0;
             plan.reminderDays = 0;
             plan.remindOnPlannedDates = true;
             plan.plannedDates = QList<Instant>();
             plan.records = {dose(local(2026, 3, 1), 0)};
         },
         "Укажите название"},
        {[](auto& plan) { plan.id = 1; }, "Введите положительную дозу"},
        {[](auto& plan) { plan.dose = 0.25; }, "Проверьте период полувыведения"},
        {[](auto& plan) { plan.halfLifeHours = 12; }, "Интервал должен быть не меньше одного дня"},
        {[](auto& plan) { plan.intervalDays = tooLong; },
         "Интервал должен быть не меньше одного дня"},
        {[](auto& plan) { plan.reminderDays = tooLong; }, "Интервал напоминаний слишком велик"},
        {[](auto& plan) { plan.reminderDays = 3; }, "Интервал введений слишком велик"},
        {[](auto& plan) { plan.intervalDays = 7; }, "Выберите один режим напоминаний для схемы"},
        {[](auto& plan) { plan.reminderDays.reset(); }, "Проверьте календарь схемы"},
        {[&](auto& plan) {
             plan.plannedDates = QList{second, first};
         },
         "В календаре схемы повторяются или перепутаны даты"},
        {[&](auto& plan) {
             // With the calendar in order, the record with a dose of 0 from the first step comes
             // to light: records are checked after the plan's own fields.
             plan.plannedDates = QList{first, second};
         },
         "Введите положительную дозу"},
        {[](auto& plan) { plan.records = {dose(local(2026, 3, 1), 1, PeptideUnit::mg, 0)}; },
         "Проверьте число единиц ручки"},
        {[](auto& plan) { plan.records = {dose(local(2026, 3, 1), 4, PeptideUnit::pen)}; },
         "Для единиц ручки заведите отдельную схему"},
        {[](auto& plan) {
             // The two are 40 seconds apart but both within 09:00. This refusal is a StateError,
             // unlike the ones before it.
             plan.records = {dose(local(2026, 3, 1, 9, 0, 10)), dose(local(2026, 3, 1, 9, 0, 50))};
         },
         "state: На эту дату и время уже есть запись"},
        {[](auto& plan) {
             // Only a second apart, yet in different minutes, so both may stand and the plan is
             // valid at last.
             plan.records = {dose(local(2026, 3, 1, 9, 0, 59)), dose(local(2026, 3, 1, 9, 1, 0))};
         },
         ""},
    };
    // The same fields pass through every step, so the steps cannot be reordered or run alone. An
    // interval of 2147483648 beside 0 reminder days still gives the sentence about at least one
    // day, because both lower bounds are checked before either upper one.
    PeptidePlan::Fields fields = planFields();
    for (const auto& [change, message] : steps) {
        change(fields);
        EXPECT_EQ(failureOf(fields), message);
    }
}

TEST_F(PeptidePlanTest, AcceptsAndRefusesTheEdgesOfEachRule) {
    using Fields = PeptidePlan::Fields;
    QList<Instant> days;
    // Makes 10,001 dates, one more than a calendar may hold. Steps of 24 hours keep the instants
    // strictly increasing even where summer time shifts the wall clock.
    for (int day = 0; day < 10'001; ++day)
        days.append(local(2026, 1, 1) + hours(24) * day);
    const QList<Instant> mostDays = days.first(10'000);
    const double infinity = std::numeric_limits<double>::infinity();

    // An empty message means that the changed plan is still valid. A missing dose passes while the
    // schedule is off and no pen units are given. 0.5 mcg passes but 1e-322 mcg does not: a
    // thousandth of it, its amount in mg, rounds to zero in a double.
    const std::pair<std::function<void(Fields&)>, QString> cases[] = {
        {[](Fields& plan) { plan.name = " \u00a0\t"; }, "Укажите название"},
        {[](Fields& plan) { plan.dose.reset(); }, "Укажите дозу"},
        {[](Fields& plan) { plan.dose.reset(), plan.scheduleEnabled = false; }, ""},
        {[](Fields& plan) { plan.dose.reset(), plan.scheduleEnabled = false, plan.penUnits = 2; },
         "Укажите дозу"},
        {[](Fields& plan) { plan.dose = 0; }, "Введите положительную дозу"},
        {[](Fields& plan) { plan.dose = -1; }, "Введите положительную дозу"},
        {[&](Fields& plan) { plan.dose = infinity; }, "Введите положительную дозу"},
        {[](Fields& plan) { plan.dose = 0.5, plan.unit = PeptideUnit::mcg; }, ""},
        {[](Fields& plan) { plan.dose = 1e-322, plan.unit = PeptideUnit::mcg; },
         "Введите положительную дозу"},
        {[](Fields& plan) { plan.unit = PeptideUnit::pen, plan.penUnits = 2; },
         "Проверьте число единиц ручки"},
        {[](Fields& plan) { plan.penUnits = 0; }, "Проверьте число единиц ручки"},
        {[](Fields& plan) { plan.penUnits = 2; }, ""},
        {[](Fields& plan) { plan.halfLifeHours = std::nan(""); }, "Проверьте период полувыведения"},
        {[](Fields& plan) { plan.halfLifeHours = 0; }, "Проверьте период полувыведения"},
        {[](Fields& plan) { plan.reminderDays = 0; }, "Интервал должен быть не меньше одного дня"},
        {[](Fields& plan) { plan.reminderDays = 2'147'483'648; },
         "Интервал напоминаний слишком велик"},
        {[](Fields& plan) { plan.reminderDays = 2'147'483'647; }, ""},
        {[](Fields& plan) { plan.intervalDays = 2'147'483'648; },
         "Интервал введений слишком велик"},
        {[](Fields& plan) { plan.remindOnPlannedDates = true; },
         "Выберите один режим напоминаний для схемы"},
        {[&](Fields& plan) {
             // Reminding on planned dates needs a calendar, a schedule that is switched on and no
             // reminder interval. This case lacks the second, and the next one breaks the third.
             plan.remindOnPlannedDates = true, plan.plannedDates = mostDays,
             plan.scheduleEnabled = false;
         },
         "Выберите один режим напоминаний для схемы"},
        {[&](Fields& plan) {
             plan.remindOnPlannedDates = true, plan.plannedDates = mostDays, plan.reminderDays = 1;
         },
         "Выберите один режим напоминаний для схемы"},
        {[&](Fields& plan) { plan.remindOnPlannedDates = true, plan.plannedDates = mostDays; }, ""},
        {[&](Fields& plan) { plan.plannedDates = days; }, "Проверьте календарь схемы"},
        {[&](Fields& plan) {
             // The dates are in order but one is repeated; they have to increase strictly.
             plan.plannedDates = QList{days[0], days[1], days[1]};
         },
         "В календаре схемы повторяются или перепутаны даты"},
        {[](Fields& plan) {
             // Here the plan counts in pen units and one record is in mg, so the mixture is
             // refused in this direction as well.
             plan.unit = PeptideUnit::pen, plan.dose = 4;
             plan.records = {dose(local(2026, 3, 1), 4, PeptideUnit::pen),
                             dose(local(2026, 3, 2), 0.25)};
         },
         "Для единиц ручки заведите отдельную схему"},
        {[](Fields& plan) {
             // Records in mg and mcg may stand in one plan, and a record in mg may give its pen
             // units besides.
             plan.unit = PeptideUnit::mcg, plan.dose = 250;
             plan.records = {dose(local(2026, 3, 1), 250, PeptideUnit::mcg),
                             dose(local(2026, 3, 2), 0.25, PeptideUnit::mg, 2)};
         },
         ""},
        {[](Fields& plan) {
             plan.records = {dose(local(2026, 3, 1)), dose(local(2026, 3, 2), 0),
                             dose(local(2026, 3, 3), 4, PeptideUnit::pen)};
         },
         // Newest first: the pen record of the 3rd is the first one checked.
         "Для единиц ручки заведите отдельную схему"},
    };
    for (const auto& [change, message] : cases) {
        // Each case starts from a valid plan of its own, unlike the steps of the test above, so
        // the cases do not depend on their order.
        Fields fields = planFields();
        change(fields);
        // The text is cut to 300 characters, since a plan with thousands of dates would flood the
        // message.
        EXPECT_EQ(failureOf(fields), message) << textOf(PeptidePlan(fields)).left(300);
    }
}

TEST_F(PeptidePlanTest, LeavesTheDeviceReminderSettingsOutOfTheSyncForm) {
    PeptidePlan::Fields fields = planFields();
    fields.reminderDays = 2;
    fields.reminderStart = local(2026, 3, 2, 8);
    const PeptidePlan plan(fields);
    const QString synced = encodeJson(plan.syncJson());
    // The reminder keys are missing altogether and not written as null, while other unset values
    // such as halfLifeHours still are.
    EXPECT_EQ(synced, R"({"id":1,"name":"BPC-157","kind":"peptide","profileId":"bpc-157",)"
                      R"("halfLifeHours":null,"dose":0.25,"unit":"mg","penUnits":null,)"
                      R"("start":"2026-03-01T09:00:00.000","intervalDays":1,)"
                      R"("scheduleEnabled":true,"records":[]})");

    fields.reminderDays.reset();
    fields.reminderStart.reset();
    fields.plannedDates = QList{local(2026, 3, 1)};
    fields.remindOnPlannedDates = true;
    // The shared beginning covers three keys at once: remindOnPlannedDates, reminderDays and
    // reminderStart.
    EXPECT_FALSE(encodeJson(PeptidePlan(fields).syncJson()).contains("remind"));
}

TEST_F(PeptidePlanTest, TakesTheReminderSettingsOfAnotherPlanWithItsRecords) {
    PeptidePlan::Fields settings = planFields();
    settings.reminderDays = 3;
    settings.reminderStart = local(2026, 3, 5, 7);
    const PeptidePlan withSettings(settings);
    const PeptidePlan mine = plan();

    // Given records alone, the new plan keeps the reminder settings of the plan it was made from,
    // which has none here.
    const PeptidePlan kept = mine.withRecords({dose(local(2026, 3, 2))});
    EXPECT_FALSE(kept.reminderDays());
    // The second plan supplies only the reminder settings; the records are still those of the
    // first argument.
    const PeptidePlan taken = mine.withRecords({dose(local(2026, 3, 2))}, withSettings);
    EXPECT_EQ(taken.reminderDays(), 3);
    EXPECT_EQ(taken.reminderStart(), local(2026, 3, 5, 7));
    EXPECT_EQ(taken.records().size(), 1);
}

TEST_F(PeptidePlanTest, NamesTheUnits) {
    // These labels differ from the names used in JSON, which are mg, mcg and pen; a record whose
    // unit reads "мг" is refused.
    EXPECT_EQ(label(PeptideUnit::mg), "мг");
    EXPECT_EQ(label(PeptideUnit::mcg), "мкг");
    EXPECT_EQ(label(PeptideUnit::pen), "ед. ручки");
}

} // namespace
} // namespace veltram::test
