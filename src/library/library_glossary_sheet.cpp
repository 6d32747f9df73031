/*
 * Shows the glossary in a bottom sheet and, once the sheet has given its result, runs the search
 * chosen in it. Mentions are computed once from the article text before the sheet is built; they
 * decide the order of the list and which tiles offer a search in the text. Typing, clearing and
 * changing the group all end in one rebuild of the list. A tile's search button closes the route
 * with a GlossarySearch, and the coroutine waiting on that route calls the matching callback.
 */
#include "library/library_glossary_sheet.h"

#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/theme.h"
#include "platform/service.h"
#include "platform/url_opener.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QUrl>

namespace veltram {
namespace {

using namespace engine;

/// Width of the field from which it has its long label, times the text scale.
constexpr int longLabelWidth = 280;

Text* heading(const QString& text, const QColor& color) {
    auto* title = new Text(text, textTheme().titleSmall.withColor(color));
    title->markAsHeading();
    return title;
}

/// A term: its name and expansion, and once opened its definition and searches.
class TermTile : public Column {
public:
    // The tile keeps a reference to the term, so it must be given one from the permanent list of
    // glossaryTerms().
    TermTile(const GlossaryTerm& term, std::optional<QString> mention, bool searchCatalog,
             TypedRoute<GlossarySearch> route)
        : Column({}, {.padding = {16, 0, 16, 0}}), m_term(term), m_mention(std::move(mention)),
          m_searchCatalog(searchCatalog), m_route(std::move(route)) {
        setObjectName(term.term);
        auto* names = new Column({new Text(term.term, textTheme().titleMedium)}, {.spacing = 2});
        if (!term.expansion.isEmpty())
            names->add(new Text(term.expansion,
                                textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
        m_chevron = new Icon(Icons::chevronDown, 20, colorScheme().onSurfaceVariant);
        auto* header =
            new Tappable([this] { toggle(); }, new Row({expanded(names), m_chevron},
                                                       {.spacing = 8, .padding = {0, 10, 0, 10}}));
        header->setAccessibleName(term.term);
        add(header);
        // Built at once but hidden, so opening a tile only changes visibility. details() reads the
        // mention, the route and the catalog flag, which the initialiser list has already set.
        add(m_details = details());
        m_details->setVisible(false);
        add(new Divider);
    }

    bool isOpen() const { return m_details->isVisible(); }

private:
    void toggle() {
        // Only a focused line edit gives up focus: opening a tile ends typing in the search field,
        // while focus on another kind of widget stays.
        if (QWidget* focused = QApplication::focusWidget();
            focused && qobject_cast<QLineEdit*>(focused))
            focused->clearFocus();
        m_details->setVisible(!m_details->isVisible());
        m_chevron->setIcon(m_details->isVisible() ? Icons::chevronUp : Icons::chevronDown);
        updateGeometry();
    }

    // The text search needs a mention and the catalog search its flag, while the source link is
    // added in either case. The two searches close the sheet with a value; the link leaves it
    // open.
    QWidget* details() {
        auto* buttons = new Wrap({}, {.spacing = 8});
        if (m_mention)
            buttons->add(new TonalButton(Icons::search, "Найти в тексте",
                                         m_route.closing({.article = true, .query = *m_mention})));
        if (m_searchCatalog)
            buttons->add(new OutlinedButton(
                Icons::search, "Найти статьи",
                m_route.closing({.article = false, .query = m_term.catalogQuery})));
        buttons->add(new TextButton(
            Icons::link, "Источник · " + m_term.sourceName(), [url = m_term.sourceUrl] {
                spawn(platform::service<platform::UrlOpener>().open(QUrl(url)));
            }));
        return new Column({new Text(m_term.definition, textTheme().bodyMedium), buttons},
                          {.spacing = 10, .padding = {0, 0, 0, 12}});
    }

    const GlossaryTerm& m_term;
    std::optional<QString> m_mention;
    bool m_searchCatalog;
    TypedRoute<GlossarySearch> m_route;
    Icon* m_chevron;
    QWidget* m_details;
};

} // namespace

// The options are taken by value, so the callbacks live in the coroutine frame while it waits for
// the sheet. An empty callback also keeps the matching button off the tiles.
Task<> showLibraryGlossary(QWidget* context, GlossarySheetOptions options) {
    const GlossaryMentions mentions = glossaryMentions(options.articleText);
    const bool inArticle = bool(options.onSearchArticle);
    const bool inCatalog = bool(options.onSearchCatalog);
    QPointer<LibraryGlossarySheet> content;
    const TypedRoute<GlossarySearch> sheet = showBottomSheet<GlossarySearch>(
        context,
        [mentions, inArticle, inCatalog, &content](TypedRoute<GlossarySearch> route) -> QWidget* {
            content = new LibraryGlossarySheet(route, mentions, inArticle, inCatalog);
            return content;
        },
        {.dragHandle = true, .maxWidth = 700, .maxHeightFactor = 0.93, .fillsMaxHeight = true});
    // The sheet is opened to look a term up: what is typed at once goes into the search.
    if (content)
        content->searchField()->setFocus(Qt::OtherFocusReason);
    // The widget that opened the sheet may be destroyed during the wait. In that case, or when the
    // sheet closes without a choice, neither callback runs.
    const QPointer<QWidget> opener(context);
    const std::optional<GlossarySearch> chosen = co_await sheet.result();
    if (!chosen || !opener)
        co_return;
    const auto& run = chosen->article ? options.onSearchArticle : options.onSearchCatalog;
    if (run)
        run(chosen->query);
}

LibraryGlossarySheet::LibraryGlossarySheet(TypedRoute<GlossarySearch> route,
                                           GlossaryMentions mentions, bool searchInArticle,
                                           bool searchCatalog)
    : Column({}, {}), m_route(std::move(route)), m_mentions(std::move(mentions)),
      m_searchInArticle(searchInArticle), m_searchCatalog(searchCatalog) {
    setObjectName("libraryGlossary");
    auto* title = new Text("Словарь", textTheme().titleLarge);
    title->markAsHeading();
    m_groupButton = new IconButton(Icons::tune, "Раздел словаря", [this] {
        const TypedRoute<int> menu = showMenu<int>(m_groupButton, [this](TypedRoute<int> choice) {
            auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
            entries->setMinimumWidth(240);
            const int current = m_group ? int(*m_group) : -1;
            entries->add(new ListTile(
                {.title = "Все разделы", .onTap = choice.closing(-1), .selected = current == -1}));
            // The bound equals the number of groups, and the index is cast straight to
            // GlossaryGroup, so 2 gives processes. A group added to the enumeration appears here
            // only once the bound is raised.
            for (int index = 0; index < 4; ++index)
                entries->add(new ListTile({.title = glossaryGroupLabel(GlossaryGroup(index)),
                                           .onTap = choice.closing(index),
                                           .selected = current == index}));
            return entries;
        });
        // The menu and the sheet are parameters, not captures: the lambda object is gone when this
        // statement ends, while parameters stay in the frame of the waiting coroutine. The
        // QPointer covers a sheet destroyed while its menu is open.
        spawn([](TypedRoute<int> menu, QPointer<LibraryGlossarySheet> sheet) -> Task<> {
            const std::optional<int> chosen = co_await menu.result();
            // A menu closed without a choice gives no value and leaves the group as it is; -1 is a
            // value and clears the group.
            if (sheet && chosen)
                sheet->setGroup(*chosen < 0 ? std::nullopt : std::optional(GlossaryGroup(*chosen)));
        }(menu, this));
    });
    m_groupButton->setObjectName("glossaryGroup");
    auto* close = new IconButton(Icons::close, "Закрыть словарь", [this] {
        if (m_route.get())
            m_route->close();
    });
    close->setObjectName("closeGlossary");
    add(new Row({expanded(title), m_groupButton, close}, {.padding = {16, 4, 8, 4}}));

    m_field = new QLineEdit;
    m_field->setObjectName("glossary-search");
    m_field->setAccessibleName("Поиск по словарю");
    m_field->setClearButtonEnabled(false);
    QFont font = m_field->font();
    font.setPixelSize(qRound(textScaler().scale(textTheme().bodyLarge.size)));
    m_field->setFont(font);
    m_field->setMinimumHeight(qRound(textScaler().scale(40)));
    // The handler uses m_clear, which is assigned further down. That is in time, because the
    // signal comes only when the text changes and the constructor sets none.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        m_clear->setVisible(!m_field->text().isEmpty());
        refresh();
    });
    auto* clear = new IconButton(Icons::close, "Очистить поиск", [this] { refresh(true); });
    clear->setObjectName("clearGlossarySearch");
    m_clear = clear;
    m_clear->setVisible(false);
    add(new Row(
        {new Icon(Icons::search, 22, colorScheme().onSurfaceVariant), expanded(m_field), m_clear},
        {.spacing = 8, .padding = {16, 4, 16, 8}}));

    m_list = new Column({}, {});
    m_scroll = new ScrollView(m_list);
    add(expanded(m_scroll));
    // The layout may still change the field's width; resizeEvent() chooses the label again when
    // the sheet is resized.
    updateLabel();
    rebuildList();
}

void LibraryGlossarySheet::setGroup(std::optional<GlossaryGroup> group) {
    m_group = group;
    refresh();
}

// With clear the query goes and the group stays, with reset both go, and with neither the list is
// only built anew and shown from its top.
void LibraryGlossarySheet::refresh(bool clear, bool reset) {
    m_scroll->verticalScrollBar()->setValue(0);
    if (clear || reset) {
        // Without the blocker, clearing the field would call refresh() again through textChanged
        // and build the list twice. As the handler stays silent, the clear button has to be hidden
        // here.
        const QSignalBlocker block(m_field);
        m_field->clear();
        m_clear->setVisible(false);
    }
    if (reset)
        m_group.reset();
    rebuildList();
}

void LibraryGlossarySheet::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    updateLabel();
}

void LibraryGlossarySheet::updateLabel() {
    // The threshold grows with the text: at a scale of 1.5 the long label needs a field 420 wide.
    const bool wide = m_field->width() >= longLabelWidth * textScaler().scale(1);
    m_field->setPlaceholderText(wide ? "Термин или сокращение" : "Поиск");
}

// The mention is passed as the article writes it, inflected or not, so the text search gets
// characters that really stand there.
QWidget* LibraryGlossarySheet::tile(const GlossaryTerm& term, bool mentioned) {
    std::optional<QString> mention;
    if (m_searchInArticle && mentioned)
        mention = glossaryMention(m_mentions, term);
    return new TermTile(term, mention, m_searchCatalog, m_route);
}

// Creates new tiles, which start closed, so a term that was open is closed again after a change of
// query or group.
void LibraryGlossarySheet::rebuildList() {
    m_list->clear();
    static_cast<IconButton*>(m_groupButton)
        ->setColor(m_group ? colorScheme().primary : colorScheme().onSurfaceVariant);
    if (m_group) {
        auto* drop = new TextButton(Icons::close, glossaryGroupLabel(*m_group), [this] {
            m_group.reset();
            refresh();
        });
        drop->setObjectName("dropGlossaryGroup");
        m_list->add(new Row({drop}, {.padding = {8, 0, 8, 0}}));
    }
    m_results = searchGlossary(m_field->text(), m_group, m_mentions);
    // The count is enough to split the list, since searchGlossary() puts mentioned terms first:
    // with 12 results and 3 mentioned, indexes 0 to 2 go under the first heading and 3 to 11 under
    // the second.
    qsizetype mentioned = 0;
    for (const GlossaryTerm* term : m_results)
        if (glossaryMention(m_mentions, *term))
            ++mentioned;
    const QMargins headingPadding(16, 12, 16, 4);
    if (m_results.isEmpty()) {
        auto* none =
            new Text("Термин не найден", textTheme().bodyLarge, {.alignment = Qt::AlignHCenter});
        auto* reset = new OutlinedButton("Сбросить поиск", [this] { refresh(false, true); });
        reset->setObjectName("resetGlossarySearch");
        m_list->add(new Column({none, new Row({reset}, {.justify = Align::center})},
                               {.spacing = 12, .padding = {16, 24, 16, 0}}));
    }
    if (mentioned > 0) {
        m_list->add(new Column(
            {heading("В этой статье · " + QString::number(mentioned), colorScheme().primary)},
            {.padding = headingPadding}));
        for (qsizetype index = 0; index < mentioned; ++index)
            m_list->add(tile(*m_results[index], true));
    }
    if (mentioned < m_results.size()) {
        const QString count = QString::number(m_results.size());
        // Spaces alone count as no query. Without mentions, 12 results read "Найдено · 12" for a
        // query and "Термины · 12" for none; below a list of mentions the heading has no number.
        const QString text = mentioned > 0 ? QString("Другие термины")
                             : !m_field->text().trimmed().isEmpty() ? "Найдено · " + count
                                                                    : "Термины · " + count;
        m_list->add(new Column({heading(text, colorScheme().onSurfaceVariant)},
                               {.padding = headingPadding}));
        for (qsizetype index = mentioned; index < m_results.size(); ++index)
            m_list->add(tile(*m_results[index], false));
    }
    auto* gap = new QWidget;
    gap->setFixedHeight(24);
    m_list->add(gap);
}

} // namespace veltram
