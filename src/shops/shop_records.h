#pragma once

// What the shops section reads from the service, read once into records: a shop of the `shops`
// list, the summary of its reviews, one review and a page of them.

#include "data/immutable.h"
#include "data/json.h"
#include "platform/instant.h"

#include <QList>

#include <optional>

namespace veltram {

/// The average and the count of a shop's published reviews.
struct ShopReviewSummary {
    /// None while nothing is published.
    std::optional<double> rating;
    qint64 count = 0;

    /// A FormatError unless `count` is an integer and `rating` a number or null.
    static ShopReviewSummary fromJson(const Json& json);
    /// What a shop of the list shows: a summary when `json` is an object whose `count` is an
    /// integer, with its `rating` only when that is a number; none otherwise. Never fails.
    static std::optional<ShopReviewSummary> shown(const Json& json);
    Json toJson() const;

    bool operator==(const ShopReviewSummary&) const = default;
};

/// One shop of the list. Every member is read leniently: one of another type reads as absent.
class Shop {
public:
    struct Fields {
        std::optional<QString> id;
        std::optional<QString> title;
        /// The shop's site.
        std::optional<QString> url;
        /// Its cover: an address of the service's own media, an outside one, or a marker of a
        /// built-in picture.
        std::optional<QString> image;
        std::optional<QString> category;
        std::optional<QString> summary;
        /// What the reviews page last reported, or what the list came with.
        std::optional<ShopReviewSummary> reviews;

        bool operator==(const Fields&) const = default;
    };

    explicit Shop(Fields fields) : m_fields(std::move(fields)) {}

    /// Fails with a FormatError only for a value that is no object.
    static Shop fromJson(const Json& json);
    Json toJson() const;

    const Fields& fields() const { return *m_fields; }
    /// None unless the shop has a text id.
    const std::optional<QString>& id() const { return m_fields->id; }
    const std::optional<QString>& title() const { return m_fields->title; }
    /// Trimmed; empty without one.
    QString url() const;
    const std::optional<QString>& image() const { return m_fields->image; }
    QString category() const { return m_fields->category.value_or(QString()); }
    QString summary() const { return m_fields->summary.value_or(QString()); }
    const std::optional<ShopReviewSummary>& reviews() const { return m_fields->reviews; }

    /// The same shop with the summary the reviews page reported.
    Shop withReviews(ShopReviewSummary reviews) const;

    bool operator==(const Shop& other) const { return *m_fields == *other.m_fields; }

private:
    Immutable<Fields> m_fields;
};

/// The shops of a `shops` answer; a FormatError when its `items` is no array of objects.
std::vector<Shop> shopsOf(const Json& page);

/// One review of a shop as the service gives it.
class ShopReview {
public:
    struct Fields {
        /// Kept within 0 to 5.
        qint64 rating = 0;
        QString text;
        /// As the service wrote it; it must read as a time.
        QString updatedAt;
        /// "published", "hidden", anything else while it is checked, or none.
        std::optional<QString> status;

        bool operator==(const Fields&) const = default;
    };

    /// A FormatError when `updatedAt` is no time.
    explicit ShopReview(Fields fields);

    /// A FormatError when `rating`, `text` or `updatedAt` is missing or of another type.
    static ShopReview fromJson(const Json& json);
    /// The own review that the answer to a save holds in its required `mine`.
    static ShopReview savedIn(const Json& answer);
    Json toJson() const;

    int rating() const { return static_cast<int>(m_fields->rating); }
    const QString& text() const { return m_fields->text; }
    Instant updatedAt() const { return m_updated; }
    const std::optional<QString>& status() const { return m_fields->status; }
    bool published() const { return m_fields->status == "published"; }

    bool operator==(const ShopReview& other) const { return *m_fields == *other.m_fields; }

private:
    Immutable<Fields> m_fields;
    Instant m_updated;
};

/// One page of a shop's reviews.
class ShopReviewsAnswer {
public:
    struct Fields {
        QList<ShopReview> items;
        ShopReviewSummary summary;
        /// Where the next page starts.
        std::optional<QString> nextAfter;
        /// The user's own review.
        std::optional<ShopReview> mine;
        /// Only the value true counts.
        std::optional<bool> canReview;

        bool operator==(const Fields&) const = default;
    };

    /// A FormatError for a cursor that cannot stand as one segment of a path.
    explicit ShopReviewsAnswer(Fields fields);

    /// A FormatError for an answer that lacks a required part or has one of another type.
    static ShopReviewsAnswer fromJson(const Json& json);
    Json toJson() const;

    const QList<ShopReview>& items() const { return m_fields->items; }
    const ShopReviewSummary& summary() const { return m_fields->summary; }
    const std::optional<double>& average() const { return m_fields->summary.rating; }
    /// The summary's count, kept within 0 and the largest int.
    int count() const;
    const std::optional<QString>& nextAfter() const { return m_fields->nextAfter; }
    const std::optional<ShopReview>& mine() const { return m_fields->mine; }
    bool canReview() const { return m_fields->canReview == true; }

private:
    Immutable<Fields> m_fields;
};

/// "shops/<id>/reviews", and "/<cursor>" after it for a later page, each part percent-encoded as
/// one segment; none for an id or a cursor that cannot be one.
std::optional<QString> shopReviewsPath(const QString& id,
                                       const std::optional<QString>& after = std::nullopt);

} // namespace veltram
