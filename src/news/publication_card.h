#pragma once

#include "backend/app_backend.h"
#include "data/json.h"
#include "engine/ui/tappable.h"
#include "news/news_reader.h"
#include "news/news_records.h"
#include "news/public_news_cache.h"

#include <functional>

namespace veltram {

/// The local short date, " · " and the 24-hour time: "01.02.2025 · 12:05".
QString newsLocalDateTime(Instant time);
/// The trimmed category and, when there is a publication time, its local date and time.
QString publicationMetadata(const QString& category, const std::optional<Instant>& published);
/// Titles of lead cards stay in the ordinary style on screens this narrow.
bool compactNewsTitle(int screenWidth);
/// The reading minutes a card shows: the given ones, else those of the body, else none.
std::optional<int> publicationReadingMinutes(const NewsItem& item);

/// One publication of the news list: its header, title, summary, optional cover and marks. A tap
/// opens it for reading.
class PublicationCard : public engine::Tappable {
    Q_OBJECT

public:
    struct Options {
        NewsItem item;
        std::shared_ptr<NewsReader> reader;
        std::optional<int> rank;
        std::function<void()> onVisible;
        bool first = false;
        AppBackend* backend = nullptr;
        PublicNewsCache* cache = nullptr;
        bool offline = false;
        bool unavailable = false;
        std::shared_ptr<const std::vector<NewsItem>> readable;
        QStringList order;
    };

    explicit PublicationCard(Options options);

    const QString& id() const { return m_id; }
    const Options& options() const { return m_options; }
    /// What the reading screen gets besides the card's own item: the list may change it without
    /// building the card again.
    void setList(std::shared_ptr<const std::vector<NewsItem>> readable, QStringList order);
    /// The widget for the list: the card, wrapped to report its impression when it may.
    QWidget* tracked();

private:
    void open();

    Options m_options;
    QString m_id;
};

} // namespace veltram
