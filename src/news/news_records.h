#pragma once

// What the news section reads from the service, read once into records: a publication of the
// feed (`NewsItem`) and the record the reading screen shows (`MaterialRecord`). Every member is
// read leniently, as the service's lists may carry anything: a member of another type reads as
// absent, except a kind, a status and a material's id, which then match no rule. What the public
// news cache keeps stays the JSON the service sent; these records read it.

#include "data/immutable.h"
#include "data/json.h"
#include "platform/instant.h"

#include <memory>
#include <optional>

namespace veltram {

/// One publication of the news feed, as the list, its cards, the gallery and the connections of
/// a text read it.
class NewsItem {
public:
    struct Fields {
        std::optional<QString> id;
        /// "news", "video"…; an empty text for a value of another type.
        std::optional<QString> kind;
        /// "published" or another; an empty text for a value of another type.
        std::optional<QString> status;
        /// `protected`.
        std::optional<bool> isProtected;
        std::optional<QString> title;
        std::optional<QString> summary;
        std::optional<QString> category;
        /// As the service wrote it; `published` reads it.
        std::optional<QString> publishedAt;
        std::optional<qint64> readingMinutes;
        std::optional<QString> image;
        /// The whole text, when the feed carries it.
        std::optional<QString> body;

        bool operator==(const Fields&) const = default;
    };

    explicit NewsItem(Fields fields) : m_fields(std::move(fields)) {}

    /// Fails with a FormatError only for a value that is no object.
    static NewsItem fromJson(const Json& json);
    Json toJson() const;

    const Fields& fields() const { return *m_fields; }
    /// Empty when the item has none.
    QString id() const { return m_fields->id.value_or(QString()); }
    const std::optional<QString>& kind() const { return m_fields->kind; }
    const std::optional<QString>& status() const { return m_fields->status; }
    bool isProtected() const { return m_fields->isProtected == true; }
    QString title() const { return m_fields->title.value_or(QString()); }
    QString summary() const { return m_fields->summary.value_or(QString()); }
    QString category() const { return m_fields->category.value_or(QString()); }
    /// The publication time, when `publishedAt` reads as one.
    std::optional<Instant> published() const;
    const std::optional<qint64>& readingMinutes() const { return m_fields->readingMinutes; }
    QString image() const { return m_fields->image.value_or(QString()); }
    QString body() const { return m_fields->body.value_or(QString()); }

    /// Copies share their fields, so a feed compared with its copy compares addresses.
    bool operator==(const NewsItem& other) const {
        return &*m_fields == &*other.m_fields || *m_fields == *other.m_fields;
    }

private:
    Immutable<Fields> m_fields;
};

/// The publications of a feed, as the service sent them.
std::vector<NewsItem> newsItems(const std::vector<Json>& items);

/// What the service gives for `material/` and an id, and the saved copy of a publication: what
/// the reading screen shows of a publication or a library material.
class MaterialRecord {
public:
    struct Fields {
        /// An empty text for a value of another type.
        std::optional<QString> id;
        /// "news" for a publication; an empty text for a value of another type.
        std::optional<QString> kind;
        std::optional<QString> title;
        std::optional<QString> summary;
        std::optional<QString> category;
        /// As the service wrote it; `published` reads it.
        std::optional<QString> publishedAt;
        std::optional<QString> image;
        /// The video's address.
        std::optional<QString> url;
        std::optional<QString> body;
        std::optional<bool> hasHostedVideo;
        /// The formatted document of a library material, as it came: its view reads it.
        std::shared_ptr<const Json> wordDocument;

        bool operator==(const Fields& other) const;
    };

    explicit MaterialRecord(Fields fields) : m_fields(std::move(fields)) {}

    /// Fails with a FormatError only for a value that is no object.
    static MaterialRecord fromJson(const Json& json);
    Json toJson() const;

    const Fields& fields() const { return *m_fields; }
    const std::optional<QString>& id() const { return m_fields->id; }
    const std::optional<QString>& kind() const { return m_fields->kind; }
    QString title() const { return m_fields->title.value_or(QString()); }
    QString summary() const { return m_fields->summary.value_or(QString()); }
    QString category() const { return m_fields->category.value_or(QString()); }
    /// The publication time, when `publishedAt` reads as one.
    std::optional<Instant> published() const;
    QString image() const { return m_fields->image.value_or(QString()); }
    QString url() const { return m_fields->url.value_or(QString()); }
    QString body() const { return m_fields->body.value_or(QString()); }
    /// Only the value true counts.
    bool hasHostedVideo() const { return m_fields->hasHostedVideo == true; }
    const std::shared_ptr<const Json>& wordDocument() const { return m_fields->wordDocument; }

    bool operator==(const MaterialRecord& other) const { return *m_fields == *other.m_fields; }

private:
    Immutable<Fields> m_fields;
};

} // namespace veltram
