#pragma once

#include "news/news_records.h"

#include <memory>
#include <optional>
#include <vector>

namespace veltram {

/// What one news text links to, found with the feed beside it: the previous part of a series,
/// up to two publications on the same topic (named by reference lines, or else similar by their
/// titles), the self-test, and the body with those pieces taken out.
struct NewsConnections {
    struct Link {
        QString id;
        QString title;

        bool operator==(const Link&) const = default;
    };

    struct Question {
        /// Of the right option.
        int correct = 0;
        QString explanation;
        /// 2 to 4.
        std::vector<QString> options;
        QString question;

        bool operator==(const Question&) const = default;
    };

    QString id;
    /// The text to show and to read aloud.
    QString body;
    /// The closing line about the application, moved out of the body; empty when it stays.
    QString appNote;
    std::optional<Link> previous;
    /// At most 2.
    std::vector<Link> related;
    /// At most 5.
    std::vector<Question> quiz;

    bool hasConnections() const { return previous || !related.empty() || !quiz.empty(); }

    /// `summary` and `title` may be empty: the publication's feed item stands in for them. Only
    /// items published by now count.
    static NewsConnections parse(const QString& body, const QString& id,
                                 const std::vector<NewsItem>& items, const QString& summary = {},
                                 const QString& title = {});

    /// A humour item of the gallery.
    static bool isMeme(const NewsItem& item);

    /// The id of the edition of the editorial schedule called `name`, of kind "post", "question"
    /// or "answer".
    static QString editionId(const QString& name, const QString& kind);

    /// The closing lines about the application that are moved out of the body.
    static const std::vector<QString>& appNoteLines();
};

/// The connections of the last publications asked for, so that pages that rebuild often over a
/// long feed work them out once. A feed is recognised by its object: a new feed is a new one.
class NewsConnectionsMemo {
public:
    static constexpr std::size_t capacity = 16;

    using Feed = std::shared_ptr<const std::vector<NewsItem>>;

    const NewsConnections& connections(const QString& body, const QString& id, const Feed& feed,
                                       const QString& summary = {}, const QString& title = {});
    /// The same for a feed known only by its items: one equal to a feed already seen counts as
    /// that feed.
    const NewsConnections& connections(const QString& body, const QString& id,
                                       const std::vector<NewsItem>& items,
                                       const QString& summary = {}, const QString& title = {});

    /// The memo the reading pages share.
    static NewsConnectionsMemo& shared();

private:
    struct Entry {
        QString body;
        QString id;
        Feed feed;
        QString summary;
        QString title;
        NewsConnections connections;
    };

    /// The most recent first.
    std::vector<Entry> m_entries;
};

} // namespace veltram
