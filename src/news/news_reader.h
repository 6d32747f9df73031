#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/serial_queue.h"
#include "news/news_engagement.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>

namespace veltram {

/// The views of the feed list.
enum class NewsFilter { all, unread, favorites, popular };

/// The news memory of one account: which publications are read and which are favourites, kept in
/// one record of the encrypted store, and the engagement statistics last loaded from the service.
/// It is also the one way engagement events reach the service. Once the account changes it is no
/// longer current: it still answers from memory, but changes, loads and events do nothing.
class NewsReader : public engine::ChangeNotifier {
public:
    static constexpr auto marksPrefix = "veltram.news.marks.v1.";
    /// A damaged value is copied under this, the scope's hash, a point and a digest of the value.
    /// It is no marks record, so personal sync leaves it on the device.
    static constexpr auto asidePrefix = "veltram.news.marks-aside.v1.";
    static constexpr int readLimit = 2000;
    /// Said once after a damaged record was set aside.
    static constexpr auto setAsideNotice =
        "Отметки новостей на устройстве были повреждены. Их копия отложена, новые отметки "
        "сохраняются заново";

    /// The reader kept for `backend` while its scope is current, else a new one kept instead.
    static std::shared_ptr<NewsReader> of(AppBackend& backend);
    /// A publication id that can be tracked, timed, rated and given statistics.
    static bool supported(const QString& id);

    /// Restores the stored marks at once; `backend` is the client the scope is taken from.
    explicit NewsReader(AppBackend& backend);

    /// The JSON text of [origin, account id or login or null] that the records are named after.
    const QString& scope() const { return m_scope; }
    const QString& marksKey() const { return m_marksKey; }

    bool current() const;
    /// Statistics loaded for this scope are held.
    bool online() const { return m_online && current(); }

    bool isRead(const QString& id) const { return m_read.contains(id); }
    bool favorite(const QString& id) const { return m_favorites.contains(id); }
    /// Oldest first.
    const QStringList& readIds() const { return m_read.order; }
    const QStringList& favoriteIds() const { return m_favorites.order; }

    /// Fail when the record could not be written; the mark stays changed in memory all the same.
    /// While the record cannot be read, a change reads it again and otherwise fails with a
    /// StateError, changing nothing.
    Task<> markRead(QString id, bool read);
    /// Adding one tells the service that the publication was saved.
    Task<> toggleFavorite(QString id);
    /// Reads the record again and replaces both sets, after personal sync imported it.
    Task<> reloadAfterImport();

    /// The key under which the damaged value `text` is kept.
    QString asideKey(const QString& text) const;
    /// Whether a damaged value was set aside since the last call: a screen says so once.
    bool takeSetAside();

    /// Loads the statistics of every publication; a failure leaves the reader offline.
    Task<> refresh();
    /// None unless online and the id is supported; an empty one for a publication not counted.
    std::optional<NewsStats> stats(const QString& id) const;
    /// As last loaded, online or not.
    std::optional<int> rank(const QString& id) const;
    bool matches(const QString& id, NewsFilter filter) const;

    /// A reaction, vote or detail request; the statistics change once the service confirmed it.
    Task<> action(QString id, QString kind, std::optional<QString> value,
                  std::optional<QString> pollId = std::nullopt);
    Task<> suggest(QString topic);
    /// Hands an event to the service when current and supported; returns at once.
    void track(const QString& id, const QString& kind, int seconds = 0);

private:
    struct OrderedIds {
        QStringList order;
        QSet<QString> members;

        bool contains(const QString& id) const { return members.contains(id); }
        bool add(const QString& id);
        bool remove(const QString& id);
        void clear();
    };
    /// Changes the sets; false when nothing changed.
    using Change = std::function<bool()>;

    /// A value that is no JSON object leaves the sets as they were; one with members of other
    /// types gives what it can. Either is copied aside first, and a copy that cannot be written
    /// blocks changes as an unreadable record does.
    Task<> restore(bool replace);
    Task<> setAside(QString text);
    Task<> change(Change apply);
    QString record() const;

    QPointer<AppBackend> m_backend;
    QString m_scope;
    QString m_marksKey;
    NewsEngagement m_engagement;
    OrderedIds m_read;
    OrderedIds m_favorites;
    std::map<QString, NewsStats> m_stats;
    int m_statsGeneration = 0;
    bool m_online = false;
    /// The record could not be read, or its damaged value not be kept aside.
    bool m_unreadable = false;
    bool m_setAside = false;
    engine::SerialQueue m_queue;
};

} // namespace veltram
