/*
 * Checks the functions that take one member out of a JSON object as a C++ type, and the builder
 * that writes such members. The readers differ in what they forgive: the required one fails on
 * absence and on a wrong type, the optional one accepts absence and null, and the lenient one
 * turns bad values into none as well. Most inputs are one-member objects made from raw JSON text
 * by objectWith.
 */
#include "data/json_members.h"

#include "tests/support/testing.h"

namespace veltram {

enum class Side { left, right };

template <>
struct EnumNames<Side> {
    static constexpr auto type = "Side";
    static constexpr std::array members = {"left", "right"};
};

namespace test {
namespace {

// The value is spliced in as raw JSON, so a string has to bring its own quotes: "1" gives a number
// and R"("1")" a text.
Json objectWith(const QByteArray& value) {
    return decodeJson(R"({"a":)" + value + '}');
}

// Both readers have to refuse, since optionalMember forgives absence and null but not a value of
// another type. T cannot be deduced and is always spelled out.
template <typename T>
void expectRefused(std::initializer_list<const char*> values) {
    for (const char* value : values) {
        EXPECT_THROW(requiredMember<T>(objectWith(value), "a"), JsonTypeError) << value;
        EXPECT_THROW(optionalMember<T>(objectWith(value), "a"), JsonTypeError) << value;
    }
}

TEST(JsonMembers, RefusesValuesOfAnotherType) {
    expectRefused<QString>({"1", "true", "[]"});
    expectRefused<bool>({"1", R"("true")"});
    expectRefused<double>({"true", R"("1.5")"});
    // The last two lie one step outside the 32-bit range and must not wrap around; 1.0 is refused
    // although it is whole, because it is written as a floating-point number.
    expectRefused<int>({"1.0", "true", R"("1")", "2147483648", "-2147483649"});
    expectRefused<qint64>({"9223372036854775808", "1e3"});
    expectRefused<Side>({"0"});
    expectRefused<Instant>({"20250301"});
    expectRefused<QList<int>>({"{}", "1", "[1,null]"});
}

TEST(JsonMembers, NullAndAbsentAreNoneOnlyWhereAllowed) {
    // An array and a bare number have no members at all, and they count as an object without the
    // key.
    for (const Json& object : {objectWith("null"), Json::object(), Json::array(), Json(1)}) {
        EXPECT_EQ(failureOf<JsonTypeError>([&] { requiredMember<int>(object, "a"); }),
                  "Данные повреждены: поле «a» отсутствует или имеет неверный тип");
        EXPECT_FALSE(optionalMember<int>(object, "a"));
        EXPECT_FALSE(lenientMember<int>(object, "a"));
        EXPECT_FALSE(flagMember(object, "a"));
    }
}

TEST(JsonMembers, UnknownTextFailsUnlessLenient) {
    // Names match by case: "Left" is not "left". The value is a string as it should be, so the
    // failures concern its text and not its type.
    const Json object = objectWith(R"("Left")");
    EXPECT_THROW(requiredMember<Side>(object, "a"), ArgumentError);
    EXPECT_EQ(failureOf<FormatError>([&] { requiredMember<Instant>(object, "a"); }),
              "Данные повреждены: поле «a» содержит неверную дату");
    EXPECT_FALSE(lenientMember<Side>(object, "a"));
    EXPECT_FALSE(lenientMember<Instant>(object, "a"));
}

// An empty optional has two spellings: add writes null, addIfSet leaves the key out. A flag that
// is off is left out too and so reads back as false.
TEST(JsonMembers, ReadsBackWhatTheBuilderWrote) {
    const QList sides = {Side::right, Side::left};
    const std::optional<int> none;
    const Json object = JsonObjectBuilder()
                            .add("sides", sides)
                            .add("at", Instant())
                            .add("null", none)
                            .addIfSet("unset", none)
                            .addIfSet("set", std::optional(2.0))
                            .addFlag("off", false)
                            .addFlag("on", true)
                            .build();
    EXPECT_EQ(encodeJson(object), R"({"sides":["right","left"],"at":"1970-01-01T00:00:00.000Z",)"
                                  R"("null":null,"set":2.0,"on":true})");
    EXPECT_EQ(requiredMember<QList<Side>>(object, "sides"), sides);
    EXPECT_EQ(requiredMember<Instant>(object, "at"), Instant());
    EXPECT_TRUE(flagMember(object, "on"));
}

// A decoder may take a leading U+FEFF for an encoding mark and drop it; here it belongs to the
// text and has to survive the way into JSON and back.
TEST(JsonMembers, TextKeepsALeadingByteOrderMark) {
    const QString text = QChar(QChar::ByteOrderMark) + QStringLiteral("Жим");
    EXPECT_EQ(requiredMember<QString>(JsonObjectBuilder().add("a", text).build(), "a"), text);
}

TEST(EnumNames, QualifiedNameHasTheType) {
    EXPECT_EQ(qualifiedEnumName(Side::right), "Side.right");
}

} // namespace
} // namespace test
} // namespace veltram
