/*
 * Converts the service's JSON into news records and back. Two tables pair each JSON key with a
 * record member, and the same table serves both directions, so reading and writing cannot drift
 * apart. `fromJson` first rejects a value that is no object, then lets the table fill the fields;
 * two entry types defined here handle the members that need more than the common lenient rule.
 */
#include "news/news_records.h"

#include "data/json_form.h"

namespace veltram {
namespace {

using enum JsonRead;
using enum JsonWrite;

const QString unreadable = QStringLiteral("Не удалось прочитать ответ сервера");

/// A text that a value of another type must not pass for, as a kind that is not "news" must
/// not pass for an absent one: null and absent read as none, a text as itself and anything else
/// as an empty text, which no rule takes.
template <typename Fields>
class JsonTag {
public:
    // The key pointer is kept without copying the text, so it must outlive the entry; the tables
    // pass string literals.
    constexpr JsonTag(const char* key, std::optional<QString> Fields::*member)
        : m_key(key), m_member(member) {}

    // For example, "news" reads as "news", the number 7 as an empty text, and a missing key as
    // none.
    void read(const Json& object, Fields& fields) const {
        const Json& value = jsonMember(object, m_key);
        fields.*m_member =
            value.is_null() ? std::nullopt : std::optional(jsonText(value).value_or(QString()));
    }

    // None leaves the key out, while an empty text is written as one, so a value of a wrong type
    // still matches no rule after being saved and read again.
    void write(const Fields& fields, Json& object) const {
        if (const std::optional<QString>& tag = fields.*m_member)
            object.emplace(m_key, *tag);
    }

private:
    const char* m_key;
    std::optional<QString> Fields::*m_member;
};

/// A document kept as it came, for the view that reads it; null and absent read as none.
template <typename Fields>
class JsonDocument {
public:
    constexpr JsonDocument(const char* key, std::shared_ptr<const Json> Fields::*member)
        : m_key(key), m_member(member) {}

    void read(const Json& object, Fields& fields) const {
        const Json& value = jsonMember(object, m_key);
        // The record gets its own copy, so it does not depend on the lifetime of the JSON it was
        // read from. Copies of the fields then share that one document, which is const.
        fields.*m_member = value.is_null() ? nullptr : std::make_shared<const Json>(value);
    }

    void write(const Fields& fields, Json& object) const {
        if (const std::shared_ptr<const Json>& document = fields.*m_member)
            object.emplace(m_key, Json(*document));
    }

private:
    const char* m_key;
    std::shared_ptr<const Json> Fields::*m_member;
};

/// Every text and number as it came, or none.
constexpr JsonRule kept{lenient, unlessEmpty};

using ItemFields = NewsItem::Fields;

// A member of `Fields` without an entry here would be neither read nor written, with no error. The
// id takes the lenient rule, so a wrong type reads as absent, unlike the id in `materialJson`.
constexpr JsonForm itemJson{
    JsonField("id", &ItemFields::id, kept),
    JsonTag("kind", &ItemFields::kind),
    JsonTag("status", &ItemFields::status),
    JsonField("protected", &ItemFields::isProtected, kept),
    JsonField("title", &ItemFields::title, kept),
    JsonField("summary", &ItemFields::summary, kept),
    JsonField("category", &ItemFields::category, kept),
    JsonField("publishedAt", &ItemFields::publishedAt, kept),
    JsonField("readingMinutes", &ItemFields::readingMinutes, kept),
    JsonField("image", &ItemFields::image, kept),
    JsonField("body", &ItemFields::body, kept),
};

using MaterialFields = MaterialRecord::Fields;

// The id is a tag here, so an id of another type stays distinguishable from a missing one.
constexpr JsonForm materialJson{
    JsonTag("id", &MaterialFields::id),
    JsonTag("kind", &MaterialFields::kind),
    JsonField("title", &MaterialFields::title, kept),
    JsonField("summary", &MaterialFields::summary, kept),
    JsonField("category", &MaterialFields::category, kept),
    JsonField("publishedAt", &MaterialFields::publishedAt, kept),
    JsonField("image", &MaterialFields::image, kept),
    JsonField("url", &MaterialFields::url, kept),
    JsonField("body", &MaterialFields::body, kept),
    JsonField("hasHostedVideo", &MaterialFields::hasHostedVideo, kept),
    JsonDocument("wordDocument", &MaterialFields::wordDocument),
};

// The date is parsed on each request and the stored text is left alone, so `toJson` writes back
// what came, even if it is no date.
std::optional<Instant> instantOf(const std::optional<QString>& text) {
    return text ? Instant::fromIso8601(*text) : std::nullopt;
}

} // namespace

NewsItem NewsItem::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(unreadable);
    return NewsItem(itemJson.read(json));
}

Json NewsItem::toJson() const {
    return itemJson.write(*m_fields);
}

std::optional<Instant> NewsItem::published() const {
    return instantOf(m_fields->publishedAt);
}

std::vector<NewsItem> newsItems(const std::vector<Json>& items) {
    std::vector<NewsItem> records;
    records.reserve(items.size());
    // One value that is no object throws out of the loop, so the caller gets no partial list.
    // Order and duplicates are kept.
    for (const Json& item : items)
        records.push_back(NewsItem::fromJson(item));
    return records;
}

// Written by hand because a defaulted comparison would compare the document pointers by address,
// and two records read from equal JSON hold separate documents. A new field must be added here
// too, or differences in it go unnoticed.
bool MaterialRecord::Fields::operator==(const Fields& other) const {
    const auto sameDocument = [](const std::shared_ptr<const Json>& a,
                                 const std::shared_ptr<const Json>& b) {
        // The address test settles shared documents and two absent ones cheaply; contents are
        // compared when both exist, and one absent document makes the records differ.
        return a == b || (a && b && *a == *b);
    };
    return id == other.id && kind == other.kind && title == other.title && summary == other.summary
           && category == other.category && publishedAt == other.publishedAt && image == other.image
           && url == other.url && body == other.body && hasHostedVideo == other.hasHostedVideo
           && sameDocument(wordDocument, other.wordDocument);
}

MaterialRecord MaterialRecord::fromJson(const Json& json) {
    if (!json.is_object())
        throw FormatError(unreadable);
    return MaterialRecord(materialJson.read(json));
}

Json MaterialRecord::toJson() const {
    return materialJson.write(*m_fields);
}

std::optional<Instant> MaterialRecord::published() const {
    return instantOf(m_fields->publishedAt);
}

} // namespace veltram
