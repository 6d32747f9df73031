#pragma once

#include "data/start_timer.h"
#include "news/news_archive.h"
#include "news/news_reader.h"
#include "news/news_records.h"
#include "news/public_news_cache.h"
#include "shops/shop_records.h"

class QWidget;

namespace veltram {

/// What the shops page draws for the shops that pass the search, in list order.
using ShopsShowcase = std::function<QWidget*(std::vector<Shop> shops)>;

/// The state and the loading of a list that the service gives: the news feed ("news") or the
/// shops ("shops"). The news list shows the saved feed while the service is out of reach, pages
/// back through older issues and reloads itself silently every minute while it is in view. Its
/// view shows what it holds and tells it when it is in view; every change notifies.
class ServerContent : public engine::ChangeNotifier {
public:
    static constexpr auto newsPath = "news";
    static constexpr auto shopsPath = "shops";
    static constexpr int window = 30;
    static constexpr std::chrono::seconds refreshInterval{60};

    /// A news load under way: one the user asked for and sees, or a silent one.
    enum class NewsLoad { manual, automatic };

    /// `cache` only for news. A shops list starts loading at once; the news list waits until
    /// it is first in view. `startTimer` defaults to timers of the event loop.
    ServerContent(AppBackend& backend, QString path, std::optional<PublicNewsCache> cache,
                  StartTimer startTimer = {});
    ~ServerContent() override;

    bool isNews() const { return m_path == newsPath; }

    /// The section is the current one.
    void setActive(bool active);
    /// No page is pushed over the list.
    void setRouteCurrent(bool current);
    /// The application is in the foreground; none while it has not said.
    void setForeground(std::optional<bool> foreground);
    bool refreshing() const { return static_cast<bool>(m_cancelTimer); }

    /// One load: the refresh controls use the defaults, "Загрузить более ранние выпуски" asks for
    /// `moreNews`, the timer is `silent`. Ends when the load has.
    Task<> load(bool moreNews = false, bool silent = false);

    /// The news on screen; none for shops.
    const std::vector<NewsItem>& items() const { return m_items; }
    /// The shops on screen; none for news.
    const std::vector<Shop>& shops() const { return m_shops; }
    /// Changes whenever `items` or `shops` is replaced.
    int itemsRevision() const { return m_itemsRevision; }
    const std::optional<NewsArchive>& archive() const { return m_archive; }
    int visibleCount() const { return m_visibleCount; }
    /// How many news a load pages back to at least.
    int minimum() const { return m_minimum; }
    std::optional<NewsLoad> newsLoad() const { return m_newsLoad; }
    /// A news list, received or saved, is on screen.
    bool hasNews() const { return m_hasNews; }
    /// The list shows the saved feed instead of a fresh answer.
    bool offline() const { return m_offline; }
    /// The first load, or a load of the shops, is under way.
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    /// Publications whose whole text is saved on the device.
    const QSet<QString>& textIds() const { return m_textIds; }
    const std::optional<Instant>& updated() const { return m_updated; }

    NewsFilter filter() const { return m_filter; }
    void setFilter(NewsFilter filter);
    const QString& query() const { return m_query; }
    /// Keeps it trimmed. A new filter or search shows the first window of the list again.
    void setQuery(const QString& query);
    /// Shows one window more of the list.
    void showMore();

    /// Shops: the reviews summary a reviews page reported goes into the shop's record.
    void setShopReviews(const QString& id, const ShopReviewSummary& summary);

    /// News only.
    const std::shared_ptr<NewsReader>& reader() const { return m_reader; }
    /// The last load of the statistics that this list started.
    const std::optional<Task<>>& statsLoad() const { return m_statsLoad; }
    /// Reports a card shown for the first time in this list.
    void impression(const QString& id);

    /// The publication or the feed is gone for good: its saved copy goes too.
    static bool withdrawn(const std::exception_ptr& failure);
    /// The service could not be reached: its saved copy stands in.
    static bool unreachable(const std::exception_ptr& failure);

private:
    void attachReader();
    void updateNewsTimer();
    void armTimer();
    void useSaved(const PublicNewsCache::Feed& saved);
    void loadStats();
    bool stale(int generation) const { return m_generation != generation; }
    void endLoad(int generation, bool silent);

    AppBackend* m_backend;
    QString m_path;
    std::optional<PublicNewsCache> m_cache;
    StartTimer m_startTimer;

    /// The news as the service or the saved copy gave them: what the archive pages on from and
    /// what the cache saves.
    std::vector<Json> m_received;
    std::vector<NewsItem> m_items;
    std::vector<Shop> m_shops;
    int m_itemsRevision = 0;
    std::optional<NewsArchive> m_archive;
    int m_visibleCount = window;
    int m_minimum = NewsArchive::defaultMinimum;
    int m_generation = 0;
    std::optional<NewsLoad> m_newsLoad;
    bool m_hasNews = false;
    bool m_offline = false;
    bool m_loading = true;
    std::optional<QString> m_error;
    QSet<QString> m_textIds;
    std::optional<Instant> m_updated;
    NewsFilter m_filter = NewsFilter::all;
    QString m_query;
    QSet<QString> m_impressions;
    std::shared_ptr<NewsReader> m_reader;
    std::optional<Task<>> m_statsLoad;

    bool m_active = false;
    bool m_routeCurrent = false;
    std::optional<bool> m_foreground;
    std::function<void()> m_cancelTimer;
};

} // namespace veltram
