/*
 * Sends small JSON objects through a declared record description and compares text with text.
 * readBack decodes the members of an object, reads them into a Sample through sampleJson, writes
 * that Sample again and encodes it, so one expected string covers both directions; a refusal comes
 * back as its message and fits the same table. The table's texts build on plain and minimal, which
 * therefore have to agree with the order and rules in sampleJson. The remaining tests write
 * records made in code and build single fields to see which rules are accepted.
 */
#include "data/json_form.h"

#include "tests/support/testing.h"

namespace veltram {

enum class Grip { overhand, underhand };

template <>
struct EnumNames<Grip> {
    static constexpr auto type = "Grip";
    // The names stand in the order of the enumerators, so adding or moving an enumerator needs the
    // same change here, or a grip is written under another's name.
    static constexpr std::array members = {"overhand", "underhand"};
};

namespace test {
namespace {

using enum JsonRead;
using enum JsonWrite;

/// A member of every kind that records have.
struct Sample {
    qint64 count = 0;
    double weight = 0;
    std::optional<qint64> limit;
    std::optional<Instant> at;
    // Has no state for absence: null and a missing key both read as empty text, which is written
    // back as "" and not as null.
    QString note;
    QList<qint64> items;
    bool flag = false;
    // Narrower than the integers JSON can carry. 4294967297 is 2^32 + 1 and would become 1, well
    // within 1 to 300, if it were cut to 32 bits before the bounds are checked; the table expects
    // it to read as empty.
    std::optional<int> rest;
    std::optional<Grip> grip;
    std::optional<double> share;
};

// A field names its key, its member and then, optionally, how it is read, when it is written and
// its bounds, both ends included. With no rules it is required and always written. The order here
// is the order of the written keys. Because the object is constexpr, a field whose constructor
// throws over its rules would not compile here, which is why the refusals are tested with fields
// built at run time.
constexpr JsonForm sampleJson{
    JsonVersion("version", 2, "Неизвестная версия"),
    JsonField("count", &Sample::count),
    JsonField("weight", &Sample::weight),
    JsonField("limit", &Sample::limit, {orEmpty, unlessEmpty}),
    JsonField("at", &Sample::at, {orEmpty}),
    JsonField("note", &Sample::note, {orEmpty}),
    JsonField("items", &Sample::items, {orEmpty, unlessEmpty}),
    JsonField("flag", &Sample::flag, {lenient, unlessEmpty}),
    JsonField("rest", &Sample::rest, {lenient, unlessEmpty, 1, 300}),
    JsonField("grip", &Sample::grip, {lenient, unlessEmpty}),
    JsonField("share", &Sample::share, {orEmpty, unlessEmpty, 0, 1}),
};

/// What the members read as, written back; or the sentence of the failure.
QString readBack(const QByteArray& members) {
    // Catches Error alone: any other exception leaves the function and fails the test instead of
    // passing for a result.
    try {
        return encodeJson(sampleJson.write(sampleJson.read(decodeJson('{' + members + '}'))));
    } catch (const Error& failure) {
        return failure.message();
    }
}

// A missing key, a null and a value of another type share this sentence, so the message does not
// tell them apart.
QString typeError(const char* member) {
    return QString("Данные повреждены: поле «%1» отсутствует или имеет неверный тип").arg(member);
}

QString boundsError(const char* member) {
    return QString("Данные повреждены: поле «%1» вне допустимых пределов").arg(member);
}

/// What a sample of only the required members is written as, before its last brace.
const QString plain = R"({"version":2,"count":1,"weight":2.0,"at":null,"note":"")";
// Has no braces because readBack adds them, so a case can append members after a comma. The weight
// is 2 here but 2.0 in plain: a double reads from an integer and is written with its fraction.
const QByteArray minimal = R"("version":2,"count":1,"weight":2)";

TEST(JsonForm, FollowsTheRulesOfEachMember) {
    const std::pair<QByteArray, QString> cases[] = {
        // Required: there and of its type; an integer is no double, but a double may be written
        // as an integer.
        {minimal, plain + '}'},
        {R"("version":2,"weight":2)", typeError("count")},
        {R"("version":2,"count":null,"weight":2)", typeError("count")},
        {R"("version":2,"count":1.0,"weight":2)", typeError("count")},
        {R"("version":2,"count":"1","weight":2)", typeError("count")},
        {R"("version":2,"count":1,"weight":"2")", typeError("weight")},
        {R"("version":2,"count":1,"weight":2.5)", R"({"version":2,"count":1,"weight":2.5,)"
                                                  R"("at":null,"note":""})"},
        // Null or absent reads as empty, anything else must have the type.
        {minimal + R"(,"limit":null)", plain + '}'},
        {minimal + R"(,"limit":5)", R"({"version":2,"count":1,"weight":2.0,"limit":5,)"
                                    R"("at":null,"note":""})"},
        {minimal + R"(,"limit":5.5)", typeError("limit")},
        {minimal + R"(,"at":"2025-03-01T10:05+03:00")",
         R"({"version":2,"count":1,"weight":2.0,"at":"2025-03-01T07:05:00.000Z","note":""})"},
        {minimal + R"(,"at":"вчера")", "Данные повреждены: поле «at» содержит неверную дату"},
        {minimal + R"(,"note":null)", plain + '}'},
        {minimal + R"(,"note":1)", typeError("note")},
        {minimal + R"(,"items":[])", plain + '}'},
        {minimal + R"(,"items":[3,4])", plain + R"(,"items":[3,4]})"},
        {minimal + R"(,"items":[3,4.5])", typeError("items")},
        {minimal + R"(,"items":{})", typeError("items")},
        // Lenient: whatever is not of the type or out of bounds reads as empty.
        {minimal + R"(,"flag":true)", plain + R"(,"flag":true})"},
        {minimal + R"(,"flag":false)", plain + '}'},
        {minimal + R"(,"flag":"true")", plain + '}'},
        {minimal + R"(,"flag":1)", plain + '}'},
        {minimal + R"(,"rest":1)", plain + R"(,"rest":1})"},
        {minimal + R"(,"rest":300)", plain + R"(,"rest":300})"},
        {minimal + R"(,"rest":0)", plain + '}'},
        {minimal + R"(,"rest":301)", plain + '}'},
        {minimal + R"(,"rest":90.5)", plain + '}'},
        {minimal + R"(,"rest":"90")", plain + '}'},
        {minimal + R"(,"rest":4294967297)", plain + '}'},
        {minimal + R"(,"grip":"underhand")", plain + R"(,"grip":"underhand"})"},
        {minimal + R"(,"grip":"sideways")", plain + '}'},
        {minimal + R"(,"grip":1)", plain + '}'},
        // Bounds of a member that is not lenient refuse the record.
        {minimal + R"(,"share":0)", plain + R"(,"share":0.0})"},
        {minimal + R"(,"share":1)", plain + R"(,"share":1.0})"},
        {minimal + R"(,"share":0.25)", plain + R"(,"share":0.25})"},
        {minimal + R"(,"share":1.5)", boundsError("share")},
        {minimal + R"(,"share":-0.001)", boundsError("share")},
        // The version comes first, and nothing is read without it.
        {R"("version":1,"count":1,"weight":2)", "Неизвестная версия"},
        {R"("count":1,"weight":2)", "Неизвестная версия"},
        {R"("version":"2")", "Неизвестная версия"},
        // Other keys are ignored, and the description decides the order.
        {R"("share":1,"flag":true,"weight":2,"other":[],"count":1,"version":2)",
         plain + R"(,"flag":true,"share":1.0})"},
    };
    // The whole text is compared, so a case about one member also shows that the others kept their
    // defaults and places.
    for (const auto& [members, expected] : cases)
        EXPECT_EQ(readBack(members), expected) << members.constData();
}

TEST(JsonForm, WritesEmptyMembersByTheirRule) {
    // An empty member is left out only under unlessEmpty: "at" lacks that rule and appears as
    // null, while limit, items, flag, rest, grip and share vanish.
    EXPECT_EQ(encodeJson(sampleJson.write(Sample())),
              R"({"version":2,"count":0,"weight":0.0,"at":null,"note":""})");
    // An optional that holds 0 is not empty, so limit, rest and share are all written. Writing
    // applies no bounds either: rest is 0, outside 1 to 300, and still appears, though reading
    // that text would drop it.
    const Sample full{.count = -3,
                      .weight = 80,
                      .limit = 0,
                      .at = Instant(),
                      .note = "н",
                      .items = {0},
                      .flag = true,
                      .rest = 0,
                      .grip = Grip::overhand,
                      .share = 0};
    EXPECT_EQ(encodeJson(sampleJson.write(full)),
              R"({"version":2,"count":-3,"weight":80.0,"limit":0,"at":"1970-01-01T00:00:00.000Z",)"
              R"("note":"н","items":[0],"flag":true,"rest":0,"grip":"overhand","share":0.0})");
}

TEST(JsonForm, RefusesRulesThatCannotHold) {
    // Without rules the field is required, which clashes with a member made to hold nothing.
    EXPECT_THROW(JsonField("limit", &Sample::limit), std::logic_error);
    // A list may be orEmpty but not lenient: a wrong element, as in [3,4.5], has to fail the
    // record and not quietly empty the list.
    EXPECT_THROW(JsonField("items", &Sample::items, {lenient}), std::logic_error);
    // Bounds need a number to compare with, and this member is text.
    EXPECT_THROW(JsonField("note", &Sample::note, {orEmpty, always, 0, 1}), std::logic_error);
    EXPECT_NO_THROW(JsonField("count", &Sample::count, {required, always, 0, 1}));
}

} // namespace
} // namespace test
} // namespace veltram
