/*
 * Draws the library catalog from a LibraryCatalogState and turns taps and typing into calls on it.
 * The state's notices and crossings of a width limit meet in scheduleRebuild(), which queues one
 * rebuild(); that keeps the heading and the search field and builds chips, lists and plan anew.
 * The switched plan tiles and the layout flags live here, not in the state, so their changes have
 * to schedule a rebuild themselves. A tapped material goes through open(), which hands it to the
 * page's callback and then makes the reading shelf read its places again.
 */
#include "library/library_catalog_view.h"

#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "library/library_reading_shelf.h"
#include "widgets/breaking_row.h"
#include "widgets/content_cover.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/scrolling_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace veltram {
namespace {

using namespace engine;

// Widths for a text factor of 1. The compact and two-column limits are multiplied by the current
// factor, so at 1.5 they become 352.5 and 1095; the first is held against the window's width, the
// second against this widget's own.
constexpr int compactBelow = 235;
constexpr int searchBesideChipsFrom = 800;
constexpr int twoColumnsFrom = 730;
constexpr int gapBetween = 16;
constexpr int resultCoverHeight = 320;
// Covers are drawn for one or two results; from three on the cards go without.
constexpr qsizetype coversUpTo = 2;

/// A magnifying glass before the search field's text.
class SearchMark : public QWidget {
public:
    SearchMark() { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colorScheme().onSurfaceVariant, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(QRectF(4, 4, 11, 11));
        // The circle's centre is 9.5, 9.5 and its radius 5.5. The handle starts about 5.66 from
        // the centre, so the two-wide pen makes it touch the rim.
        painter.drawLine(QPointF(13.5, 13.5), QPointF(19.5, 19.5));
    }
};

TextStyle variant(TextStyle style) {
    return style.withColor(colorScheme().onSurfaceVariant);
}

Surface bordered(qreal radius = 12) {
    return {.color = colorScheme().surface,
            .radius = radius,
            .border = {.color = colorScheme().outlineVariant}};
}

} // namespace

LibraryCatalog::LibraryCatalog(Options options)
    : Column({}, {.spacing = 16}), m_open(std::move(options.open)),
      m_glossary(std::move(options.glossary)),
      m_state(new LibraryCatalogState(options.backend, options.selection, options.active)) {
    setObjectName("libraryCatalog");
    m_state->setParent(this);
    m_state->onPendingReady = [this] {
        // A frame passes before the reopening. If another load starts in the meantime, the number
        // differs and the material is left waiting for that load.
        const int generation = m_state->loadGeneration();
        afterNextFrame(this, [this, generation] {
            if (generation == m_state->loadGeneration())
                resumeSelection();
        });
    };

    // A failed refresh leaves the catalog on screen, so only a message can say it failed.
    m_state->onRefreshFailed = [this](const QString& message) {
        showSnackBar(this, "Не удалось обновить библиотеку. " + message);
    };

    auto* title = new Text("Оглавление справочника", textTheme().titleLarge);
    title->setObjectName("libraryCatalogHeading");
    title->markAsHeading();
    auto* refresh = new IconButton(Icons::refresh, "Обновить библиотеку",
                                   [this] { spawn(m_state->refresh()); });
    refresh->setObjectName("libraryRefresh");
    m_heading = new Row({expanded(title), refresh}, {.spacing = 8});
    m_heading->setObjectName("libraryCatalogHeadingRow");

    auto* clearButton = new IconButton(Icons::close, "Очистить поиск", [this] {
        m_search->setText({});
        m_state->filter({});
    });
    clearButton->setObjectName("libraryClearSearch");
    m_search = new TextField({.label = "Поиск по библиотеке",
                              .text = m_state->fieldText(),
                              .prefixIcon = new SearchMark,
                              .suffix = clearButton,
                              .onChanged = [this](const QString& text) { m_state->filter(text); },
                              .onSubmitted = [this] { searchArticles(); }});
    m_search->setObjectName("librarySearch");
    m_search->setAccessibleName("Поиск по библиотеке");
    m_search->editor()->setAccessibleName("Поиск по библиотеке");

    m_chips = new Wrap({}, {.spacing = 8});
    auto* controls = new BreakingRow(
        {{m_search, 1}, {m_chips, 0}},
        {.breakAt = searchBesideChipsFrom, .spacing = gapBetween, .stackedSpacing = 12});
    // The order of the add() calls below is the order on screen: search controls and load notices,
    // the shelf, then the lists. The shelf has a slot of its own so that it can outlive a rebuild
    // of its neighbours.
    m_upper = new Column({}, {.spacing = 12});
    m_shelfSlot = new Column;
    m_lower = new Column({}, {.spacing = 16});
    add(m_heading);
    add(controls);
    add(m_upper);
    add(m_shelfSlot);
    add(m_lower);

    watchWindowWidth(this, [this](int width) {
        const bool compact = width < compactBelow * textScaler().factor();
        if (compact != m_compact) {
            m_compact = compact;
            scheduleRebuild();
        }
    });
    m_state->addListener(this, [this] { scheduleRebuild(); });
    // The first build runs directly rather than queued, so the catalog has its content when the
    // constructor ends.
    rebuild();
}

void LibraryCatalog::setActive(bool active) {
    m_state->setActive(active);
}

void LibraryCatalog::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    const bool twoColumns = width() >= twoColumnsFrom * textScaler().factor();
    if (twoColumns != m_twoColumns) {
        m_twoColumns = twoColumns;
        scheduleRebuild();
    }
}

// Several changes in one go lead to one rebuild. It waits for the event loop because a rebuild
// clears away chips and cards, among them perhaps the one whose tap handler is still running.
void LibraryCatalog::scheduleRebuild() {
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // With this widget as the context object, Qt discards the queued call if the widget is gone by
    // then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered first, so a change raised during the rebuild queues another one instead of
            // being lost.
            m_rebuildQueued = false;
            rebuild();
        },
        Qt::QueuedConnection);
}

void LibraryCatalog::resumeSelection() {
    const Route* route = Route::of(this);
    bool unavailable = false;
    if (route && !route->isCurrent()) {
        // Another page covers this one: the material is still taken, so it does not open later,
        // but no message or page appears.
        m_state->takePendingMaterial(unavailable);
        return;
    }
    // Only an id missing from the catalog sets the flag and earns a message; an inactive screen or
    // a signed-out user ends silently.
    const std::optional<CatalogMaterial> material = m_state->takePendingMaterial(unavailable);
    if (unavailable)
        showSnackBar(this, "Материал сейчас недоступен");
    if (!material)
        return;
    scrollIntoView(m_heading, 0);
    spawn(open(*material, std::nullopt));
}

// The material comes by value because the coroutine outlives the call: a rebuild may drop the card
// and its list while the opened page is awaited.
Task<> LibraryCatalog::open(CatalogMaterial material, std::optional<ReadingMark> mark) {
    if (!m_open)
        co_return;
    // The query goes along only when the service found it inside this text; otherwise the page
    // gets an empty one, even if the title matched.
    LibraryMaterialRequest request{.material = material,
                                   .materials = m_state->materials(),
                                   .mark = std::move(mark),
                                   .query = m_state->matchedInText(material.id) ? m_state->query()
                                                                                : QString()};
    auto opening = m_open(this, std::move(request));
    co_await guarded(this, std::move(opening));
    // Reached once the opened page's task is done; the new revision makes updateShelf() replace
    // the shelf, so that places are read afresh.
    m_state->raiseShelfRevision();
}

void LibraryCatalog::searchArticles() {
    // Focus is taken away only if it sits inside the search field, so a search started from
    // elsewhere does not disturb another widget.
    if (QWidget* focused = QApplication::focusWidget(); focused && m_search->isAncestorOf(focused))
        focused->clearFocus();
    spawn(m_state->searchArticles());
}

void LibraryCatalog::searchTerm(const QString& term) {
    m_search->setText(term);
    m_state->setAllTopics(false);
    // The query has to be in place before searchArticles() reads it; filter() also drops the
    // previous text matches.
    m_state->filter(term);
    scrollIntoView(m_heading, 0);
    searchArticles();
}

void LibraryCatalog::rebuild() {
    // The raw field text is compared, not the trimmed query; otherwise a space just typed after a
    // word would be erased. Equal text is left alone, so the field is not rewritten under the
    // user's hands.
    if (m_search->text() != m_state->fieldText())
        m_search->setText(m_state->fieldText());
    if (auto* clearButton = m_search->findChild<QWidget*>("libraryClearSearch"))
        clearButton->setVisible(m_state->searching());
    if (auto* title = m_heading->findChild<Text*>("libraryCatalogHeading"))
        title->setText(m_compact ? "Оглавление" : "Оглавление справочника");
    if (auto* refresh = m_heading->findChild<QWidget*>("libraryRefresh"))
        refresh->setEnabled(!m_state->loading() && !m_state->refreshing());

    // The field stays while everything around it is built anew.
    buildChips();
    m_upper->clear();
    if (m_state->searching() && m_state->ready() && m_state->signedIn())
        m_upper->add(buildSearchControls());
    if (m_state->loading()) {
        auto* progress = new LinearProgressIndicator;
        progress->setObjectName("libraryLoading");
        m_upper->add(
            new Column({new Text("Загружаем материалы", variant(textTheme().bodyMedium)), progress},
                       {.spacing = 8}));
    }
    if (m_state->refreshing()) {
        auto* progress = new LinearProgressIndicator;
        progress->setObjectName("libraryRefreshing");
        m_upper->add(progress);
    }
    // The failed load also makes allTopics() true, so this card appears above the plan.
    if (const auto& error = m_state->loadError()) {
        auto* retry = new FilledButton("Повторить", [this] { spawn(m_state->load()); });
        retry->setObjectName("libraryRetry");
        auto* card = new SurfaceCard(
            new Column({new Text("Не удалось загрузить материалы", textTheme().titleMedium),
                        new Text(*error, variant(textTheme().bodyMedium)), retry},
                       {.spacing = 10, .align = Align::start}));
        card->setObjectName("libraryLoadError");
        m_upper->add(card);
    }
    updateShelf();

    m_lower->clear();
    // Results and plan can appear together: a search in the all-topics view lists the materials
    // here and the uncovered topics further down. After a failed load ready() is false and the
    // plan stands alone.
    if (m_state->ready() && m_state->searching()) {
        if (QWidget* results = buildResults())
            m_lower->add(results);
    }
    if (m_state->ready() && !m_state->searching() && !m_state->allTopics())
        if (QWidget* published = buildPublished())
            m_lower->add(published);
    if (m_state->showsEmpty())
        m_lower->add(buildEmpty());
    if (m_state->allTopics())
        if (QWidget* plan = buildPlan())
            m_lower->add(plan);
    // An empty part takes no room, and no spacing either.
    for (QWidget* part : {static_cast<QWidget*>(m_upper), static_cast<QWidget*>(m_shelfSlot),
                          static_cast<QWidget*>(m_lower)})
        part->setVisible(std::ranges::any_of(part->children(), [](const QObject* child) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            // isHidden() asks about the child itself. isVisible() is also false under a hidden
            // parent, so with it a part once hidden would stay hidden even after it was filled.
            return widget && !widget->isHidden();
        }));
}

void LibraryCatalog::buildChips() {
    m_chips->clear();
    auto* published = new Chip({.label = "Опубликовано",
                                .onTap = [this] { m_state->setAllTopics(false); },
                                .selected = !m_state->allTopics()});
    published->setObjectName("libraryPublished");
    // After a failed load allTopics() stays true whatever is chosen, so this chip could not take
    // effect.
    published->setEnabled(!m_state->loadError());
    auto* all = new Chip({.label = "Все темы",
                          .onTap = [this] { m_state->setAllTopics(true); },
                          .selected = m_state->allTopics()});
    all->setObjectName("libraryAllTopics");
    m_chips->add(published);
    m_chips->add(all);
    if (m_glossary) {
        auto* glossary = new Chip({.label = "Словарь",
                                   .onTap = [this] { m_glossary(this); },
                                   .showCheckmark = false,
                                   .icon = new IllustratedIcon(Glyph::book, 16)});
        glossary->setObjectName("libraryGlossary");
        m_chips->add(glossary);
    }
}

QWidget* LibraryCatalog::buildSearchControls() {
    auto* controls = new Column({}, {.spacing = 8, .align = Align::start});
    // An answer without matches still counts as an answer, so the sentence replaces the button.
    // After a failure there is no list, and the button stays beside the note for another try.
    if (!m_state->textMatches()) {
        auto* inside = new OutlinedButton(m_state->searchRunning() ? "Ищем в статьях…"
                                                                   : "Искать в тексте статей",
                                          [this] { searchArticles(); });
        inside->setObjectName("librarySearchInside");
        inside->setEnabled(!m_state->searchRunning());
        controls->add(inside);
    } else {
        controls->add(new Text("Проверили названия, описания и тексты статей",
                               variant(textTheme().bodySmall)));
    }
    if (m_state->searchRunning())
        controls->add(new LinearProgressIndicator);
    if (const auto& note = m_state->searchNote()) {
        auto* text = new Text(*note, variant(textTheme().bodySmall));
        text->setObjectName("librarySearchNote");
        controls->add(text);
    }
    return controls;
}

// The shelf depends on the account and the revision, which together form its key. Coming back from
// an opened material raises the revision, say from 0 to 1, and the shelf is built again; with an
// equal key it stays and is just given the current materials.
void LibraryCatalog::updateShelf() {
    const auto& accountId = m_state->backend().accountId();
    const bool shown = !m_state->searching() && !m_state->allTopics() && accountId.has_value();
    if (!shown) {
        m_shelfSlot->clear();
        // Forgetting the key makes the next showing build a new shelf in the emptied slot.
        m_shelfKey.reset();
        return;
    }
    const std::pair key{*accountId, m_state->shelfRevision()};
    if (m_shelfKey == key) {
        if (auto* shelf = m_shelfSlot->findChild<LibraryReadingShelf*>())
            shelf->setMaterials(m_state->materials());
        return;
    }
    m_shelfKey = key;
    m_shelfSlot->clear();
    m_shelfSlot->add(new LibraryReadingShelf(
        ReadingPlaceStore(*accountId), m_state->materials(),
        [this](const CatalogMaterial& material, const std::optional<ReadingMark>& mark) {
            spawn(open(material, mark));
        }));
}

QWidget* LibraryCatalog::buildResults() {
    const QList<CatalogMaterial> results = m_state->results();
    if (results.isEmpty())
        return nullptr;
    auto* list = new Column({}, {.spacing = 12});
    auto* heading = new Text("Найдено в материалах: " + QString::number(results.size()),
                             textTheme().titleMedium);
    heading->setObjectName("libraryResultsHeading");
    heading->markAsHeading();
    list->add(heading);
    const bool covers = results.size() <= coversUpTo;
    for (const CatalogMaterial& material : results)
        list->add(resultCard(material, covers));
    return list;
}

QWidget* LibraryCatalog::resultCard(const CatalogMaterial& material, bool withCover) {
    auto* content = new Column({}, {.spacing = 6, .padding = {16, 14, 16, 14}});
    if (m_state->matchedInText(material.id))
        content->add(new Text("Совпадение в тексте",
                              textTheme().labelLarge.withColor(colorScheme().primary)));
    if (withCover && !material.image.isEmpty())
        content->add(new ArticleCoverFrame(
            resultCoverHeight, new ContentCover(m_state->backend(), material.image, true)));
    if (!material.category.isEmpty())
        content->add(new Text(material.category, variant(textTheme().labelLarge)));
    // A topic equal to the title would print the same line twice.
    if (!material.topic.isEmpty() && material.topic != material.title)
        content->add(new Text(material.topic, variant(textTheme().bodySmall)));
    content->add(new Text(material.title, textTheme().titleMedium));
    if (!material.summary.isEmpty())
        content->add(new Text(material.summary, variant(textTheme().bodyMedium)));
    content->add(new Row(
        {new IllustratedIcon(Glyph::book, 17),
         new Text("Открыть материал", textTheme().labelLarge.withColor(colorScheme().primary))},
        {.spacing = 6}));
    // The material is captured by value: the reference points into a list that is local to
    // buildResults() and gone by the time of a tap.
    auto* card = new Tappable([this, material] { spawn(open(material, std::nullopt)); }, content);
    card->setSurface(bordered());
    card->setAccessibleName(material.title);
    card->setObjectName("libraryResult");
    return card;
}

QWidget* LibraryCatalog::materialRow(const CatalogMaterial& material) {
    auto* texts = new Column({new Text(material.title, textTheme().bodyLarge)}, {.spacing = 2});
    if (!material.summary.isEmpty())
        texts->add(new Text(material.summary, variant(textTheme().bodyMedium), {.maxLines = 2}));
    auto* row = new Row({expanded(texts)}, {.spacing = 8, .padding = {16, 10, 12, 10}});
    if (!m_compact)
        row->add(new Icon(Icons::chevronRight, 20));
    auto* tappable = new Tappable([this, material] { spawn(open(material, std::nullopt)); }, row);
    tappable->setAccessibleName(material.title);
    tappable->setObjectName("libraryMaterial");
    return tappable;
}

QWidget* LibraryCatalog::buildPublished() {
    const QList<PublishedSection> published = m_state->publishedSections();
    if (published.isEmpty())
        return nullptr;
    std::vector<QWidget*> panes;
    for (const PublishedSection& entry : published) {
        auto* title = new Text(entry.section.title(), textTheme().titleMedium);
        title->markAsHeading();
        auto* pane = new Column(
            {new Column({title, new Text("Материалов: " + QString::number(entry.materials.size()),
                                         variant(textTheme().bodySmall))},
                        {.spacing = 2, .padding = {16, 14, 16, 6}})});
        for (const CatalogMaterial& material : entry.materials)
            pane->add(materialRow(material));
        auto* card = new Card(pane, {0, 0, 0, 6}, bordered());
        card->setObjectName("librarySection-" + entry.section.id());
        panes.push_back(card);
    }
    auto* column = new Column({}, {.spacing = gapBetween});
    if (!m_twoColumns) {
        for (QWidget* pane : panes)
            column->add(pane);
        return column;
    }
    // Panes go in pairs, left then right. With five, i is 0, 2 and 4, and the last row gets an
    // empty widget so that the fifth pane keeps to its half of the width.
    for (std::size_t i = 0; i < panes.size(); i += 2) {
        QWidget* right = i + 1 < panes.size() ? panes[i + 1] : new QWidget;
        column->add(new Row({expanded(panes[i]), expanded(right)},
                            {.spacing = gapBetween, .align = Align::start}));
    }
    return column;
}

QWidget* LibraryCatalog::buildEmpty() {
    auto* content = new Column({new Text(m_state->emptyText(), textTheme().bodyLarge)},
                               {.spacing = 12, .align = Align::start});
    // Without a query the card just says that nothing is published yet, and there is no filter to
    // reset.
    if (m_state->searching()) {
        auto* buttons = new Wrap({}, {.spacing = 8});
        if (!m_state->allTopics()) {
            auto* everywhere = new OutlinedButton("Искать среди всех тем",
                                                  [this] { m_state->setAllTopics(true); });
            everywhere->setObjectName("librarySearchAllTopics");
            buttons->add(everywhere);
        }
        auto* reset = new TextButton("Сбросить фильтры", [this] { m_state->resetFilters(); });
        reset->setObjectName("libraryResetFilters");
        buttons->add(reset);
        content->add(buttons);
    }
    auto* card = new SurfaceCard(content);
    card->setObjectName("libraryEmpty");
    return card;
}

QWidget* LibraryCatalog::buildPlan() {
    const QList<LibrarySection> sections = m_state->planSections();
    if (sections.isEmpty())
        return nullptr;
    auto* plan = new Column({}, {.spacing = 16});
    plan->setObjectName("libraryPlan");
    // After a failed load nothing is known about publications, so the heading that calls these
    // topics unpublished is left out.
    if (m_state->searching() && !m_state->loadError())
        plan->add(new Text("Темы без публикаций", textTheme().titleMedium));
    for (const LibraryGroup& group : libraryGroups(sections)) {
        // A group of one section with the group's own title would show that title twice, so its
        // heading is skipped.
        const bool ownTitle =
            group.sections.size() == 1 && group.sections.first().title() == group.title;
        if (!ownTitle) {
            auto* heading = new Text(group.title, textTheme().titleSmall);
            heading->markAsHeading();
            plan->add(heading);
        }
        auto* tiles = new Column;
        for (qsizetype i = 0; i < group.sections.size(); ++i) {
            if (i > 0)
                tiles->add(new Divider);
            tiles->add(planSection(group.sections[i]));
        }
        plan->add(new Card(tiles, {}, bordered()));
    }
    return plan;
}

QWidget* LibraryCatalog::planSection(const LibrarySection& section) {
    const QList<CatalogMaterial> items = materialsInSection(m_state->materials(), section);
    const QStringList topics = m_state->shownTopics(section);
    const bool searching = m_state->searching();
    // The query is part of the key, so each query has its own set of switched tiles, and a section
    // opened without a query is not affected by a search.
    const QString key = "library_plan_" + section.id() + "_" + m_state->query();
    const bool startsOpen = searching && !topics.isEmpty();
    // The set holds tiles switched away from their starting state. In a search with matching
    // topics a tile starts open and a stored key closes it; without a query it starts closed and a
    // stored key opens it.
    const bool isOpen = startsOpen != m_toggledTiles.contains(key);
    // A section without topics can still be opened for its materials, but not in a search, where
    // buildResults() lists the found ones.
    const bool enabled = !topics.isEmpty() || (!searching && !items.isEmpty());

    QString subtitle;
    if (m_state->loading())
        subtitle = "Загружаем материалы";
    else if (m_state->loadError())
        subtitle = "Не удалось загрузить материалы";
    else
        subtitle = "Материалов: " + QString::number(items.size());
    if (!section.topics().isEmpty())
        subtitle += " · Тем: " + QString::number(section.topics().size());

    auto* header = new Row({}, {.spacing = 12, .padding = {16, 10, 12, 10}});
    if (!m_compact)
        header->add(new IllustratedIcon(Glyph::folder, 24,
                                        items.isEmpty() ? colorScheme().onSurfaceVariant
                                                        : colorScheme().primary));
    header->add(expanded(new Column({new Text(section.title(), textTheme().bodyLarge),
                                     new Text(subtitle, variant(textTheme().bodySmall))},
                                    {.spacing = 2})));
    header->add(new Icon(isOpen ? Icons::chevronUp : Icons::chevronDown, 20));
    auto* toggle = new Tappable(
        [this, key] {
            if (!m_toggledTiles.remove(key))
                m_toggledTiles.insert(key);
            scheduleRebuild();
        },
        header);
    toggle->setObjectName(key);
    toggle->setAccessibleName(section.title());
    toggle->setEnabled(enabled);

    auto* tile = new Column({toggle});
    // A disabled header cannot be tapped shut, so its tile stays closed even if its key is stored.
    if (!isOpen || !enabled)
        return tile;
    for (const QString& topic : topics) {
        // A topic gets its materials or a single row of its own. In a search the second is what
        // remains, since topicMatches() drops covered topics.
        bool covered = false;
        for (const CatalogMaterial& material : items)
            if (material.topic == topic) {
                tile->add(materialRow(material));
                covered = true;
            }
        if (covered)
            continue;
        auto* row = new Row({}, {.spacing = 12, .padding = {28, 8, 16, 8}});
        if (!m_compact)
            row->add(new IllustratedIcon(Glyph::checklist, 19, colorScheme().onSurfaceVariant));
        auto* texts = new Column({new Text(topic, textTheme().bodyMedium)}, {.spacing = 2});
        // While loading or after a failure the lack of materials proves nothing, so the row makes
        // no claim.
        if (m_state->ready())
            texts->add(new Text("Нет публикаций", variant(textTheme().bodySmall)));
        row->add(expanded(texts));
        row->setObjectName("libraryTopic");
        tile->add(row);
    }
    // Materials whose topic is not in the section's list would otherwise be missing from the
    // opened tile. A search leaves them to the results list.
    if (!searching)
        for (const CatalogMaterial& material : items)
            if (!section.topics().contains(material.topic))
                tile->add(materialRow(material));
    return tile;
}

} // namespace veltram
