/*
 * Checks the conversion between JSON text and values, mostly by decoding a text, encoding the
 * result and comparing bytes. Canonical texts must come back unchanged, and other spellings must
 * end in the canonical one. Unpaired surrogates get the closest look, since a QString can hold
 * them and UTF-8 cannot. Further tests cover repeated names, with the library's own parser as the
 * reference, refused input and lookups that miss.
 */
#include "data/json.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// The numbers sit at the edges: 9007199254740993 is 2^53 + 1, which a double cannot hold, and
// 18446744073709551615 is the largest unsigned 64-bit value, so integers must not pass through a
// double. Floating-point values keep ".0" and the sign of zero, and change to an exponent at 1e+21
// and below 0.000001.
TEST(Json, CanonicalTextReadsBackAndIsWrittenTheSame) {
    for (const QByteArray text : {
             R"({"z":1,"a":[true,false,null],"m":{},"e":[]})",
             "[80,80.0,-0.0,0.0,0.1,102.5,-7,9007199254740993,18446744073709551615]",
             "[0.000001,1e-7,1.5e-7,100000000000000000000.0,1e+21,5e-324,0.30000000000000004]",
             R"("Жим \"лёжа\" \\ / \b\f\n\r\t \u0000\u001f 💪 [[[")",
         })
        EXPECT_EQ(encodeJsonUtf8(decodeJson(text)), text);
}

TEST(Json, KeepsASurrogateWithoutItsPartnerAsALowercaseEscape) {
    // Canonical texts: they read back and are written the same.
    for (const QByteArray text : {
             R"("\ud800")",
             R"("a\udfffb")",
             R"("\udbff\udbff")",
             R"("\udc00\ud800")",
             R"(["💪\ud83d","\ude00💪"])",
             R"({"\ud800":"\udc00x","k":"\udbff"})",
             "\"\xEF\xB7\x90\\ud800\xEE\x80\x80\xEF\xB7\x90\"",
         })
        EXPECT_EQ(encodeJsonUtf8(decodeJson(text)), text) << text.toStdString();
    // Other spellings of the same text.
    const std::pair<QByteArray, QByteArray> spelled[] = {
        {R"("\uD83D\uDCAA")", R"("💪")"}, // a pair is one character
        {R"("\uDBFF")", R"("\udbff")"},
        {R"("\ufdd0\udc00")", "\"\xEF\xB7\x90\\udc00\""},
        {R"("\ue000\ud800")", "\"\xEE\x80\x80\\ud800\""},
    };
    // The left side uses uppercase digits or escapes characters that have bytes of their own. Only
    // the surrogates without a partner remain escapes, in lowercase.
    for (const auto& [text, canonical] : spelled)
        EXPECT_EQ(encodeJsonUtf8(decodeJson(text)), canonical) << text.toStdString();

    // A QString keeps its units through a value and its text.
    const QChar high(0xD83D);
    // High followed by low makes one character, U+1F600. In the order low, high they are two
    // separate units, and both stay escapes.
    const QChar low(0xDE00);
    const std::pair<QString, QByteArray> texts[] = {
        {QString(high), R"("\ud83d")"},
        {QString(low) + "a", R"("\ude00a")"},
        {QString("Жим ") + low + high, R"("Жим \ude00\ud83d")"},
        {QString(high) + low, R"("😀")"},
        {QString(QChar(0xFDD0)) + high, "\"\xEF\xB7\x90\\ud83d\""},
    };
    for (const auto& [text, written] : texts) {
        const Json value = text;
        EXPECT_EQ(encodeJsonUtf8(value), written) << written.toStdString();
        EXPECT_EQ(jsonText(value), text) << written.toStdString();
        EXPECT_EQ(jsonText(decodeJson(written)), text) << written.toStdString();
        // The string stored inside the value becomes the key as it is, so names are shown to
        // follow the same rules as values.
        const Json keyed = {{value.get_ref<const std::string&>(), value}};
        EXPECT_EQ(encodeJsonUtf8(keyed), "{" + written + ":" + written + "}");
        const Json read = decodeJson(encodeJsonUtf8(keyed));
        EXPECT_EQ(Json(read.begin().key()).get<QString>(), text) << written.toStdString();
        EXPECT_EQ(jsonText(read.front()), text) << written.toStdString();
    }
}

// Replacing a value must not move its key: in {"a":1,"b":2,"a":3} the 3 lands in the first place.
// The last value replaces the earlier one whole, so two objects under one name are not merged.
TEST(Json, ANameGivenAgainKeepsItsFirstPlaceWithItsLastValueAsTheParserHasIt) {
    QByteArray many = "{";
    // Forty entries share 25 names, so k0 to k14 come twice: k0 is 0 and then 25, while k24 stays
    // 24. k3 is given a third time afterwards, with repeated names at two depths inside it.
    for (int index = 0; index < 40; ++index)
        many += "\"k" + QByteArray::number(index % 25) + "\":" + QByteArray::number(index) + ",";
    many += R"("k3":{"x":1,"x":[2,{"y":3,"y":4}]}})";
    const std::pair<QByteArray, QByteArray> cases[] = {
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"a":{"b":1},"c":[{"d":1,"e":2,"d":3}],"a":{"f":4}})",
         R"({"a":{"f":4},"c":[{"d":3,"e":2}]})"},
        {R"([{"a":1,"a":1}])", R"([{"a":1}])"},
        {many, {}},
    };
    for (const auto& [text, merged] : cases) {
        const Json value = decodeJson(text);
        const Json parsed = Json::parse(text.toStdString());
        EXPECT_EQ(encodeJsonUtf8(value), encodeJsonUtf8(parsed)) << text.toStdString();
        // The long text has no expected form and is compared with the parser alone; its details
        // are checked after the loop.
        if (!merged.isEmpty()) {
            EXPECT_EQ(encodeJsonUtf8(value), merged) << text.toStdString();
        }
    }
    const Json value = decodeJson(many);
    ASSERT_EQ(value.size(), 25);
    EXPECT_EQ(value.front(), 25);
    EXPECT_EQ(encodeJsonUtf8(value["k3"]), R"({"x":[2,{"y":4}]})");
}

TEST(Json, RefusesMalformedInput) {
    for (const QByteArray& text :
         {QByteArray(), QByteArray("{"), QByteArray("{} x"), QByteArray("\"\xff\""),
          QByteArray("\"\xed\xa0\x80\""), QByteArray(R"("\ud800\u12")"), QByteArray("1e999"),
          QByteArray("{}\0x", 4), QByteArray(100000, '[') + QByteArray(100000, ']')})
        EXPECT_THROW(decodeJson(text), FormatError) << text.left(20).toStdString();
}

// JSON has no spelling for these values, so encoding fails instead of writing something that would
// read back as another value.
TEST(Json, RefusesToWriteANumberThatIsNotFinite) {
    EXPECT_THROW(encodeJson(Json::array({qQNaN()})), FormatError);
    EXPECT_THROW(encodeJson(Json(qInf())), FormatError);
}

TEST(Json, MembersOfTheWrongKindReadAsAbsent) {
    const Json object = {{"name", QString("Присед")}, {"reps", 5}};
    EXPECT_EQ(jsonText(jsonMember(object, "name")), "Присед");
    EXPECT_EQ(jsonText(jsonMember(object, "reps")), std::nullopt);
    // A lookup in a number gives null instead of throwing, so lookups can be chained and checked
    // once at the end.
    EXPECT_TRUE(jsonMember(jsonMember(object, "reps"), "deeper").is_null());
}

} // namespace
} // namespace veltram::test
