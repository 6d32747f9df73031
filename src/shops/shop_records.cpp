/*
 * Reads the service's JSON into unchangeable records and writes them back, with one form per
 * record serving both ways. Shops are read leniently, so a wrong member costs only itself, while
 * reviews are strict where the page depends on a value and throw a FormatError. The review
 * constructors add the checks on time, range and cursor, which therefore also hold for records
 * built straight from Fields. segment() both admits a cursor and builds the path, so the two
 * cannot disagree.
 */
#include "shops/shop_records.h"

#include "backend/api_request.h"

#include "data/json_form.h"
#include "data/text.h"

#include <QUrl>

#include <algorithm>
#include <climits>

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;

const QString unreadable = QStringLiteral("Не удалось прочитать ответ сервера");
const QString unreadableReviews = QStringLiteral("Не удалось загрузить отзывы");
/// Longer cursors are not what the service hands out.
constexpr int segmentLimit = 512;

/// Percent-encoded as one segment, or none for what could climb out of the path.
std::optional<QString> segment(const QString& text) {
    // Length is counted before encoding: 512 code units pass, 513 do not, and the encoded text may
    // be longer.
    return text.size() > segmentLimit ? std::nullopt : pathSegment(text);
}

// Out-of-range ratings are clamped, not refused: 7 becomes 5 and -1 becomes 0, so the cast to int
// in rating() loses nothing.
ShopReview::Fields keptInRange(ShopReview::Fields fields) {
    fields.rating = std::clamp<qint64>(fields.rating, 0, 5);
    return fields;
}

Instant readTime(const QString& text) {
    const std::optional<Instant> at = Instant::fromIso8601(text);
    if (!at)
        throw FormatError(unreadableReviews);
    return *at;
}

/// A shop's reviews summary, which the list shows only when it reads as one.
template <typename Fields>
class JsonShownSummary {
public:
    // Keeps the pointer, not a copy, so the key must be a literal or outlive the form.
    constexpr JsonShownSummary(const char* key, std::optional<ShopReviewSummary> Fields::*member)
        : m_key(key), m_member(member) {}

    void read(const Json& object, Fields& fields) const {
        fields.*m_member = ShopReviewSummary::shown(jsonMember(object, m_key));
    }

    void write(const Fields& fields, Json& object) const {
        if (const std::optional<ShopReviewSummary>& summary = fields.*m_member)
            object.emplace(m_key, summary->toJson());
    }

private:
    const char* m_key;
    std::optional<ShopReviewSummary> Fields::*m_member;
};

constexpr JsonForm summaryJson{
    JsonField("rating", &ShopReviewSummary::rating, {orEmpty}),
    JsonField("count", &ShopReviewSummary::count),
};

/// Every text as it came, or none.
constexpr JsonRule kept{lenient, unlessEmpty};

using ShopFields = Shop::Fields;

constexpr JsonForm shopJson{
    JsonField("id", &ShopFields::id, kept),
    JsonField("title", &ShopFields::title, kept),
    JsonField("url", &ShopFields::url, kept),
    JsonField("image", &ShopFields::image, kept),
    JsonField("category", &ShopFields::category, kept),
    JsonField("summary", &ShopFields::summary, kept),
    JsonShownSummary("reviews", &ShopFields::reviews),
};

using ReviewFields = ShopReview::Fields;

// updatedAt stays text here, so toJson() gives back what came; the constructor parses it.
constexpr JsonForm reviewJson{
    JsonField("rating", &ReviewFields::rating),
    JsonField("text", &ReviewFields::text),
    JsonField("updatedAt", &ReviewFields::updatedAt),
    JsonField("status", &ReviewFields::status, kept),
};

using AnswerFields = ShopReviewsAnswer::Fields;

constexpr JsonForm answerJson{
    JsonField("items", &AnswerFields::items),
    JsonField("summary", &AnswerFields::summary),
    JsonField("nextAfter", &AnswerFields::nextAfter, {orEmpty}),
    JsonField("mine", &AnswerFields::mine, {orEmpty}),
    JsonField("canReview", &AnswerFields::canReview, kept),
};

} // namespace

ShopReviewSummary ShopReviewSummary::fromJson(const Json& json) {
    return summaryJson.read(json);
}

std::optional<ShopReviewSummary> ShopReviewSummary::shown(const Json& json) {
    // The count is read before the object check, so this relies on lenientMember() accepting a
    // value of any kind. An object with count 3 and a text for rating gives 3 without an average.
    const std::optional<qint64> count = lenientMember<qint64>(json, "count");
    if (!json.is_object() || !count)
        return std::nullopt;
    return ShopReviewSummary{.rating = lenientMember<double>(json, "rating"), .count = *count};
}

Json ShopReviewSummary::toJson() const {
    return summaryJson.write(*this);
}

Shop Shop::fromJson(const Json& json) {
    // No member is required, so this check is what tells a shop from a number or a text; {} passes
    // as a shop without members.
    if (!json.is_object())
        throw FormatError(unreadable);
    return Shop(shopJson.read(json));
}

Json Shop::toJson() const {
    return shopJson.write(*m_fields);
}

QString Shop::url() const {
    return trim(m_fields->url.value_or(QString()));
}

Shop Shop::withReviews(ShopReviewSummary reviews) const {
    Fields fields = *m_fields;
    // Replaces the whole summary, so one without a rating also removes the old average.
    fields.reviews = std::move(reviews);
    return Shop(std::move(fields));
}

// All or nothing: a single item that is no object loses the whole list, while an empty array gives
// an empty one.
std::vector<Shop> shopsOf(const Json& page) {
    const Json& items = jsonMember(page, "items");
    if (!items.is_array())
        throw FormatError(unreadable);
    std::vector<Shop> shops;
    shops.reserve(items.size());
    for (const Json& item : items)
        shops.push_back(Shop::fromJson(item));
    return shops;
}

// m_updated reads from m_fields because `fields` has been moved from by then; this works only
// while m_fields is declared first in the class.
ShopReview::ShopReview(Fields fields)
    : m_fields(keptInRange(std::move(fields))), m_updated(readTime(m_fields->updatedAt)) {}

ShopReview ShopReview::fromJson(const Json& json) {
    return ShopReview(reviewJson.read(json));
}

ShopReview ShopReview::savedIn(const Json& answer) {
    return requiredMember<ShopReview>(answer, "mine");
}

Json ShopReview::toJson() const {
    return reviewJson.write(*m_fields);
}

ShopReviewsAnswer::ShopReviewsAnswer(Fields fields) : m_fields(std::move(fields)) {
    // A cursor goes back into the path: one that cannot stand as a segment is no cursor.
    if (m_fields->nextAfter && !segment(*m_fields->nextAfter))
        throw FormatError(unreadableReviews);
}

ShopReviewsAnswer ShopReviewsAnswer::fromJson(const Json& json) {
    return ShopReviewsAnswer(answerJson.read(json));
}

Json ShopReviewsAnswer::toJson() const {
    return answerJson.write(*m_fields);
}

// Clamped before the cast, which could not hold large values: 3000000000 becomes 2147483647.
int ShopReviewsAnswer::count() const {
    return static_cast<int>(std::clamp<qint64>(m_fields->summary.count, 0, INT_MAX));
}

std::optional<QString> shopReviewsPath(const QString& id, const std::optional<QString>& after) {
    const auto shop = segment(id);
    if (!shop)
        return std::nullopt;
    QString path = "shops/" + *shop + "/reviews";
    if (after) {
        // A bad cursor refuses the path; dropping it instead would fetch the first page again.
        const auto cursor = segment(*after);
        if (!cursor)
            return std::nullopt;
        path += "/" + *cursor;
    }
    return path;
}

} // namespace veltram
