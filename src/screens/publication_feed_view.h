#pragma once

#include "engine/ui/flex.h"
#include "news/server_content.h"

namespace veltram {

namespace engine {
class Row;
class Text;
class TextField;
} // namespace engine

/// What the news list shows of its state: the filter in effect, the publications that pass it and
/// the search, and which of them can be read.
struct FeedSelection {
    NewsFilter filter = NewsFilter::all;
    /// Not every issue of the service is loaded.
    bool issuesLeft = false;
    std::vector<const Json*> filtered;
    std::shared_ptr<std::vector<Json>> readable;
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

private:
    const ServerContent* m_content = nullptr;
    std::optional<int> m_revision;
    std::vector<QString> m_texts;
};

FeedSelection selectFeed(const ServerContent& content, FeedSearchIndex& index);

/// The news list of the news page: the saved-feed line, the search, the filters and the notices,
/// the growing window of cards, and the loading, empty and failure states.
class PublicationFeedView : public engine::Column {
    Q_OBJECT

public:
    PublicationFeedView(ServerContent& content, AppBackend& backend, PublicNewsCache* cache);

    /// The list reports impressions only while its section is the current one.
    void setActive(bool active);

private:
    void rebuild();
    QWidget* buildBody(const FeedSelection& selection);
    QWidget* buildEmpty(const FeedSelection& selection);
    QWidget* buildError();
    void clearSearch(bool resetCategory);
    /// The gallery button of the search row, for the humour items that can be read.
    void placeGallery(const FeedSelection& selection);

    ServerContent& m_content;
    AppBackend& m_backend;
    PublicNewsCache* m_cache;
    FeedSearchIndex m_index;
    bool m_active = true;

    engine::Text* m_savedLine;
    QWidget* m_searchRow;
    engine::Row* m_gallery;
    std::optional<int> m_galleryRevision;
    engine::TextField* m_search;
    QWidget* m_refresh;
    engine::Column* m_notices;
    engine::Column* m_body;
};

} // namespace veltram
