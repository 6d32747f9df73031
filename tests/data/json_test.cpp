#include "data/json.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(Json, CanonicalTextReadsBackAndIsWrittenTheSame) {
    for (const QByteArray text : {
             R"({"z":1,"a":[true,false,null],"m":{},"e":[]})",
             "[80,80.0,-0.0,0.0,0.1,102.5,-7,9007199254740993,18446744073709551615]",
             "[0.000001,1e-7,1.5e-7,100000000000000000000.0,1e+21,5e-324,0.30000000000000004]",
             R"("Жим \"лёжа\" \\ / \b\f\n\r\t \u0000\u001f 💪 [[[")",
         })
        EXPECT_EQ(encodeJsonUtf8(decodeJson(text)), text);
}

TEST(Json, RefusesMalformedInput) {
    for (const QByteArray& text :
         {QByteArray(), QByteArray("{"), QByteArray("{} x"), QByteArray("\"\xff\""),
          QByteArray("1e999"), QByteArray("{}\0x", 4),
          QByteArray(100000, '[') + QByteArray(100000, ']')})
        EXPECT_THROW(decodeJson(text), FormatError) << text.left(20).toStdString();
}

TEST(Json, RefusesToWriteANumberThatIsNotFinite) {
    EXPECT_THROW(encodeJson(Json::array({qQNaN()})), FormatError);
    EXPECT_THROW(encodeJson(Json(qInf())), FormatError);
}

TEST(Json, MembersOfTheWrongKindReadAsAbsent) {
    const Json object = {{"name", QString("Присед")}, {"reps", 5}};
    EXPECT_EQ(jsonText(jsonMember(object, "name")), "Присед");
    EXPECT_EQ(jsonText(jsonMember(object, "reps")), std::nullopt);
    EXPECT_TRUE(jsonMember(jsonMember(object, "reps"), "deeper").is_null());
}

} // namespace
} // namespace veltram::test
