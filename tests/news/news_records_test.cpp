/*
 * Checks how news items and materials are read from JSON and written back. Reading is tolerant
 * inside an object, so a member of an unexpected type does not cost the whole record, while
 * writing has to reproduce the text that came in. The two sample records at the top are compared
 * as exact text, and other tests pick single members from them.
 */
#include "news/news_records.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// The order of the members and the absence of spaces are part of the expectation, because the
// round trip compares text and not parsed values.
const QString fullItem =
    R"({"id":"00000000-0000-4000-8000-000000000001","kind":"news","status":"published",)"
    R"("protected":false,"title":"Сон после тренировки","summary":"Кратко","category":"Сон",)"
    R"("publishedAt":"2026-12-27T16:00:00Z","readingMinutes":4,"image":"/v1/media/a.png",)"
    R"("body":"Текст."})";

const QString fullMaterial =
    R"({"id":"m-1","kind":"library","title":"Ферритин","summary":"Кратко","category":"Анализы",)"
    R"("publishedAt":"2026-12-19T04:00:00Z","image":"/v1/media/b.png",)"
    R"("url":"https://vk.com/video-1_2","body":"Абзац.","hasHostedVideo":true,)"
    R"("wordDocument":{"version":1,"blocks":[{"runs":[{"text":"Абзац."}]}]}})";

TEST(NewsRecordsTest, AnItemAndAMaterialKeepTheirExactText) {
    // The short records show that absent members stay absent: they are not written back as null or
    // with a default.
    for (const QString& text : {fullItem, QString(R"({"id":"a","title":"Т"})"), QString("{}")})
        EXPECT_EQ(encodeJson(NewsItem::fromJson(decodeJson(text)).toJson()), text);
    // An empty body is a value of its own and must survive the round trip, unlike a missing one.
    for (const QString& text : {fullMaterial, QString(R"({"id":"m-1","kind":"news","body":""})")})
        EXPECT_EQ(encodeJson(MaterialRecord::fromJson(decodeJson(text)).toJson()), text);
}

TEST(NewsRecordsTest, AnItemReadsWhatItCanAndNeverFails) {
    const NewsItem item = NewsItem::fromJson(decodeJson(fullItem));
    EXPECT_EQ(item.id(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(item.kind(), "news");
    EXPECT_FALSE(item.isProtected());
    EXPECT_EQ(item.published(), Instant::fromIso8601("2026-12-27T16:00:00Z"));
    EXPECT_EQ(item.readingMinutes(), 4);

    // Each member has a type its field cannot take; 2.5 is a number but no whole count of minutes.
    // None of them may leave a trace in the fields or in the JSON written back.
    const NewsItem odd = NewsItem::fromJson({{"id", 7},
                                             {"title", nullptr},
                                             {"summary", false},
                                             {"protected", "yes"},
                                             {"publishedAt", 20261227},
                                             {"readingMinutes", 2.5},
                                             {"image", Json::array()}});
    EXPECT_EQ(odd.fields(), NewsItem::Fields{}) << "members of another type read as absent";
    EXPECT_EQ(odd.toJson(), Json::object());
    EXPECT_EQ(NewsItem::fromJson({{"publishedAt", "вчера"}}).published(), std::nullopt)
        << "a text that is no time is kept and reads as no time";
    // The outer shape is strict, however: a value that is no object cannot be an item at all.
    EXPECT_THROW(NewsItem::fromJson(Json::array()), FormatError);
}

TEST(NewsRecordsTest, AKindOrStatusOfAnotherTypeMatchesNoRule) {
    struct Case {
        Json value;
        std::optional<QString> read;
    };
    // A kind or status of another type reads as an empty text and not as absent, so it is not
    // mistaken for a record that left the member out; null does count as absent. A material's id
    // behaves the same way, while an item's id of another type, such as the 7 above, reads as
    // absent.
    for (const Case& c : {Case{"video", "video"}, Case{"", ""}, Case{5, ""}, Case{true, ""},
                          Case{Json::object(), ""}, Case{nullptr, std::nullopt}}) {
        const NewsItem item = NewsItem::fromJson({{"kind", c.value}, {"status", c.value}});
        EXPECT_EQ(item.kind(), c.read) << c.value.dump();
        EXPECT_EQ(item.status(), c.read) << c.value.dump();
        EXPECT_EQ(MaterialRecord::fromJson({{"id", c.value}}).id(), c.read) << c.value.dump();
    }
    EXPECT_EQ(NewsItem::fromJson(Json::object()).kind(), std::nullopt);
}

TEST(NewsRecordsTest, AMaterialKeepsItsDocumentAsItCame) {
    const MaterialRecord material = MaterialRecord::fromJson(decodeJson(fullMaterial));
    EXPECT_TRUE(material.hasHostedVideo());
    EXPECT_EQ(material.url(), "https://vk.com/video-1_2");
    ASSERT_TRUE(material.wordDocument());
    // The document is compared as raw JSON, since the record passes it on without interpreting its
    // blocks.
    EXPECT_EQ(*material.wordDocument(), decodeJson(fullMaterial)["wordDocument"]);
    EXPECT_EQ(MaterialRecord::fromJson(decodeJson(fullMaterial)), material);

    // None of these members makes the record fail: the text "true" is not the value true, a null
    // document is no document, and a body of another type becomes empty.
    const MaterialRecord plain = MaterialRecord::fromJson(
        {{"hasHostedVideo", "true"}, {"wordDocument", nullptr}, {"body", 5}});
    EXPECT_FALSE(plain.hasHostedVideo()) << "only the value true counts";
    EXPECT_FALSE(plain.wordDocument());
    EXPECT_EQ(plain.body(), "");
    EXPECT_TRUE(MaterialRecord::fromJson({{"wordDocument", "текст"}}).wordDocument())
        << "its view judges a document of another form";
}

} // namespace
} // namespace veltram::test
