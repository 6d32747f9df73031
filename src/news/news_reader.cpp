#include "news/news_reader.h"

#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "engine/runtime/async.h"
#include "news/news_archive.h"

#include <map>

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::deviceWide();

constexpr auto unreadableMarks =
    "Не удалось прочитать отметки новостей на устройстве. Отметка не изменена";

struct Kept {
    QPointer<AppBackend> backend;
    std::shared_ptr<NewsReader> reader;
};

/// One reader for every client object, forgotten with the client.
std::map<const AppBackend*, Kept>& keptReaders() {
    static std::map<const AppBackend*, Kept> readers;
    return readers;
}

} // namespace

bool NewsReader::OrderedIds::add(const QString& id) {
    if (members.contains(id))
        return false;
    members.insert(id);
    order.append(id);
    return true;
}

bool NewsReader::OrderedIds::remove(const QString& id) {
    if (!members.remove(id))
        return false;
    order.removeOne(id);
    return true;
}

void NewsReader::OrderedIds::clear() {
    order.clear();
    members.clear();
}

std::shared_ptr<NewsReader> NewsReader::of(AppBackend& backend) {
    auto& readers = keptReaders();
    auto found = readers.find(&backend);
    if (found != readers.end() && found->second.backend && found->second.reader->current())
        return found->second.reader;
    if (found == readers.end()) {
        QObject::connect(&backend, &QObject::destroyed,
                         [key = &backend] { keptReaders().erase(key); });
    }
    auto reader = std::make_shared<NewsReader>(backend);
    readers[&backend] = Kept{.backend = &backend, .reader = reader};
    return reader;
}

bool NewsReader::supported(const QString& id) {
    return isPublicationId(id);
}

NewsReader::NewsReader(AppBackend& backend)
    : m_backend(&backend), m_scope(newsScope(backend)),
      m_marksKey(marksPrefix + contentKey(m_scope)), m_engagement(&backend) {
    spawn(m_queue.run([this] { return restore(false); }));
}

bool NewsReader::current() const {
    return m_backend && newsScope(*m_backend) == m_scope;
}

QString NewsReader::asideKey(const QString& text) const {
    return asidePrefix + contentKey(m_scope) + u'.' + contentKey(text).first(16);
}

Task<> NewsReader::restore(bool replace) {
    std::optional<QString> text;
    try {
        text = co_await guarded(this, storage.read(m_marksKey));
    } catch (const Error&) {
        // Changes written now would replace the record that could not be read.
        m_unreadable = true;
        co_return;
    }
    m_unreadable = false;
    if (!text && !replace)
        co_return;
    Json marks = Json::object();
    bool damaged = false;
    if (text) {
        try {
            marks = decodeJson(*text);
        } catch (const FormatError&) {
            damaged = true;
        }
        damaged = damaged || !marks.is_object();
    }
    if (damaged) {
        // The sets stay as they were; the value is kept aside before anything replaces it.
        co_await setAside(*text);
        co_return;
    }
    if (replace) {
        m_read.clear();
        m_favorites.clear();
    }
    bool lost = false;
    for (const auto& [key, set] :
         {std::pair<const char*, OrderedIds*>{"read", &m_read}, {"favorites", &m_favorites}}) {
        const Json& ids = jsonMember(marks, key);
        if (!ids.is_array()) {
            lost = lost || !ids.is_null();
            continue;
        }
        for (const Json& id : ids) {
            if (const auto value = jsonText(id))
                set->add(*value);
            else
                lost = true;
        }
    }
    // What could not be taken would be gone with the next change.
    if (lost)
        co_await setAside(*text);
    notifyListeners();
}

Task<> NewsReader::setAside(QString text) {
    const QString key = asideKey(text);
    try {
        co_await guarded(this, storage.write(key, text));
    } catch (const Error&) {
        m_unreadable = true;
        co_return;
    }
    // Replaced at once, so that the next start finds nothing to set aside again; a reader whose
    // scope went changes nothing.
    const QString marksKey = m_marksKey;
    const QString replacement = record();
    try {
        if (current())
            co_await guarded(this, storage.write(marksKey, replacement));
    } catch (const Error&) {
        // The copy is kept: the next change writes over the damaged value.
    }
    m_setAside = true;
    notifyListeners();
}

bool NewsReader::takeSetAside() {
    return std::exchange(m_setAside, false);
}

Task<> NewsReader::reloadAfterImport() {
    return m_queue.run([self = QPointer(this)]() -> Task<> {
        if (self)
            co_await self->restore(true);
    });
}

QString NewsReader::record() const {
    Json record = {{"read", Json::array()}, {"favorites", Json::array()}};
    for (const QString& id : m_read.order)
        record["read"].push_back(id);
    for (const QString& id : m_favorites.order)
        record["favorites"].push_back(id);
    return encodeJson(record);
}

Task<> NewsReader::change(Change apply) {
    return m_queue.run([self = QPointer(this), apply = std::move(apply)]() -> Task<> {
        if (!self || !self->current())
            co_return;
        if (self->m_unreadable)
            co_await self->restore(true);
        if (!self)
            co_return;
        if (self->m_unreadable)
            throw StateError(unreadableMarks);
        if (!apply())
            co_return;
        // One at a time: a set loaded with more is not trimmed at once.
        if (self->m_read.order.size() > readLimit)
            self->m_read.remove(self->m_read.order.first());
        self->notifyListeners();
        const QString key = self->m_marksKey;
        const QString text = self->record();
        co_await storage.write(key, text);
    });
}

Task<> NewsReader::markRead(QString id, bool read) {
    return change([this, id, read] { return read ? m_read.add(id) : m_read.remove(id); });
}

Task<> NewsReader::toggleFavorite(QString id) {
    return change([this, id] {
        if (!m_favorites.remove(id)) {
            m_favorites.add(id);
            track(id, "save");
        }
        return true;
    });
}

Task<> NewsReader::refresh() {
    if (!current())
        co_return;
    const int generation = ++m_statsGeneration;
    try {
        auto loaded = co_await guarded(this, m_engagement.load());
        if (generation != m_statsGeneration || !current())
            co_return;
        m_stats = std::move(loaded);
        m_online = true;
    } catch (const Error&) {
        if (generation != m_statsGeneration || !current())
            co_return;
        m_online = false;
    }
    notifyListeners();
}

std::optional<NewsStats> NewsReader::stats(const QString& id) const {
    if (!online() || !supported(id))
        return std::nullopt;
    const auto found = m_stats.find(id);
    return found != m_stats.end() ? found->second : NewsStats();
}

std::optional<int> NewsReader::rank(const QString& id) const {
    const auto found = m_stats.find(id);
    return found != m_stats.end() ? found->second.rank : std::nullopt;
}

bool NewsReader::matches(const QString& id, NewsFilter filter) const {
    switch (filter) {
    case NewsFilter::all:
        return true;
    case NewsFilter::unread:
        return !isRead(id);
    case NewsFilter::favorites:
        return favorite(id);
    case NewsFilter::popular:
        return rank(id).has_value();
    }
    return false;
}

Task<> NewsReader::action(QString id, QString kind, std::optional<QString> value,
                          std::optional<QString> pollId) {
    if (!stats(id))
        throw ApiException("Обнови новость и повтори попытку");
    NewsStats answer =
        co_await guarded(this, m_engagement.action(id, kind, std::move(pollId), std::move(value)));
    if (!current())
        co_return;
    // A refresh still under way would bring older counts.
    ++m_statsGeneration;
    m_stats[id] = std::move(answer);
    notifyListeners();
}

Task<> NewsReader::suggest(QString topic) {
    if (!online())
        throw ApiException("Обнови новости и повтори попытку");
    co_await guarded(this, m_engagement.suggest(std::move(topic)));
}

void NewsReader::track(const QString& id, const QString& kind, int seconds) {
    if (current() && supported(id))
        spawn(engine::ignoringFailure(m_engagement.track(id, kind, seconds)));
}

} // namespace veltram
