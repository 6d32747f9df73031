/*
 * Loads the news or the shops, keeps the state that the page draws and notifies its listeners when
 * that state changes. A load takes a new generation number, and after each wait it stops if a
 * newer load has begun, so late answers cannot overwrite newer ones. News can be filled from a
 * saved feed while the request runs or after the service proves unreachable. A timer refreshes the
 * news silently while the page is active, current and in the foreground.
 */
#include "news/server_content.h"

#include "data/text.h"
#include "engine/runtime/async.h"
#include "news/news_consent.h"
#include "platform/clock.h"

namespace veltram {
namespace {

const QString unreadable = QStringLiteral("Не удалось прочитать ответ сервера");

// Rethrowing is the way to learn the type behind an exception_ptr. An Error that is no
// ApiException has no status, and other exceptions pass through to the caller.
std::optional<int> statusOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        return api.statusCode();
    } catch (const Error&) {
        return std::nullopt;
    }
}

QString messageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        return api.error();
    } catch (const Error&) {
        return unreadable;
    }
}

} // namespace

// These answers make load clear the saved feed. A failure without a status equals none of the
// numbers and gives false.
bool ServerContent::withdrawn(const std::exception_ptr& failure) {
    const auto status = statusOf(failure);
    return status == 401 || status == 403 || status == 404 || status == 410;
}

// These failures allow the saved feed to stand in: 503 does, 404 does not, and a failure without a
// status, such as an unreadable answer, does not either.
bool ServerContent::unreachable(const std::exception_ptr& failure) {
    const auto status = statusOf(failure);
    return status && (*status == 0 || *status == 408 || *status == 429 || *status >= 500);
}

ServerContent::ServerContent(AppBackend& backend, QString path,
                             std::optional<PublicNewsCache> cache, StartTimer startTimer)
    : m_backend(&backend), m_path(std::move(path)), m_cache(std::move(cache)),
      m_startTimer(startTimer ? std::move(startTimer) : platformTimer()) {
    if (isNews()) {
        NewsConsent::instance().addListener(this, [this] { notifyListeners(); });
        attachReader();
    } else {
        m_cache.reset();
    }
    // When the reader is no longer the current one, a new one is attached and its figures are
    // fetched. Shops have no reader, so this does nothing for them.
    backend.addListener(this, [this] {
        if (m_reader && !m_reader->current()) {
            attachReader();
            loadStats();
            notifyListeners();
        }
    });
    // Shops load at once and have no timer; the news waits for updateNewsTimer.
    if (!isNews())
        spawn(load());
}

ServerContent::~ServerContent() {
    if (m_cancelTimer)
        m_cancelTimer();
}

void ServerContent::setActive(bool active) {
    m_active = active;
    updateNewsTimer();
}

void ServerContent::setRouteCurrent(bool current) {
    m_routeCurrent = current && isNews();
    updateNewsTimer();
}

void ServerContent::setForeground(std::optional<bool> foreground) {
    m_foreground = foreground;
    updateNewsTimer();
}

// Starts or stops the refresh after any of its conditions changes. An unknown foreground state
// counts as foreground.
void ServerContent::updateNewsTimer() {
    if (isNews() && m_active && m_routeCurrent && m_foreground.value_or(true)) {
        // A set cancel function means the timer already runs, so repeated calls cause no extra
        // load.
        if (m_cancelTimer)
            return;
        armTimer();
        spawn(load(false, true));
    } else if (m_cancelTimer) {
        // The member is emptied as the timer is cancelled, so the next start is recognised as a
        // fresh one.
        std::exchange(m_cancelTimer, {})();
    }
}

void ServerContent::armTimer() {
    m_cancelTimer = m_startTimer(refreshInterval, [self = QPointer(this)] {
        if (!self)
            return;
        // The next timer is armed before the load, so a failing load does not end the refreshes
        // and m_cancelTimer belongs to the pending timer.
        self->armTimer();
        spawn(self->load(false, true));
    });
}

// Impressions, filter and window belong to one reader and start over with another. Listeners are
// not told here; the caller does that where needed.
void ServerContent::attachReader() {
    if (m_reader)
        m_reader->removeListeners(this);
    m_reader = NewsReader::of(*m_backend);
    m_reader->addListener(this, [this] { notifyListeners(); });
    m_impressions.clear();
    m_filter = NewsFilter::all;
    m_visibleCount = window;
}

void ServerContent::setFilter(NewsFilter filter) {
    // Choosing the same filter again still shrinks a grown window back to its first step.
    if (m_filter == filter && m_visibleCount == window)
        return;
    m_filter = filter;
    m_visibleCount = window;
    notifyListeners();
}

void ServerContent::setQuery(const QString& query) {
    QString trimmed = trim(query);
    if (m_query == trimmed)
        return;
    m_query = std::move(trimmed);
    m_visibleCount = window;
    notifyListeners();
}

void ServerContent::showMore() {
    m_visibleCount += window;
    notifyListeners();
}

void ServerContent::setShopReviews(const QString& id, const ShopReviewSummary& summary) {
    const auto shop =
        std::ranges::find_if(m_shops, [&](const Shop& shop) { return shop.id() == id; });
    if (shop == m_shops.end())
        return;
    *shop = shop->withReviews(summary);
    ++m_itemsRevision;
    notifyListeners();
}

void ServerContent::impression(const QString& id) {
    if (!m_reader || m_impressions.contains(id))
        return;
    // Recorded before tracking, so an id is reported at most once for the attached reader.
    m_impressions.insert(id);
    m_reader->track(id, "impression");
}

// Replaces the whole news state but does not notify, so the caller must. The archive is dropped
// because saved items say nothing of further portions.
void ServerContent::useSaved(const PublicNewsCache::Feed& saved) {
    m_archive.reset();
    m_received = saved.items;
    m_items = newsItems(m_received);
    ++m_itemsRevision;
    m_textIds = saved.textIds;
    m_updated = saved.updated;
    m_hasNews = true;
    m_offline = true;
    m_loading = false;
    m_error.reset();
}

void ServerContent::loadStats() {
    if (m_offline || !m_reader)
        return;
    const bool counted = std::ranges::any_of(
        m_items, [](const NewsItem& item) { return NewsReader::supported(item.id()); });
    if (counted) {
        m_statsLoad = m_reader->refresh();
        spawn(*m_statsLoad);
    }
}

void ServerContent::endLoad(int generation, bool silent) {
    // A newer load owns the mark.
    if (!isNews() || stale(generation))
        return;
    m_newsLoad.reset();
    if (!silent)
        notifyListeners();
}

Task<> ServerContent::load(bool moreNews, bool silent) {
    const bool news = isNews();
    // A running manual load blocks any other, while an automatic one blocks only another automatic
    // one. A manual refresh therefore overtakes a silent one, whose result is then stale.
    if (news && (m_newsLoad == NewsLoad::manual || (silent && m_newsLoad)))
        co_return;
    const int generation = ++m_generation;
    if (news) {
        m_newsLoad = silent ? NewsLoad::automatic : NewsLoad::manual;
        if (!silent)
            notifyListeners();
    } else if (!silent) {
        m_loading = true;
        m_error.reset();
        notifyListeners();
    }

    // Set once this load has an outcome: the saved feed must not come after it.
    const auto finished = std::make_shared<bool>(false);
    if (news && !m_hasNews && m_cache) {
        spawn([self = QPointer(this), cache = *m_cache, generation, finished]() -> Task<> {
            const auto saved = co_await cache.feed();
            if (!saved || !self || *finished || self->stale(generation))
                co_return;
            self->useSaved(*saved);
            self->notifyListeners();
        });
    }

    std::exception_ptr failure;
    try {
        Json page;
        if (moreNews) {
            // For earlier issues no first page is requested: the raw items already held and the
            // known next mark form the page from which the archive is read on.
            page = {{"items", m_received}, {"next", nullptr}};
            if (m_archive && m_archive->next)
                page["next"] = *m_archive->next;
        } else {
            page = co_await guarded(this, m_backend->readPublic(m_path));
        }
        if (stale(generation))
            co_return;
        // Kept in a member, so later refreshes also ask for the longer list. With 30 items held
        // and a default of 20 it becomes 50.
        if (moreNews)
            m_minimum = static_cast<int>(std::ssize(m_items)) + NewsArchive::defaultMinimum;
        std::vector<Json> received;
        std::optional<NewsArchive> archive;
        std::vector<Shop> shops;
        if (news) {
            const auto current = [self = QPointer(this), generation] {
                return self && !self->stale(generation);
            };
            archive =
                co_await guarded(this, NewsArchive::read(m_backend, page, current, m_minimum));
            if (stale(generation))
                co_return;
            received = archive->items;
        } else {
            shops = shopsOf(page);
        }
        // Parsed before any shown state changes, so an Error here leaves the old list intact for
        // the failure path.
        std::vector<NewsItem> items = newsItems(received);
        *finished = true;
        m_archive = std::move(archive);
        if (moreNews)
            m_visibleCount += window;
        m_received = std::move(received);
        m_items = std::move(items);
        m_shops = std::move(shops);
        ++m_itemsRevision;
        if (!news && m_shops.empty())
            m_query.clear();
        m_hasNews = news;
        m_error.reset();
        m_loading = false;
        m_offline = false;
        if (news) {
            m_updated = platform::now();
            if (m_cache)
                spawn(m_cache->saveFeed(m_received, *m_updated));
            // Comes after the offline mark is cleared, since loadStats does nothing offline.
            loadStats();
        }
        notifyListeners();
        endLoad(generation, silent);
        co_return;
    } catch (const Error&) {
        // A coroutine cannot wait inside a handler, so the failure is kept and dealt with below.
        failure = std::current_exception();
    }

    *finished = true;
    if (stale(generation))
        co_return;
    if (news && m_cache && unreachable(failure)) {
        const auto saved = co_await guarded(this, m_cache->feed());
        if (stale(generation))
            co_return;
        // Without a saved feed, news already in memory stays and is only marked offline.
        if (saved || m_hasNews) {
            if (saved)
                useSaved(*saved);
            m_offline = true;
            notifyListeners();
            endLoad(generation, silent);
            co_return;
        }
    }
    // Clearing the cache keeps withdrawn news from returning at the next unreachable failure.
    if (news && m_cache && withdrawn(failure))
        spawn(m_cache->clear());
    m_offline = false;
    // With this unset the next load tries the saved feed again while its request runs.
    m_hasNews = false;
    m_error = messageOf(failure);
    m_loading = false;
    m_received.clear();
    m_items.clear();
    m_shops.clear();
    // The bump makes the search texts and the readable list built from the old entries invalid.
    ++m_itemsRevision;
    if (!news)
        m_query.clear();
    notifyListeners();
    endLoad(generation, silent);
}

} // namespace veltram
