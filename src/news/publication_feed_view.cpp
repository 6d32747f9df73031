/*
 * Turns the state held by ServerContent into the widgets of the news or the shops page. Each
 * notification from the content runs a rebuild, which first selects and orders the entries and
 * then brings the parts of the page in line with that selection. The selection holds positions in
 * the content's own list, so it is good only until that list changes. Filters, gallery button,
 * cards and footer button are kept across rebuilds while their stored key or state still matches,
 * which spares the focus and the place in the list. User actions go the other way: they change the
 * content, and the page follows from its notification.
 */
#include "news/publication_feed_view.h"

#include "engine/runtime/task.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "news/material_screen.h"
#include "news/news_connections.h"
#include "news/news_consent.h"
#include "news/news_controls.h"
#include "news/news_gallery.h"
#include "news/publication_card.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

// Lowering the case first lets one replacement cover both letters: "Ёлка" becomes "ёлка" and then
// "елка". The stored texts and the query must both pass through here, or equal words could fail to
// match.
QString foldNewsSearch(const QString& text) {
    QString folded = text.toLower();
    folded.replace(QChar(0x0451), QChar(0x0435));
    return folded;
}

namespace {

/// How many news or shops the list holds.
std::size_t listSize(const ServerContent& content) {
    // The selection, the search texts and the visibility of the controls all count by this list,
    // so positions below this size are valid in it.
    return content.isNews() ? content.items().size() : content.shops().size();
}

} // namespace

// The returned reference points into the index and holds until a later call folds another list.
const std::vector<QString>& FeedSearchIndex::texts(const ServerContent& content) {
    // The revision catches edits that keep the size, such as new review figures for a shop.
    if (m_content == &content && m_revision == content.itemsRevision()
        && m_texts.size() == listSize(content))
        return m_texts;
    m_content = &content;
    m_revision = content.itemsRevision();
    m_texts.clear();
    m_texts.reserve(listSize(content));
    // A load fills either the news or the shops and leaves the other list empty, so one of these
    // two loops adds nothing and text n belongs to entry n.
    for (const NewsItem& item : content.items())
        m_texts.push_back(foldNewsSearch(item.title() + " " + item.summary()));
    for (const Shop& shop : content.shops())
        m_texts.push_back(foldNewsSearch(shop.title().value_or(QString()) + " " + shop.summary()));
    return m_texts;
}

// The same pointer comes back while the list and the offline state stay the same. showCards
// compares that pointer to tell whether its rows can stay, so a fresh vector on each call would
// rebuild the cards on each notification.
std::shared_ptr<std::vector<NewsItem>> FeedSearchIndex::readable(const ServerContent& content) {
    // The offline state is part of the key because a failed refresh can turn the content offline
    // while its items, and so their revision, stay as they were.
    const std::pair state{content.itemsRevision(), content.offline()};
    if (m_readable && m_readableContent == &content && m_readableState == state)
        return m_readable;
    m_readableContent = &content;
    m_readableState = state;
    // A new vector instead of clearing the old one: cards and selections made earlier share the
    // old one and must keep seeing the list they were built with.
    m_readable = std::make_shared<std::vector<NewsItem>>();
    if (content.isNews()) {
        for (const NewsItem& item : content.items()) {
            // Offline, a publication counts as readable only if its id is among the saved texts.
            if (!content.offline() || content.textIds().contains(item.id()))
                m_readable->push_back(item);
        }
    }
    return m_readable;
}

// Filter and search narrow the positions, while the readable list covers the whole feed whatever
// the filter. The order of ids is the overlap of the two: entries that are shown and can also be
// read.
FeedSelection selectFeed(const ServerContent& content, FeedSearchIndex& index) {
    FeedSelection selection;
    const auto& reader = content.reader();
    selection.filter = content.filter();
    // The popular filter needs a reader that is online. Otherwise the selection falls back to all
    // news, but the filter stored in the content stays popular and takes effect again once the
    // reader is back.
    if (selection.filter == NewsFilter::popular
        && (content.offline() || !reader || !reader->online()))
        selection.filter = NewsFilter::all;
    const auto& archive = content.archive();
    // Either a part of the archive failed to arrive or a further portion is known to exist.
    // Offline the answer is no, since nothing more can be fetched then.
    selection.issuesLeft =
        content.isNews() && !content.offline() && archive && (archive->partial || archive->next);

    const std::vector<NewsItem>& items = content.items();
    const QString query = foldNewsSearch(content.query());
    // The list is folded for the first search, not whenever it is shown.
    static const std::vector<QString> unsearched;
    const std::vector<QString>& texts = query.isEmpty() ? unsearched : index.texts(content);
    // Positions are collected instead of copies, so the same numbers index the items, the shops
    // and the folded texts.
    for (std::size_t n = 0; n < listSize(content); ++n) {
        if (content.isNews() && reader && !reader->matches(items[n].id(), selection.filter))
            continue;
        // The texts may be the empty placeholder, so they are indexed only after the check that
        // there is a query.
        if (!query.isEmpty() && !texts[n].contains(query))
            continue;
        selection.filtered.push_back(n);
    }
    if (selection.filter == NewsFilter::popular && reader && content.isNews()) {
        // A publication without a rank counts as INT_MAX and goes last, and equal ranks keep the
        // order of the feed. Ranks 3, none and 1 at positions 0, 1 and 2 give the order 2, 0, 1.
        std::stable_sort(selection.filtered.begin(), selection.filtered.end(),
                         [&](std::size_t a, std::size_t b) {
                             return reader->rank(items[a].id()).value_or(INT_MAX)
                                    < reader->rank(items[b].id()).value_or(INT_MAX);
                         });
    }
    selection.readable = index.readable(content);
    if (content.isNews()) {
        // This runs after the sorting, so the ids follow the order on screen.
        for (const std::size_t n : selection.filtered) {
            const QString id = items[n].id();
            if (!content.offline() || content.textIds().contains(id))
                selection.order << id;
        }
    }
    return selection;
}

PublicationFeedView::PublicationFeedView(ServerContent& content, AppBackend& backend,
                                         PublicNewsCache* cache, ShopsShowcase showcase)
    : Column({}, {.spacing = 12}), m_content(content), m_backend(backend), m_cache(cache),
      m_showcase(std::move(showcase)) {
    setObjectName("publicationFeed");
    const TextTheme& text = textTheme();
    m_savedLine = new Text({}, text.bodySmall);
    m_savedLine->setObjectName("newsSavedFeed");

    // Made before the field, because the field takes it as its suffix and the change handler
    // captures it to show it while there is text.
    auto* clear = new IconButton(Icons::close, "Очистить поиск", [this] { clearSearch(false); });
    clear->setObjectName("newsSearchClear");
    const QString label = content.isNews() ? "Поиск по публикациям" : "Поиск по магазинам";
    m_search = new TextField({.label = label,
                              .prefixIcon = Icons::search,
                              .suffix = clear,
                              .onChanged = [this, clear](const QString& value) {
                                  clear->setVisible(!value.isEmpty());
                                  m_content.setQuery(value);
                              }});
    m_search->setObjectName("newsSearch");
    m_search->setAccessibleName(label);
    // In a narrow window with large text the full label does not fit; assistive tools keep it.
    watchWindowWidth(m_search, [this, label](int width) {
        // Both conditions are needed. At a width of 400 with size 16 scaled to 24 the short label
        // is used; at a width of 420, or with 16 scaled to just 20, the full one stays.
        const bool cramped = width < 420 && textScaler().scale(16) > 20;
        m_search->setLabel(cramped ? QString("Поиск") : label);
    });
    // The field starts empty, so there is nothing to clear yet.
    clear->hide();
    auto* refresh = new IconButton(Icons::refresh, "Обновить", [this] { spawn(m_content.load()); });
    refresh->setObjectName("newsRefresh");
    m_refresh = refresh;
    m_gallery = new Column({});
    m_searchRow = new Row({expanded(m_search), m_gallery, refresh}, {.spacing = 8});
    m_notices = new Column({}, {.spacing = 8});
    m_progress = new Column({});
    // The body and the card list below it take turns: loading, failure, empty and showcase states
    // go into the body, and news cards show only while it is empty.
    m_body = new Column({}, {.spacing = 14});
    m_cards = new LazyList({}, {.spacing = 14, .estimatedHeight = 160});
    m_cards->setObjectName("newsCards");
    m_cards->setAccessibleName("Публикации");
    m_footer = new Column({});

    add(m_savedLine);
    add(m_searchRow);
    add(m_notices);
    add(m_progress);
    add(m_body);
    add(m_cards);
    add(m_footer);
    content.addListener(this, [this] { rebuild(); });
    // Draws the present state at once instead of waiting for the first change.
    rebuild();
}

void PublicationFeedView::setActive(bool active) {
    if (m_active == active)
        return;
    // The flag goes into the key of each card online, so this rebuild finds other keys and makes
    // the cards anew, with or without impression reports.
    m_active = active;
    rebuild();
}

// Empties the field, its clear button and the query together, since the field and the content each
// keep their own text. With resetCategory the filter returns to all as well.
void PublicationFeedView::clearSearch(bool resetCategory) {
    m_search->setText({});
    if (auto* clear = findChild<QWidget*>("newsSearchClear"))
        clear->hide();
    if (resetCategory)
        m_content.setFilter(NewsFilter::all);
    m_content.setQuery({});
}

void PublicationFeedView::rebuild() {
    // Selected once and handed to each part, so that filters, cards and footer describe the same
    // state.
    const FeedSelection selection = selectFeed(m_content, m_index);
    const bool manual = m_content.newsLoad() == ServerContent::NewsLoad::manual;

    // Offline without a known time there is no line, which is also what makes reading the time
    // below valid.
    const bool saved = m_content.offline() && m_content.updated();
    m_savedLine->setText(saved ? "Сохранённая лента · " + newsLocalDateTime(*m_content.updated())
                               : QString());
    m_savedLine->setVisible(saved);

    // Search and filters need something to work on, so they hide while the list is empty or a
    // loading state replaces it.
    const bool controls = listSize(m_content) > 0 && !m_content.loading();
    m_searchRow->setVisible(controls);
    m_refresh->setEnabled(!manual);
    if (!controls && !m_content.isNews() && !m_search->text().isEmpty()) {
        m_search->setText({});
        m_content.setQuery({});
        return;
    }

    updateGallery(selection);
    updateNotices(selection, manual);

    m_progress->clear();
    // With a failure on screen the failure card carries its own progress bar, so none is added
    // here. Silent refreshes show no bar because they are not marked manual.
    if (manual && !m_content.error()) {
        auto* bar = new LinearProgressIndicator();
        bar->setAccessibleName("Загружаем новости");
        m_progress->add(bar);
    }
    m_progress->setVisible(manual && !m_content.error());

    m_body->clear();
    // A null body for news means the cards are to be shown. For shops it means that no showcase
    // was given, and the body just hides.
    QWidget* body = buildBody(selection);
    if (body)
        m_body->add(body);
    m_body->setVisible(body != nullptr);
    const bool cards = !body && m_content.isNews();
    // When the cards are not due they still get an empty selection. That empties the lazy list,
    // forgets the entries shown and removes the footer button, so nothing of the old list returns
    // later.
    showCards(cards ? selection : FeedSelection());
    m_cards->setVisible(cards);
    m_footer->setVisible(cards);
}

// Rebuilds the filters and the note only when something they show has changed. The partial archive
// warning takes precedence over the note about loaded issues, so at most one of them appears.
void PublicationFeedView::updateNotices(const FeedSelection& selection, bool manual) {
    const bool controls = listSize(m_content) > 0 && !m_content.loading();
    const bool shown = controls && m_content.isNews();
    m_notices->setVisible(shown);
    if (!shown) {
        m_notices->clear();
        // Forgetting the key makes the next visible state build its notices anew, as the widgets
        // are gone.
        m_noticesKey.reset();
        return;
    }
    const auto& archive = m_content.archive();
    // Whatever the widgets below are built from has to be in this key; a value left out would go
    // stale on screen.
    NoticesKey key{.filter = selection.filter,
                   .reader = m_content.reader(),
                   .offline = m_content.offline(),
                   .online = m_content.reader() && m_content.reader()->online(),
                   .partial = !m_content.offline() && archive && archive->partial,
                   .retry = !manual};
    // The note matters only when a search or a filter is at work and more issues remain. With 40
    // items loaded and a query typed the key holds 40; without either it stays -1 and no note is
    // built.
    if (!key.partial && selection.issuesLeft
        && (!m_content.query().isEmpty() || selection.filter != NewsFilter::all))
        key.loadedNote = qsizetype(m_content.items().size());
    // The same filters and notes: those shown stay, and so does the focus in them.
    if (m_noticesKey == key)
        return;
    m_noticesKey = key;
    m_notices->clear();
    const TextTheme& text = textTheme();
    m_notices->add(new NewsFilters(selection.filter, m_content.reader(), m_content.offline(),
                                   [this](NewsFilter filter) { m_content.setFilter(filter); }));
    if (key.partial) {
        auto* note = new Text("Загружена только часть архива", text.bodySmall);
        auto* retry =
            new TextButton("Повторить загрузку архива", [this] { spawn(m_content.load()); });
        retry->setObjectName("newsArchiveRetry");
        // A change of this flag changes the key, so the row is built again when a manual load
        // begins or ends.
        retry->setEnabled(key.retry);
        m_notices->add(new Row({expanded(note), retry}, {.spacing = 8}));
    } else if (key.loadedNote >= 0) {
        auto* note = new Text("Поиск и фильтры применены к загруженным выпускам · "
                                  + QString::number(key.loadedNote),
                              text.bodySmall);
        note->setObjectName("newsLoadedNote");
        m_notices->add(note);
    }
}

void PublicationFeedView::updateGallery(const FeedSelection& selection) {
    const bool offered = m_content.isNews() && !m_content.offline() && selection.readable;
    const std::pair state{m_content.itemsRevision(), m_content.offline()};
    // The button is made again only for another list. Going offline merely hides it, and the same
    // button returns if the content comes back online with the same revision.
    if (offered && m_galleryState != state) {
        m_galleryState = state;
        m_gallery->clear();
        const QPointer<PublicationFeedView> self(this);
        QWidget* button =
            newsGalleryButton(m_backend, *selection.readable, [self](const QString& id) {
                // The view may be gone by the time the gallery calls back, so the pointer is
                // checked first.
                if (self)
                    self->openFromGallery(id);
            });
        // The factory returns a widget in either case; its object name tells whether it is a real
        // gallery button or just a filler.
        m_hasGallery = button->objectName() == "newsGalleryButton";
        m_gallery->add(button);
    }
    // Without humour publications the button stays hidden and the row keeps no room for it.
    m_gallery->setVisible(offered && m_hasGallery);
}

void PublicationFeedView::openFromGallery(const QString& id) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    MaterialScreen::Options options{.id = id, .newsCache = m_cache, .savedFeed = false};
    // Read at the moment of the tap, so the screen gets the present list and not the one the
    // button was made with.
    options.feedItems = *m_index.readable(m_content);
    // Only memes that have an id are collected, in the order of the feed.
    for (const NewsItem& item : options.feedItems)
        if (const std::optional<QString>& memeId = item.fields().id;
            memeId && NewsConnections::isMeme(item))
            options.visibleIds << *memeId;
    AppBackend* backend = &m_backend;
    // The builder holds the backend pointer and its own options, not this view, so the route does
    // not depend on the view staying alive.
    navigator->push(std::make_unique<PageRoute>(
        [backend, options = std::move(options)](QWidget*) -> QWidget* {
            return new MaterialScreen(*backend, options);
        },
        "material"));
}

// The order of the checks sets which state wins: loading hides a failure, and a failure hides an
// empty list. A null result leaves the place to the news cards.
QWidget* PublicationFeedView::buildBody(const FeedSelection& selection) {
    const TextTheme& text = textTheme();
    const bool news = m_content.isNews();
    if (m_content.loading()) {
        auto* label = new Text(news ? "Загружаем новости" : "Загружаем магазины", text.bodyLarge);
        setAccessibleRole(label, QAccessible::AlertMessage);
        // Marked as live so that assistive tools announce the loading without having to move to
        // it.
        label->markAsLive();
        auto* card =
            new SurfaceCard(new Column({label, new LinearProgressIndicator()}, {.spacing = 12}));
        card->setObjectName("newsLoading");
        return card;
    }
    if (m_content.error())
        return buildError();
    if (selection.filtered.empty())
        return buildEmpty(selection);
    if (!news)
        return buildShowcase(selection);
    return nullptr;
}

// Copies the shops that passed the search, in the order selected, and gives them to the showcase
// callback. Without a callback there is nothing to draw.
QWidget* PublicationFeedView::buildShowcase(const FeedSelection& selection) {
    if (!m_showcase)
        return nullptr;
    std::vector<Shop> shops;
    shops.reserve(selection.filtered.size());
    for (const std::size_t n : selection.filtered)
        shops.push_back(m_content.shops()[n]);
    return m_showcase(std::move(shops));
}

void PublicationFeedView::showCards(const FeedSelection& selection) {
    const auto& reader = m_content.reader();
    const int visible = m_content.visibleCount();
    // The visible count grows by whole steps and may pass the end. With 20 allowed and 7 selected,
    // 7 are shown.
    const int shown = std::min<int>(visible, static_cast<int>(selection.filtered.size()));
    const bool tracking = !m_content.offline() && m_active;
    const bool consent = NewsConsent::instance().enabled();

    // The keys describe the rows wanted now. Comparing them with the keys of the rows already
    // built decides between adding rows and setting a new model.
    std::vector<CardKey> keys;
    keys.reserve(static_cast<std::size_t>(shown));
    for (int n = 0; n < shown; ++n) {
        const NewsItem& item = m_content.items()[selection.filtered[static_cast<std::size_t>(n)]];
        const QString id = item.id();
        // A mark, a rank or a consent that changes alters the key, which is how the affected cards
        // come to be rebuilt. The reader is a bare pointer here because it serves only for
        // comparison.
        CardKey key{.item = item,
                    .first = n == 0,
                    .offline = m_content.offline(),
                    .unavailable = m_content.offline() && !m_content.textIds().contains(id),
                    .tracking = tracking,
                    .tracked = tracking && consent,
                    .reader = reader.get()};
        if (selection.filter == NewsFilter::popular && reader)
            key.rank = reader->rank(id);
        if (reader) {
            key.read = reader->isRead(id);
            key.favorite = reader->favorite(id);
        }
        keys.push_back(std::move(key));
    }

    // More of the same list ("Показать ещё"), or the same list again: the rows built stay as they
    // are and only the new entries follow them. Anything else is a new model, which keeps the
    // focus and the place in the view with the same publications.
    const bool more = selection.readable == m_shownReadable && selection.order == m_shownOrder
                      && m_shown.size() <= keys.size()
                      && std::equal(m_shown.begin(), m_shown.end(), keys.begin());
    // Taken before the move below replaces the old entries.
    const int before = static_cast<int>(m_shown.size());
    // The callbacks of the list read m_shown by index, so it has to hold the new entries before
    // the list is told of them.
    m_shown = std::move(keys);
    m_shownReadable = selection.readable;
    m_shownOrder = selection.order;
    if (more) {
        m_cards->append(shown - before);
    } else {
        m_cards->setModel(
            {.count = shown,
             .row = [this](int index) { return card(index); },
             .key =
                 [this](int index) {
                     // An entry without an id is keyed by its position, for instance "#2" for the
                     // third, so that several such entries do not share one key.
                     const QString id = m_shown[std::size_t(index)].item.id();
                     return id.isEmpty() ? "#" + QString::number(index) : id;
                 },
             .name = [this](int index) { return m_shown[std::size_t(index)].item.title(); }});
    }

    updateFooter(selection);
}

// Entries already loaded come first: the button asks for earlier issues only when the window shows
// everything selected. With an empty selection there is no button here at all.
void PublicationFeedView::updateFooter(const FeedSelection& selection) {
    const int visible = m_content.visibleCount();
    const int total = static_cast<int>(selection.filtered.size());
    const auto& archive = m_content.archive();
    FooterAction action = FooterAction::none;
    if (total > visible)
        action = FooterAction::showMore;
    else if (!m_content.offline() && archive && archive->next && !selection.filtered.empty())
        action = FooterAction::loadEarlier;
    // For a window of 10 over 35 entries the label ends with "10 из 35".
    const QString moreLabel = QStringLiteral("Показать ещё · %1 из %2").arg(visible).arg(total);
    // A press that only changes the count keeps the button. It is made again when its action
    // changes, or when the action needs a button and the guarded pointer is empty.
    if (action != m_footerAction || (action != FooterAction::none && !m_footerButton)) {
        m_footer->clear();
        m_footerButton = nullptr;
        m_footerAction = action;
        if (action == FooterAction::showMore) {
            m_footerButton = new OutlinedButton(moreLabel, [this] { m_content.showMore(); });
            m_footerButton->setObjectName("newsShowMore");
        } else if (action == FooterAction::loadEarlier) {
            m_footerButton = new OutlinedButton("Загрузить более ранние выпуски",
                                                [this] { spawn(m_content.load(true)); });
            m_footerButton->setObjectName("newsLoadEarlier");
        }
        if (m_footerButton)
            m_footer->add(m_footerButton.data());
    }
    // The button that stays follows the count and the loading.
    if (action == FooterAction::showMore && m_footerButton->label() != moreLabel)
        m_footerButton->setLabel(moreLabel);
    else if (action == FooterAction::loadEarlier)
        m_footerButton->setEnabled(m_content.newsLoad() != ServerContent::NewsLoad::manual);
}

// Runs when the list needs the row, possibly long after showCards, so it relies on m_shown and the
// stored list and order belonging together.
QWidget* PublicationFeedView::card(int index) {
    const CardKey& key = m_shown[static_cast<std::size_t>(index)];
    const QString id = key.item.id();
    std::function<void()> onVisible;
    if (key.tracking) {
        const QPointer<PublicationFeedView> self(this);
        // The id is captured by value because m_shown may be replaced before the card becomes
        // visible. Repeated reports for one id are dropped by the content.
        onVisible = [self, id] {
            if (self)
                self->m_content.impression(id);
        };
    }
    auto* made = new PublicationCard({
        .item = key.item,
        .reader = m_content.reader(),
        .rank = key.rank,
        .onVisible = std::move(onVisible),
        .first = key.first,
        .backend = &m_backend,
        .cache = m_cache,
        .offline = key.offline,
        .unavailable = key.unavailable,
        .readable = m_shownReadable,
        .order = m_shownOrder,
    });
    return made->tracked();
}

// Tells apart a list whose entries were all filtered out, where the button resets search and
// filter, from a list with no entries, where it loads again.
QWidget* PublicationFeedView::buildEmpty(const FeedSelection& selection) {
    const TextTheme& text = textTheme();
    const ColorScheme& colors = colorScheme();
    const bool news = m_content.isNews();
    QWidget* icon = nullptr;
    QString message;
    Button* button = nullptr;
    if (listSize(m_content) > 0) {
        icon = new Icon(Icons::search, 40, colors.onSurfaceVariant);
        // While issues remain unloaded the message speaks only of the loaded ones, since a match
        // may still exist in the rest.
        if (selection.issuesLeft)
            message = "Среди загруженных выпусков совпадений нет";
        else if (!m_content.query().isEmpty())
            message = "Ничего не найдено";
        else {
            // The filter in effect is used, not the one chosen, so a popular filter that fell back
            // to all does not give the message about popular news.
            switch (selection.filter) {
            case NewsFilter::all:
                message = "Ничего не найдено";
                break;
            case NewsFilter::unread:
                message = "Ты прочитал все новости";
                break;
            case NewsFilter::favorites:
                message = "Нажми на закладку в карточке, чтобы добавить новость в избранное";
                break;
            case NewsFilter::popular:
                message = "Пока нет популярных новостей за неделю";
                break;
            }
        }
        // The label names the filter if one is set, but the press resets both the filter and the
        // search.
        button = new OutlinedButton(Icons::close,
                                    selection.filter != NewsFilter::all ? "Сбросить фильтры"
                                                                        : "Очистить поиск",
                                    [this] { clearSearch(true); });
        button->setObjectName("newsEmptyReset");
    } else {
        icon = new IllustratedIcon(news ? Glyph::news : Glyph::shop, 40);
        message = news ? "Пока нет опубликованных новостей" : "Здесь пока нет магазинов";
        button =
            new OutlinedButton(Icons::refresh, "Обновить", [this] { spawn(m_content.load()); });
        button->setObjectName("newsEmptyRefresh");
        button->setEnabled(m_content.newsLoad() != ServerContent::NewsLoad::manual);
    }
    auto* label = new Text(message, text.bodyLarge, {.alignment = Qt::AlignHCenter});
    label->setObjectName("newsEmptyMessage");
    auto* card = new SurfaceCard(new Column({centered(icon), label, centered(button)},
                                            {.spacing = 12, .align = Align::stretch}));
    card->setObjectName("newsEmpty");
    return card;
}

// Needs a content that has an error, as it reads the text without checking; buildBody calls it
// only then.
QWidget* PublicationFeedView::buildError() {
    const TextTheme& text = textTheme();
    const bool news = m_content.isNews();
    auto* title = new Text(news ? "Не удалось загрузить новости" : "Не удалось загрузить магазины",
                           text.titleMedium);
    auto* detail = new Text(*m_content.error(), text.bodyMedium);
    detail->setObjectName("newsErrorText");
    auto* column = new Column({new Icon(Icons::info, 32, colorScheme().error), title, detail},
                              {.spacing = 10, .align = Align::start});
    // Shops do not use this mark, so the busy branch and its wording serve the news alone. A news
    // load keeps the old error until it ends, which is why this card can be on screen during a
    // retry.
    if (m_content.newsLoad() == ServerContent::NewsLoad::manual) {
        auto* busy = new OutlinedButton("Загружаем новости…");
        busy->setEnabled(false);
        setAccessibleRole(busy, QAccessible::AlertMessage);
        column->add(busy);
        column->add(new LinearProgressIndicator());
    } else {
        auto* retry = new OutlinedButton("Повторить", [this] { spawn(m_content.load()); });
        retry->setObjectName("newsRetry");
        column->add(retry);
    }
    auto* card = new SurfaceCard(column);
    card->setObjectName("newsError");
    return card;
}

} // namespace veltram
