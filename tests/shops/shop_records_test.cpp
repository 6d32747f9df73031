/*
 * Checks how shop and review records are read from JSON and written back. The first test compares
 * whole texts after a round trip. The others change single members and look at what is read as
 * absent, what is brought into range and what is refused with `FormatError`. They share the JSON
 * texts below, and a review text is built into an answer text, so an edit to one text reaches
 * several tests.
 */
#include "shops/shop_records.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// The spaces around the address are deliberate: `toJson()` has to give them back unchanged, while
// `url()` returns the address without them.
const QString fullShop =
    R"({"id":"s-1","title":"Сила и форма","url":" https://sila.example ","image":"asset:sila",)"
    R"("category":"Инвентарь","summary":"Гантели","reviews":{"rating":4.5,"count":2}})";

const QString publishedReview =
    R"({"rating":5,"text":"Быстро","updatedAt":"2025-03-01T10:00:00Z","status":"published"})";

// Built from `publishedReview`, which must stay defined above it: globals of one source file are
// initialised in the order they are written.
const QString fullAnswer = R"({"items":[)" + publishedReview
                           + R"(],"summary":{"rating":5.0,"count":1},"nextAfter":"r-2","mine":)"
                           + publishedReview + R"(,"canReview":true})";

const QString lastAnswer =
    R"({"items":[],"summary":{"rating":null,"count":0},"nextAfter":null,"mine":null,)"
    R"("canReview":false})";

// The comparison is by text and not by value, so member order and number form count too: a summary
// rating of `5.0` has to come back as `5.0` and not as `5`. Absent members stay absent, so `{}`
// stays `{}`.
TEST(ShopRecordsTest, EveryRecordKeepsItsExactText) {
    for (const QString& text : {fullShop, QString(R"({"id":"s-2","title":""})"), QString("{}")})
        EXPECT_EQ(encodeJson(Shop::fromJson(decodeJson(text)).toJson()), text);
    for (const QString& text :
         {QString(R"({"rating":4.5,"count":2})"), QString(R"({"rating":null,"count":0})")})
        EXPECT_EQ(encodeJson(ShopReviewSummary::fromJson(decodeJson(text)).toJson()), text);
    for (const QString& text : {publishedReview, QString(R"({"rating":1,"text":"",)"
                                                         R"("updatedAt":"2025-03-01"})")})
        EXPECT_EQ(encodeJson(ShopReview::fromJson(decodeJson(text)).toJson()), text);
    for (const QString& text : {fullAnswer, lastAnswer})
        EXPECT_EQ(encodeJson(ShopReviewsAnswer::fromJson(decodeJson(text)).toJson()), text);
}

TEST(ShopRecordsTest, AShopReadsWhatItCanAndShowsReviewsOnlyWithAnIntegerCount) {
    const Shop shop = Shop::fromJson(decodeJson(fullShop));
    EXPECT_EQ(shop.url(), "https://sila.example") << "trimmed";
    EXPECT_EQ(shop.reviews(), (ShopReviewSummary{.rating = 4.5, .count = 2}));
    EXPECT_EQ(shop.withReviews({.rating = std::nullopt, .count = 1}).reviews(),
              (ShopReviewSummary{.rating = std::nullopt, .count = 1}));
    EXPECT_EQ(shop.reviews()->count, 2) << "the shop itself stays as it was";

    // No member has the expected type, yet nothing throws, and the result equals a shop with no
    // fields at all. One bad member therefore doesn't cost the list its record.
    const Shop odd = Shop::fromJson({{"id", 5}, {"title", nullptr}, {"url", true}, {"image", 1}});
    EXPECT_EQ(odd.fields(), Shop::Fields{}) << "members of another type read as absent";

    struct Case {
        Json reviews;
        std::optional<ShopReviewSummary> shown;
    };
    // The count decides whether there is a summary. With count 3 and the rating `"4"` the summary
    // stays and loses only its rating; with count 3.5, or none, the whole summary is gone even
    // though the rating 4 is valid.
    for (const Case& c : {
             Case{{{"rating", 4}, {"count", 3}}, ShopReviewSummary{.rating = 4.0, .count = 3}},
             Case{{{"rating", "4"}, {"count", 3}}, ShopReviewSummary{.count = 3}},
             Case{{{"count", 0}}, ShopReviewSummary{.count = 0}},
             Case{{{"rating", 4}, {"count", 3.5}}, std::nullopt},
             Case{{{"rating", 4}}, std::nullopt},
             Case{"3", std::nullopt},
             Case{nullptr, std::nullopt},
         }) {
        EXPECT_EQ(Shop::fromJson({{"id", "s"}, {"reviews", c.reviews}}).reviews(), c.shown)
            << c.reviews.dump();
    }
    // Leniency ends at the members: a shop that isn't an object, or a list whose items aren't
    // shops, is refused.
    EXPECT_THROW(Shop::fromJson("s"), FormatError);
    EXPECT_THROW(shopsOf({{"items", {1}}}), FormatError);
    EXPECT_THROW(shopsOf({{"items", "s"}}), FormatError);
    EXPECT_EQ(shopsOf({{"items", Json::array()}}).size(), 0U);
}

TEST(ShopRecordsTest, AReviewNeedsItsMembersAndKeepsItsRatingWithinFive) {
    const ShopReview review = ShopReview::fromJson(decodeJson(publishedReview));
    EXPECT_TRUE(review.published());
    EXPECT_EQ(review.updatedAt(), Instant::fromIso8601("2025-03-01T10:00:00Z"));
    Json high = decodeJson(publishedReview);
    // A rating of 9 is lowered to 5 and is also written back as 5, so the exact round trip holds
    // just for ratings within the range.
    high["rating"] = 9;
    high["status"] = 3;
    const ShopReview kept = ShopReview::fromJson(high);
    EXPECT_EQ(kept.rating(), 5);
    EXPECT_FALSE(kept.status()) << "a status of another type reads as none: on moderation";
    EXPECT_EQ(kept.toJson()["rating"], 5);

    // Each pair spoils one member of a valid review. The rating 4.5 is refused here and not
    // rounded, although a summary's average may be 4.5.
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"rating", "5"}, {"rating", 4.5}, {"text", nullptr}, {"updatedAt", "вчера"}}) {
        Json broken = decodeJson(publishedReview);
        broken[key] = value;
        EXPECT_THROW(ShopReview::fromJson(broken), FormatError) << key << value.dump();
    }
    EXPECT_EQ(ShopReview::savedIn({{"mine", decodeJson(publishedReview)}}), review);
    EXPECT_THROW(ShopReview::savedIn({{"mine", nullptr}}), FormatError);
}

TEST(ShopRecordsTest, AnAnswerFailsWholeForAMissingOrMistypedPart) {
    const ShopReviewsAnswer page = ShopReviewsAnswer::fromJson(decodeJson(fullAnswer));
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(page.average(), 5.0);
    EXPECT_TRUE(page.canReview());
    EXPECT_EQ(page.nextAfter(), "r-2");
    ASSERT_TRUE(page.mine());
    EXPECT_EQ(page.mine()->text(), "Быстро");

    // A count below zero is raised to zero, here from -4, and the answer is still accepted.
    Json negative = decodeJson(lastAnswer);
    negative["summary"]["count"] = -4;
    EXPECT_EQ(ShopReviewsAnswer::fromJson(negative).count(), 0);
    // Each case replaces one value inside a valid answer, so the exception can come from that
    // value alone. A null cursor is fine in `lastAnswer`, but an empty one or `..` is refused, as
    // neither can serve as a path segment.
    for (const auto& [pointer, value] : std::vector<std::pair<std::string, Json>>{
             {"/items", nullptr},
             {"/items", Json::object()},
             {"/summary", nullptr},
             {"/summary/count", "1"},
             {"/summary/rating", "5"},
             {"/nextAfter", 3},
             {"/nextAfter", ".."},
             {"/nextAfter", ""},
             {"/mine", "моё"},
         }) {
        Json broken = decodeJson(fullAnswer);
        broken[Json::json_pointer(pointer)] = value;
        EXPECT_THROW(ShopReviewsAnswer::fromJson(broken), FormatError) << pointer << value.dump();
    }
}

} // namespace
} // namespace veltram::test
