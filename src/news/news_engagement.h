#pragma once

#include "backend/app_backend.h"

#include <QPointer>

#include <map>
#include <memory>

namespace veltram {

/// The reactions, the poll and the popularity of one publication, as the service counts them.
struct NewsStats {
    std::map<QString, int> reactions;
    /// The reader's own reaction.
    std::optional<QString> reaction;
    /// The poll, only when it is a valid one: 2 to 5 options with one count each.
    std::optional<QString> question;
    std::vector<QString> options;
    std::vector<int> votes;
    /// The index of the reader's own vote.
    std::optional<int> vote;
    std::optional<QString> pollId;
    /// The reader asked for a detailed analysis.
    bool detail = false;
    /// The tool that the editors linked, and the id within it.
    std::optional<QString> target;
    std::optional<QString> targetId;
    /// Publications without one are not popular.
    std::optional<int> rank;

    /// A FormatError when a member has a value of the wrong type.
    static NewsStats parse(const Json& object);

    bool operator==(const NewsStats&) const = default;
};

/// The text that names the reader's news records: the compact JSON array of the service origin
/// and the account id, or its login while there is no id, or null when signed out.
QString newsScope(const AppBackend& backend);

/// The feedback keys of the process, one per scope hash: each is read from the store at most once.
class NewsFeedbackKeys {
public:
    static std::shared_ptr<NewsFeedbackKeys> createDefault();

    Task<QString> key(QString scopeHash) const { return keyOf(m_state, std::move(scopeHash)); }

private:
    /// Shared with the reads under way, which may outlive the object.
    struct State {
        std::map<QString, QString> known;
        std::map<QString, Task<QString>> pending;
    };

    static Task<QString> keyOf(std::shared_ptr<State> state, QString scopeHash);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

/// The client of the service's news feedback. Events are anonymous and sent only with the reader's
/// consent; loads, actions and suggestions carry the scope's random feedback key.
class NewsEngagement {
public:
    static constexpr auto keyPrefix = "veltram.news.feedback.v1.";
    static constexpr int longestReading = 3600;

    /// Takes the backend's scope as it is now. Operations still under way when `backend` goes
    /// end with a CancelledError.
    explicit NewsEngagement(AppBackend* backend);

    const QString& scopeHash() const { return m_scopeHash; }

    /// One of "impression", "open", "finish", "time", "save", "share", "tool"; `seconds` only
    /// for "time". Does nothing for another kind or without consent.
    Task<> track(QString id, QString kind, int seconds = 0) const;
    /// The statistics of every publication the service counts, by id.
    Task<std::map<QString, NewsStats>> load() const;
    /// A "reaction", "vote" or "detail"; gives the publication's statistics after it.
    Task<NewsStats> action(QString id, QString kind, std::optional<QString> pollId,
                           std::optional<QString> value) const;
    Task<> suggest(QString topic) const;

private:
    QPointer<AppBackend> m_backend;
    QString m_scopeHash;
};

} // namespace veltram
