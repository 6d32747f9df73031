#pragma once

#include "engine/ui/flex.h"
#include "news/server_content.h"

#include <QPointer>

namespace veltram {

namespace engine {
class Button;
class LazyList;
class Text;
class TextField;
} // namespace engine

class PublicationCard;

/// What the news list shows of its state: the filter in effect, the publications that pass it and
/// the search, and which of them can be read.
struct FeedSelection {
    NewsFilter filter = NewsFilter::all;
    /// Not every issue of the service is loaded.
    bool issuesLeft = false;
    /// Positions in the list of news or shops, in the order shown.
    std::vector<std::size_t> filtered;
    std::shared_ptr<std::vector<NewsItem>> readable;
    QStringList order;
};

/// Lower case with "ё" read as "е": what searches compare.
QString foldNewsSearch(const QString& text);

/// Keeps the folded title and summary of each publication, so that a search per keystroke only
/// compares.
class FeedSearchIndex {
public:
    /// Folds again only when the list is not the one folded last.
    const std::vector<QString>& texts(const ServerContent& content);
    /// The publications the reading screen may use, gathered again only for another list.
    std::shared_ptr<std::vector<NewsItem>> readable(const ServerContent& content);

private:
    const ServerContent* m_content = nullptr;
    std::optional<int> m_revision;
    std::vector<QString> m_texts;
    const ServerContent* m_readableContent = nullptr;
    std::optional<std::pair<int, bool>> m_readableState;
    std::shared_ptr<std::vector<NewsItem>> m_readable;
};

FeedSelection selectFeed(const ServerContent& content, FeedSearchIndex& index);

/// The list of the news or the shops page: the saved-feed line, the search, the filters and the
/// notices, the growing window of news cards (a lazy list: only the cards near the view are built)
/// or the shops' showcase, and the loading, empty and failure states.
class PublicationFeedView : public engine::Column {
    Q_OBJECT

public:
    /// `showcase` draws the shops that pass the search; the shops page gives it.
    PublicationFeedView(ServerContent& content, AppBackend& backend, PublicNewsCache* cache,
                        ShopsShowcase showcase = {});

    /// The list reports impressions only while its section is the current one.
    void setActive(bool active);

private:
    /// What a card is built for: while the entries keep theirs, the rows built stay as they are.
    struct CardKey {
        NewsItem item;
        std::optional<int> rank;
        bool first = false;
        bool offline = false;
        bool unavailable = false;
        /// Impressions are reported while the section is the current one.
        bool tracking = false;
        bool tracked = false;
        const NewsReader* reader = nullptr;
        /// The mark buttons show these as they were built.
        bool read = false;
        bool favorite = false;

        bool operator==(const CardKey&) const = default;
    };

    /// What the filters and the notices above the cards are built for: while it stays the same
    /// they stay as they are, with the focus in them.
    struct NoticesKey {
        NewsFilter filter = NewsFilter::all;
        std::shared_ptr<NewsReader> reader;
        bool offline = false;
        bool online = false;
        bool partial = false;
        bool retry = false;
        /// How many loaded issues the search and filters note says they apply to, or -1.
        qsizetype loadedNote = -1;

        bool operator==(const NoticesKey&) const = default;
    };

    /// What the button under the cards does.
    enum class FooterAction { none, showMore, loadEarlier };

    void rebuild();
    void updateNotices(const FeedSelection& selection, bool manual);
    void updateFooter(const FeedSelection& selection);
    QWidget* buildBody(const FeedSelection& selection);
    void showCards(const FeedSelection& selection);
    /// The row of the shown entry `index`: its card, or the wrapper that reports its impression.
    QWidget* card(int index);
    QWidget* buildShowcase(const FeedSelection& selection);
    QWidget* buildEmpty(const FeedSelection& selection);
    QWidget* buildError();
    void clearSearch(bool resetCategory);
    void updateGallery(const FeedSelection& selection);
    void openFromGallery(const QString& id);

    ServerContent& m_content;
    AppBackend& m_backend;
    PublicNewsCache* m_cache;
    ShopsShowcase m_showcase;
    FeedSearchIndex m_index;
    bool m_active = true;

    engine::Text* m_savedLine;
    QWidget* m_searchRow;
    engine::TextField* m_search;
    QWidget* m_refresh;
    engine::Column* m_gallery;
    /// The list the gallery button was made for.
    std::optional<std::pair<int, bool>> m_galleryState;
    bool m_hasGallery = false;
    engine::Column* m_notices;
    /// What the notices were built for, while they show.
    std::optional<NoticesKey> m_noticesKey;
    engine::Column* m_progress;
    engine::Column* m_body;
    engine::LazyList* m_cards;
    engine::Column* m_footer;
    /// The button under the cards, which stays while it does the same, its label following the
    /// count: "Показать ещё" pressed keeps the focus on it.
    FooterAction m_footerAction = FooterAction::none;
    QPointer<engine::Button> m_footerButton;
    /// The entries of the list now, in order, and the list they are shown for; the list builds
    /// the cards of those near its view.
    std::vector<CardKey> m_shown;
    std::shared_ptr<std::vector<NewsItem>> m_shownReadable;
    QStringList m_shownOrder;
};

} // namespace veltram
