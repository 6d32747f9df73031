#pragma once

#include "data/json.h"
#include "engine/runtime/serial_queue.h"
#include "platform/instant.h"

#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

namespace veltram {

/// The public news of one service origin, kept in one file of the cache folder so that the feed
/// and up to 30 whole texts stay readable without a connection. A text is kept only while the
/// saved feed lists the same edition of its publication.
///
/// Operations run one after another in the order they were asked for, each reading the file
/// afresh on a worker, under the lock file `.lock` beside it that other processes take too. None
/// of them fails: a read that cannot be done gives nothing, a write that cannot be done leaves the
/// file as it was. A file that is not a JSON object is set aside as `.damaged` and the cache
/// starts again from nothing; the temporary files that writers left are removed. Copies share one
/// queue.
class PublicNewsCache {
public:
    static constexpr int cardLimit = 30;
    static constexpr int textLimit = 30;
    /// In UTF-16 code units, for one body and for all saved bodies together.
    static constexpr qsizetype bodyLimit = 1'000'000;

    struct Feed {
        /// Cards: `kind`, `id`, `title` and the optional `summary`, `publishedAt`, `category`.
        std::vector<Json> items;
        /// The publications whose whole text is saved.
        QSet<QString> textIds;
        Instant updated;
    };

    struct Text {
        /// The card followed by `body`.
        Json article;
        Instant updated;
    };

    /// Reads and writes nothing.
    static PublicNewsCache forServer(const QUrl& server);

    QString filePath() const;

    Task<std::optional<Feed>> feed() const;
    /// Keeps the first 30 cards of `items`, and refreshes or drops the saved texts to match them.
    Task<> saveFeed(std::vector<Json> items, Instant received) const;
    Task<std::optional<Text>> text(QString id) const;
    /// `article` is what the service gave for the publication `id`.
    Task<> saveText(QString id, Json article) const;
    Task<> remove(QString id) const;
    Task<> clear() const;

    /// The card of a row, or null when it has none.
    static Json cardOf(const Json& row);

private:
    struct State {
        QString origin;
        engine::SerialQueue queue;
    };
    /// Changes the file's object in place; true when it is to be written back.
    using Action = std::function<bool(Json& file)>;

    explicit PublicNewsCache(QString origin);

    /// Runs `action` on the file's object, on a worker and in its turn.
    Task<bool> run(Action action) const;

    std::shared_ptr<State> m_state;
};

} // namespace veltram
