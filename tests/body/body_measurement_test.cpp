/*
 * Pins down the measurement record: its JSON text, the rules its values must meet, and the order,
 * estimate and labels built on it. A record can come from parsed JSON, from fromWrittenText, which
 * reads the writer's own form directly, or from Fields, and the same rules hold on each path. The
 * longest test runs one text through both readers and compares the results, so a change to either
 * the writer or a rule has to reach both.
 */
#include "body/body_measurement.h"

#include "tests/body/body_samples.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

// The one message for a broken record, whether its JSON has the wrong shape or a value breaks a
// rule. Tests compare it exactly, so a more specific message for one case would fail them.
const QString invalidRecord = "Некорректная запись замеров";

// The slow path: a full parse, then the record's checks. Text that is no JSON fails already in
// decodeJson, before the record sees it.
BodyMeasurement read(const QString& text) {
    return BodyMeasurement::fromJson(decodeJson(text));
}

TEST(BodyMeasurementJson, KeepsItsExactText) {
    const char* texts[] = {
        R"({"id":1,"date":"2024-03-05T00:00:00.000Z","values":{"weight":80.0,"height":180.5},)"
        R"("bodyFat":null,"bodyFatMethod":null})",
        R"({"id":7,"date":"1999-12-31T00:00:00.000Z","createdMicros":9007199254740991,)"
        R"("values":{"waist":35.0,"height":260.0,"weight":72.25,"thigh":0.15e2},)"
        R"("bodyFat":23.456,"bodyFatMethod":"rfm","sex":"female"})",
        R"({"id":2,"date":"2024-03-05T00:00:00.000Z","values":{"weight":20.0,"height":80.0},)"
        R"("bodyFat":0.1,"bodyFatMethod":"entered","sex":"male"})",
    };
    // The expected text comes from parsing and writing the source once, without the record. What
    // is compared is therefore whether the record loses, reorders or rounds anything, such as
    // values that do not start with the weight.
    for (const char* text : texts) {
        // The writer's own form: whole numbers keep ".0", the rest their shortest form.
        const QString expected = encodeJson(decodeJson(QString::fromUtf8(text)));
        EXPECT_EQ(textOf(read(expected)), expected) << text;
    }
    // The expected text above comes from the same writer, so this checks one number on its own:
    // 0.15e2 must come out as 15.0.
    EXPECT_EQ(textOf(read(QString::fromUtf8(texts[1]))).count("\"thigh\":15.0"), 1);
}

TEST(BodyMeasurementJson, WritesTheOptionalKeysOnlyWhenSet) {
    // The helper adds a height of 180 to the given weight. Body fat and its method are written as
    // null when missing, whereas sex and createdMicros are left out.
    const BodyMeasurement plain = measured(1, {2024, 3, 5}, 80);
    EXPECT_EQ(textOf(plain), R"({"id":1,"date":"2024-03-05T00:00:00.000Z",)"
                             R"("values":{"weight":80.0,"height":180.0},)"
                             R"("bodyFat":null,"bodyFatMethod":null})");
    // The identity belongs to the journal and the backup, which add it themselves.
    const BodyMeasurement identified =
        measured(1, {2024, 3, 5}, 80, {.syncId = QString(64, u'a'), .sex = RfmSex::male});
    EXPECT_EQ(textOf(identified), R"({"id":1,"date":"2024-03-05T00:00:00.000Z",)"
                                  R"("values":{"weight":80.0,"height":180.0},)"
                                  R"("bodyFat":null,"bodyFatMethod":null,"sex":"male"})");
    // Reading does accept the identity, although toJson does not write it. Whoever stores a record
    // has to add the key, or the identity is lost.
    EXPECT_EQ(read(R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},)"
                   R"("syncId":")"
                   + QString(64, u'a') + R"("})")
                  .syncId(),
              QString(64, u'a'));
}

TEST(BodyMeasurementJson, RefusesWhatIsNoRecord) {
    const QString rest = R"("date":"2024-03-05T00:00:00.000Z")";
    // One fault to a text, in a record that is otherwise good. Among the less obvious ones, 1.0 is
    // refused as an id because it is no integer in JSON, 30 February is refused rather than moved
    // to March, and an unknown metric such as neck fails the record although unknown keys outside
    // of values are ignored.
    const QString texts[] = {
        R"({"date":"2024-03-05","values":{"weight":80,"height":180}})",
        R"({"id":1.0,"date":"2024-03-05","values":{"weight":80,"height":180}})",
        R"({"id":"1","date":"2024-03-05","values":{"weight":80,"height":180}})",
        R"({"id":1,"values":{"weight":80,"height":180}})",
        R"({"id":1,"date":"5 марта","values":{"weight":80,"height":180}})",
        R"({"id":1,"date":"2024-02-30","values":{"weight":80,"height":180}})",
        R"({"id":1,"date":"2024-03-05","values":[80,180]})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180,"neck":40}})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":"80","height":180}})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"sex":"other"})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"sex":1})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"bodyFat":"18",)"
        R"("bodyFatMethod":"entered"})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"bodyFat":18,)"
        R"("bodyFatMethod":"caliper"})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"createdMicros":1.5})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"syncId":5})",
        R"({"id":1,"date":"2024-03-05","values":{"weight":80,"height":180},"syncId":")"
            + QString(64, u'A') + R"("})",
    };
    // The type of the error counts as well as its message, and the text itself is printed to tell
    // the cases apart.
    for (const QString& text : texts)
        EXPECT_EQ(failureOf<FormatError>([&] { read(text); }), invalidRecord) << text;
    // Other keys are no business of the record.
    EXPECT_EQ(read(R"({"id":1,)" + rest + R"(,"values":{"weight":80,"height":180},"note":"x"})"),
              measured(1, {2024, 3, 5}, 80));
}

/// What a reading gave: the record, or the message it failed with.
struct Reading {
    // Stays empty when the reading failed, so two failed readings compare equal here and are told
    // apart by their messages.
    std::optional<BodyMeasurement> record;
    QString failure;
};

TEST(BodyMeasurementJson, AWrittenTextReadsAsItsParseDoes) {
    const QString identity(64, u'c');
    const QString day = R"("date":"2024-03-05T00:00:00.000Z")";
    const QString nulls = R"("bodyFat":null,"bodyFatMethod":null)";
    const QString values = R"("values":{"weight":80.0,"height":180.5})";
    // Puts a record together from its id, its middle and an optional tail. The tail lies behind
    // the last key, where the identity belongs in the written form.
    const auto record = [&](const QString& id, const QString& middle, const QString& tail = {}) {
        return "{\"id\":" + id + ',' + middle + tail + '}';
    };
    const QString plain = day + ',' + values + ',' + nulls;
    // In the first group fromWrittenText must decide by itself, with a record or an error. In the
    // last group it must decline and leave the text to the parser, even where the parser would
    // accept it, as with a space after a colon. The forms differ in small things: 80 without a
    // fraction is still read, while 80., 080.0 and 1.805e2 are not.
    const struct {
        QString text;
        /// Whether it is the writer's form, which is read as it stands.
        bool written;
    } cases[] = {
        {record("1", plain), true},
        {record("7",
                R"("date":"1999-12-31T00:00:00.000Z","createdMicros":9007199254740991,)"
                R"("values":{"waist":35.0,"height":260.0,"weight":72.25,"thigh":15.0},)"
                R"("bodyFat":23.456,"bodyFatMethod":"rfm","sex":"female")",
                R"(,"syncId":")" + identity + '"'),
         true},
        {record("2", day + R"(,"values":{"weight":80,"height":180},)" + nulls), true},
        {record("3",
                day + R"(,"values":{"weight":80.10000000000000142,"height":180.49999999999999999},)"
                    + R"("bodyFat":0.1,"bodyFatMethod":"entered","sex":"male")"),
         true},
        // In the writer's form, but breaking a rule of the record.
        {record("4", day + R"(,"values":{"weight":19.9,"height":180.0},)" + nulls), true},
        {record("5", day + ',' + values + R"(,"bodyFat":18.0,"bodyFatMethod":null)"), true},
        {record("6", plain, R"(,"syncId":")" + QString(64, u'A') + '"'), true},
        {record("0", plain), true},
        {record("8", day + R"(,"values":{"weight":80.0},)" + nulls), true},
        {record("9", day + R"(,"createdMicros":0,)" + values + ',' + nulls), true},
        {record("10", day + R"(,"createdMicros":9007199254740992,)" + values + ',' + nulls), true},
        {record("11", plain, R"(,"syncId":"abc")"), true},
        // Any other form is the parser's.
        {R"({"id": 1, )" + plain + '}', false},
        {"{\"id\":1," + values + ',' + day + ',' + nulls + '}', false},
        {record("1", day + R"(,"values":{"weight":80.0,"height":1.805e2},)" + nulls), false},
        {record("1", R"("date":"\u0032024-03-05T00:00:00.000Z",)" + values + ',' + nulls), false},
        {record("1", plain, R"(,"note":"x")"), false},
        {record("1", R"("date":"2024-03-05",)" + values + ',' + nulls), false},
        {record("1", R"("date":"2024-02-30T00:00:00.000Z",)" + values + ',' + nulls), false},
        {record("1", day + R"(,"values":{"weight":80.0,"weight":81.0,"height":180.0},)" + nulls),
         false},
        {record("01", plain), false},
        {record("1", day + R"(,"values":{"weight":80.,"height":180.0},)" + nulls), false},
        {record("1", day + R"(,"values":{"weight":-80.0,"height":180.0},)" + nulls), false},
        {record("1", day + R"(,"values":{"weight":080.0,"height":180.0},)" + nulls), false},
        {record("1", day + R"(,"createdMicros":null,)" + values + ',' + nulls), false},
        {record("1", plain, R"(,"sex":"other")"), false},
        {record("1", plain, R"(,"syncId":null)"), false},
        {record("1", plain, R"(,"syncId":"ключ")"), false},
        {record("1234567890123456789", plain), false},
        {record("1", plain) + 'x', false},
        {record("1", plain).chopped(1), false},
    };
    for (const auto& [text, written] : cases) {
        const QByteArray utf8 = text.toUtf8();
        Reading fast;
        // Three outcomes are kept apart: a record, an empty result noted as "not read", and an
        // error thrown for text in the right form that breaks a rule.
        try {
            // The view is built from the bare pointer and ends at the terminating zero. It only
            // refers to utf8, which therefore has to stay alive during the call.
            fast.record = BodyMeasurement::fromWrittenText(std::string_view(utf8.constData()));
            if (!fast.record)
                fast.failure = "not read";
        } catch (const FormatError& error) {
            fast.failure = error.message();
        }
        Reading parsed;
        // Catches the wider Error because the parser can fail here as well as the record, for
        // instance on the text with its last brace cut off.
        try {
            parsed.record = read(text);
        } catch (const Error& error) {
            parsed.failure = error.message();
        }
        // A broken rule counts as read too: its message is not "not read". Declining such a text
        // would only cost a second parse, but this line holds the two cases apart.
        EXPECT_EQ(fast.failure != "not read", written) << text;
        // For a declined text there is nothing to compare, since the parser's answer is then the
        // only one.
        if (written) {
            // Both readers must agree on the value as well as on the failure.
            // 80.10000000000000142, for example, has more digits than a double holds and must
            // still round to the same number as in the parser.
            EXPECT_EQ(fast.record, parsed.record) << text;
            EXPECT_EQ(fast.failure, parsed.failure) << text;
        }
    }
    // The journal's own writing, with the identity it adds, is always the writer's form.
    const BodyMeasurement records[] = {
        measured(1, {2024, 3, 5}, 80.25),
        measured(2, {1900, 1, 1}, 500,
                 {.syncId = identity,
                  .createdMicros = 1,
                  .values = {{BodyMetric::biceps, 10}},
                  .bodyFat = 99.9,
                  .bodyFatMethod = BodyFatMethod::entered,
                  .sex = RfmSex::male}),
    };
    for (const BodyMeasurement& stored : records) {
        // The identity is appended behind the other keys, the place where the written form expects
        // it. Put elsewhere, the record would fall back to the parser.
        Json json = stored.toJson();
        if (stored.syncId())
            json.emplace("syncId", *stored.syncId());
        const QByteArray utf8 = encodeJsonUtf8(json);
        EXPECT_EQ(BodyMeasurement::fromWrittenText(std::string_view(utf8.constData())), stored)
            << utf8.constData();
    }
}

TEST(BodyMeasurementJson, ADayWithAZoneIsTheUtcDayAndOneWithoutIsItsOwn) {
    // One zone ahead of UTC, one behind and UTC itself, so that a conversion through local time
    // changes the day in at least one of them.
    const QByteArray zones[] = {"Asia/Tokyo", "America/Los_Angeles", "UTC"};
    // With an offset the day is taken in UTC: 23:30 at -05:00 is 04:30 on the 6th, and 01:00 at
    // +03:00 is 22:00 on the 4th. Without one the written day stands. Read as local time in Los
    // Angeles, 23:30 would become the 6th, and 00:30 in Tokyo the 4th.
    const struct {
        const char* date;
        QDate day;
    } cases[] = {
        {"2024-03-05", {2024, 3, 5}},
        {"2024-03-05T23:30:00", {2024, 3, 5}},
        {"2024-03-05T00:30", {2024, 3, 5}},
        {"2024-03-05T23:30:00-05:00", {2024, 3, 6}},
        {"2024-03-05T01:00:00.123+03:00", {2024, 3, 4}},
        {"2024-03-05T00:00:00.000Z", {2024, 3, 5}},
        {"2024-03-05T23:59:59.999999z", {2024, 3, 5}},
        {"20240305T020000+0300", {2024, 3, 4}},
    };
    for (const QByteArray& zone : zones) {
        // Set anew for each zone and limited to one pass of the loop, so the local zone does not
        // leak into the next pass or into other tests.
        const ScopedTimeZone local(zone);
        for (const auto& test : cases) {
            const BodyMeasurement record =
                read(QString(R"({"id":1,"date":"%1","values":{"weight":80,"height":180}})")
                         .arg(QString::fromLatin1(test.date)));
            EXPECT_EQ(record.date(), test.day) << zone.constData() << " " << test.date;
            // The time of day is dropped on reading: whatever the text said, the day is written
            // back as its midnight in UTC.
            EXPECT_EQ(record.toJson()["date"], measurementDateText(test.day).toStdString());
        }
    }
}

TEST(BodyMeasurementRules, RefuseEachBrokenRuleAndAcceptItsBounds) {
    using Fields = BodyMeasurement::Fields;
    // Fills in a good id and date where a case leaves them out, so that each case breaks just the
    // rule it names. An id of 0 counts as left out here, which is why the missing id is tested
    // separately below.
    const auto with = [](BodyValues values, Fields more = {}) {
        more.id = more.id ? more.id : 1;
        more.date = more.date.isValid() ? more.date : QDate(2024, 3, 5);
        more.values = std::move(values);
        return more;
    };
    const BodyValues basic = {{BodyMetric::weight, 80}, {BodyMetric::height, 180}};
    // Changes one value of a copy. For weight or height it replaces the basic value instead of
    // adding a second one.
    const auto plus = [&](BodyMetric metric, double value) {
        BodyValues values = basic;
        values.set(metric, value);
        return values;
    };
    // Limits are tried just beyond the last good value: 34.9 and 250.1 for a waist of 35 to 250,
    // 19.99 for a weight from 20. NaN needs its own case, since it compares false with both ends
    // of a range and would slip through a plain check. Body fat and its method are valid only
    // together, the share strictly between 0 and 100, and a year of five digits is refused.
    const Fields refused[] = {
        with(basic, {.id = -1}),
        with(basic, {.syncId = QString(63, u'a')}),
        with(basic, {.syncId = QString(63, u'a') + u'A'}),
        with(basic, {.syncId = QString(63, u'a') + u'g'}),
        with(basic, {.createdMicros = 0}),
        with(basic, {.createdMicros = 9007199254740992}),
        with({{BodyMetric::weight, 80}}),
        with({{BodyMetric::height, 180}, {BodyMetric::waist, 90}}),
        with(plus(BodyMetric::waist, 34.9)),
        with(plus(BodyMetric::waist, 250.1)),
        with(plus(BodyMetric::weight, 19.99)),
        with(plus(BodyMetric::biceps, std::nan(""))),
        with(plus(BodyMetric::thigh, INFINITY)),
        with(basic, {.bodyFat = 18}),
        with(basic, {.bodyFatMethod = BodyFatMethod::entered}),
        with(basic, {.bodyFat = 0, .bodyFatMethod = BodyFatMethod::entered}),
        with(basic, {.bodyFat = 100, .bodyFatMethod = BodyFatMethod::rfm}),
        with(basic, {.date = QDate(10000, 1, 1)}),
    };
    // Built without the helper, which would replace the missing id by 1.
    EXPECT_EQ(failureOf<FormatError>([&] {
                  BodyMeasurement(Fields{.date = {2024, 3, 5}, .values = basic});
              }),
              invalidRecord);
    // The braces in the lambda matter: written as BodyMeasurement(fields); the line would declare
    // a new variable named fields instead of building a record from the case.
    for (const Fields& fields : refused)
        EXPECT_EQ(failureOf<FormatError>([&] { BodyMeasurement{fields}; }), invalidRecord)
            << encodeJson(Json(fields.values.toJson())).toStdString();

    // The same limits from inside. The largest createdMicros, 9007199254740991, is 2^53 - 1, up to
    // which a double holds every integer exactly; one more is refused above.
    const Fields accepted[] = {
        with(basic),
        with(plus(BodyMetric::waist, 35)),
        with(plus(BodyMetric::waist, 250)),
        with({{BodyMetric::weight, 500}, {BodyMetric::height, 80}}),
        with(basic, {.syncId = QString(64, u'f'), .createdMicros = 1}),
        with(basic, {.createdMicros = 9007199254740991}),
        with(basic, {.bodyFat = 0.1, .bodyFatMethod = BodyFatMethod::entered}),
        with(basic, {.bodyFat = 99.9, .bodyFatMethod = BodyFatMethod::rfm}),
        with(basic, {.sex = RfmSex::female}),
    };
    for (const Fields& fields : accepted)
        EXPECT_NO_THROW(BodyMeasurement{fields});
}

TEST(BodyMeasurementRules, KeepTheValuesInTheirOrderEachOnce) {
    const BodyValues values = {{BodyMetric::waist, 90},
                               {BodyMetric::weight, 80},
                               {BodyMetric::height, 180},
                               {BodyMetric::waist, 91}};
    // The second waist overwrites the first one's value but keeps its place, so there are three
    // entries and the waist stays in front with 91. The JSON follows the same order, which is part
    // of a record's exact text.
    ASSERT_EQ(values.entries().size(), 3);
    EXPECT_EQ(values.entries()[0], std::pair(BodyMetric::waist, 91.0));
    EXPECT_EQ(encodeJson(values.toJson()), R"({"waist":91.0,"weight":80.0,"height":180.0})");
}

TEST(BodyMeasurementRules, OrderByDayThenCreationThenId) {
    // The ids run against the expected order, so sorting by id too early would show: id 9 comes
    // first for its day, and id 8 precedes id 2 because a record without a creation time counts as
    // older than a stamped one of the same day. Only the last two, equal in day and stamp, are
    // decided by id.
    const BodyMeasurement earlier = measured(9, {2024, 3, 4}, 80, {.createdMicros = 50});
    const BodyMeasurement unstamped = measured(8, {2024, 3, 5}, 80);
    const BodyMeasurement stamped = measured(2, {2024, 3, 5}, 80, {.createdMicros = 1});
    const BodyMeasurement later = measured(3, {2024, 3, 5}, 80, {.createdMicros = 1});
    const QList<BodyMeasurement> ascending = {earlier, unstamped, stamped, later};
    // Compares every pair in both directions, and each record with itself. The comparison must be
    // consistent in this way for a sort to be able to rely on it.
    for (qsizetype a = 0; a < ascending.size(); ++a) {
        for (qsizetype b = 0; b < ascending.size(); ++b)
            EXPECT_EQ(BodyMeasurement::chronological(ascending[a], ascending[b]), a < b   ? -1
                                                                                  : a > b ? 1
                                                                                          : 0)
                << a << " " << b;
    }
    QList<BodyMeasurement> records = {stamped, earlier, later, unstamped};
    sortNewestFirst(records);
    EXPECT_EQ(records, (QList{later, stamped, unstamped, earlier}));
}

// The estimate is 64 - 20 * height / waist for a man and 76 in place of 64 for a woman. At 180 and
// 90 the quotient is exactly 2, giving 24 and 36, so the results can be compared without a
// tolerance. With no sex given, the man's value is used.
TEST(BodyMeasurementRules, EstimateBodyFatFromHeightAndWaist) {
    const struct {
        std::optional<RfmSex> sex;
        double height;
        double waist;
        std::optional<double> estimate;
    } cases[] = {
        {RfmSex::male, 180, 90, 24},          {RfmSex::female, 180, 90, 36},
        {std::nullopt, 180, 90, 24},          {RfmSex::male, 200, 60, std::nullopt},
        {RfmSex::male, 79, 90, std::nullopt}, {RfmSex::female, 180, 34, std::nullopt},
        {RfmSex::female, 160, 80, 36},
    };
    for (const auto& test : cases)
        EXPECT_EQ(estimateRelativeFatMass(test.sex, test.height, test.waist), test.estimate)
            << test.height << " " << test.waist;
    // Neither value is a share of anything; NaN in particular must not pass by failing every
    // comparison.
    EXPECT_FALSE(validBodyFat(std::nan("")));
    EXPECT_FALSE(validBodyFat(-INFINITY));
}

TEST(BodyMeasurementRules, LabelTheDayInItsOwnDigits) {
    // The label pads day and month to two digits but leaves the year as it is, so the year 987
    // shows three digits. The stored text pads it to four, 0987, as its fixed form requires.
    EXPECT_EQ(measurementDateLabel({2024, 3, 5}), "05.03.2024");
    EXPECT_EQ(measurementDateLabel({987, 12, 31}), "31.12.987");
    EXPECT_EQ(measured(1, {2024, 11, 25}, 80).dateLabel(), "25.11.2024");
    EXPECT_EQ(measurementDateText({987, 12, 31}), "0987-12-31T00:00:00.000Z");
    EXPECT_EQ(label(BodyMetric::hips), "Ягодицы");
    EXPECT_EQ(unit(BodyMetric::weight), "кг");
    EXPECT_EQ(unit(BodyMetric::thigh), "см");
}

} // namespace
} // namespace veltram::test
