/*
 * Lays out the reader of one material and keeps its bars, highlight and stored state in step. The
 * constructor builds the bars and the page, then starts visit(), which brings the bookmark and the
 * last position from the store. Search and bookmark handlers change the members and call
 * refresh(), which derives the widgets from them. Scrolling takes another path: onScroll() keeps a
 * fraction in m_pending and restarts a timer, and save() hands the fraction to the store. Some
 * coroutines and callbacks can outlast the reader, so they hold a QPointer or copies.
 */
#include "library/article_reading_place.h"

#include "engine/runtime/errors.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/icons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/theme.h"
#include "engine/ui/window_width.h"
#include "library/article_exposure.h"
#include "library/library_glossary_sheet.h"
#include "library/reading_marks.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>

namespace veltram {
namespace {

using namespace engine;

enum class MenuEntry { words, start, refresh };

} // namespace

ArticleReadingPlace::ArticleReadingPlace(Options options, QWidget* parent)
    : Column({}, {}), m_options(std::move(options)),
      m_alive(std::make_shared<ValueNotifier<bool>>(true)) {
    setParent(parent);
    setObjectName("articleReadingPlace");
    m_reading = m_options.reading
                    ? m_options.reading
                    : std::make_shared<ReadingText>(m_options.body, m_options.wordDocument);

    // The bars come first: they set m_title, m_bookmark, m_query, m_counter and the match buttons,
    // which the width watcher and refresh() use without a null check.
    m_normalBar = normalBar();
    m_searchBar = searchBar();
    // A page of reading width, at the left of the band that the other pages share.
    m_scroll = new PageLayout(body(), pageWidth, Qt::AlignLeft);
    m_scroll->setObjectName("articleScroll");
    add(m_normalBar);
    add(m_searchBar);
    add(expanded(m_scroll));

    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    // The threshold grows with the text: if scale(1) gives 1.5, the title is hidden below 363 *
    // 1.5 = 544.5.
    watchWindowWidth(this, [this](int width) {
        const bool narrow = width < narrowWidth * textScaler().scale(1);
        m_title->setVisible(!narrow);
    });

    if (!m_options.query.isEmpty()) {
        // setText() doesn't emit textEdited, so find() isn't run by it and the search state is set
        // by hand. The refresh() further down draws the highlight.
        m_query->setText(m_options.query);
        m_matches = m_reading->index().find(m_options.query);
        m_searching = true;
        reveal();
    } else if (m_options.mark) {
        afterNextFrame(this, [this] { jump(*m_options.mark); });
    }
    refresh();
    spawn(visit());
}

ArticleReadingPlace::~ArticleReadingPlace() {
    // save() is called directly instead of waiting for the timer, so a position younger than the
    // pause isn't lost on leaving.
    m_saveTimer.stop();
    save();
    // Whatever the reader opened goes once the current frame is done.
    QTimer::singleShot(0, qApp, [alive = m_alive] { alive->setValue(false); });
}

QScrollArea* ArticleReadingPlace::scrollArea() const {
    return m_scroll;
}

QWidget* ArticleReadingPlace::body() {
    auto* note = new OutlinedButton(new IllustratedIcon(Glyph::note, 18), "Заметка",
                                    [this] { openMarks(true); });
    note->setObjectName("articleNote");
    auto* words =
        new TextButton(new IllustratedIcon(Glyph::book, 18), "Словарь", [this] { openGlossary(); });
    words->setObjectName("articleWords");
    auto* content = new Column({}, {.spacing = 16});
    if (m_options.heading)
        content->add(m_options.heading);
    content->add(new Wrap({note, words}, {.spacing = 8}));

    QWidget* article = m_reading->render();
    if (!m_reading->index().text().trimmed().isEmpty() && m_options.visit)
        article = new ArticleExposure(m_options.id, *m_options.visit, article);
    content->add(article);

    if (!m_options.related.isEmpty()) {
        content->add(new Divider);
        auto* heading = new Text("Читайте по теме", textTheme().titleLarge);
        heading->markAsHeading();
        content->add(heading);
        for (const CatalogMaterial& material : m_options.related) {
            auto* row = new ListTile({
                .title = material.title,
                .subtitle = material.category,
                .trailing = new Icon(Icons::arrowForward, {}, colorScheme().primary),
                .onTap =
                    [this, material] {
                        if (m_options.onRelated)
                            m_options.onRelated(material);
                    },
            });
            row->setObjectName("related-" + material.id);
            content->add(row);
        }
    }
    return content;
}

AppBar* ArticleReadingPlace::normalBar() {
    m_title = AppBar::titleText("Материал");
    auto* search = new IconButton(Icons::search, "Поиск в статье", [this] { openSearch(); });
    search->setObjectName("articleSearch");
    auto* marks = new IconButton(new IllustratedIcon(Glyph::note), "Места и заметки",
                                 [this] { openMarks(false); });
    marks->setObjectName("articleMarks");
    m_bookmark = new IconButton(Icons::bookmark, "В закладки", [this] { spawn(toggle()); });
    m_bookmark->setObjectName("articleBookmark");
    auto* more = new IconButton(Icons::moreHorizontal, "Ещё", [this] { showMenu(); });
    more->setObjectName("articleMenu");
    return new AppBar({.leading = m_options.leading,
                       .title = m_title,
                       .actions = {search, marks, m_bookmark, more}});
}

AppBar* ArticleReadingPlace::searchBar() {
    auto* close = new IconButton(Icons::close, "Закрыть поиск", [this] { closeSearch(); });
    close->setObjectName("closeArticleSearch");
    m_query = new QLineEdit;
    m_query->setObjectName("articleQuery");
    m_query->setFrame(false);
    m_query->setPlaceholderText("Найти");
    m_query->setAccessibleName("Найти");
    QFont font = m_query->font();
    font.setPixelSize(qRound(textScaler().scale(textTheme().bodyLarge.size)));
    m_query->setFont(font);
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString& text) { find(text); });
    connect(m_query, &QLineEdit::returnPressed, this, [this] { find(m_query->text()); });
    m_counter = new Text({}, textTheme().titleSmall, {.scaleDown = true});
    m_counter->setObjectName("articleMatchCounter");
    m_counter->setMaximumWidth(65);
    m_previous = new IconButton(Icons::arrowUp, "Предыдущее совпадение", [this] { move(-1); });
    m_previous->setObjectName("previousArticleMatch");
    m_next = new IconButton(Icons::arrowDown, "Следующее совпадение", [this] { move(1); });
    m_next->setObjectName("nextArticleMatch");
    return new AppBar(
        {.leading = close, .title = m_query, .actions = {m_counter, m_previous, m_next}});
}

/// Brings the bars and the highlight in line with the state.
void ArticleReadingPlace::refresh() {
    m_normalBar->setVisible(!m_searching);
    m_searchBar->setVisible(m_searching);

    m_bookmark->setIcon(
        m_bookmarked ? AnyIcon(new IllustratedIcon(Glyph::bookmark, 24, colorScheme().primary))
                     : AnyIcon(Icons::bookmark),
        m_bookmarked ? "Убрать из закладок" : "В закладки");
    m_bookmark->setEnabled(!m_toggling);

    const bool typed = !m_query->text().trimmed().isEmpty();
    m_counter->setVisible(typed);
    if (m_matches.isEmpty()) {
        m_counter->setText("0");
        m_counter->setAccessibleName("Ничего не найдено");
    } else {
        m_counter->setText(QStringLiteral("%1/%2").arg(m_current + 1).arg(m_matches.size()));
        m_counter->setAccessibleName(m_counter->text());
    }
    m_previous->setEnabled(!m_matches.isEmpty());
    m_next->setEnabled(!m_matches.isEmpty());

    // m_current is a valid index whenever m_matches isn't empty: find() sets it to 0 and move()
    // wraps it.
    std::optional<ArticleMatch> highlight;
    if (!m_matches.isEmpty())
        highlight = m_matches[m_current];
    m_reading->render(highlight);
}

// Records the visit and takes the bookmark and position from the same answer. A store error is
// swallowed, so the material can still be read, and visited() completes then too.
Task<> ArticleReadingPlace::visit() {
    const auto finish = [completer = m_visited] { completer.complete(); };
    try {
        const Task<ReadingPlaces> visiting = m_options.store.visit(m_options.id);
        const ReadingPlaces state = co_await guarded(this, visiting);
        m_bookmarked = state.bookmarks.contains(m_options.id);
        refresh();
        const double at = state.position(m_options.id);
        // 0 is where the page opens anyway, and 1, the very end, isn't restored. A mark or search
        // matches have their own target and win over the stored position.
        if (at > 0 && at < 1 && !m_options.mark && m_matches.isEmpty()) {
            afterNextFrame(this, [this, at] {
                QScrollBar* bar = m_scroll->verticalScrollBar();
                // Asked again inside the callback: the user may have scrolled while the frame was
                // pending, and a page that fits its viewport has a maximum of 0.
                if (m_pending || bar->maximum() <= 0)
                    return;
                // setValue() emits valueChanged at once, which runs onScroll(). The flag keeps it
                // from taking the restored place for the user's own scrolling. A stored 0.25 with
                // a maximum of 1200 gives 300.
                m_restoring = true;
                bar->setValue(int(std::lround(at * bar->maximum())));
                m_restoring = false;
            });
        }
    } catch (const Error&) {
        // The bookmark stays unset and no position is restored.
    }
    finish();
}

// Keeps a fraction rather than pixels, so the place still fits when the page's height changes: 300
// of 1200 is 0.25. Jumps that move the bar come through here as well and are saved like scrolling.
void ArticleReadingPlace::onScroll() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (m_restoring || bar->maximum() <= 0)
        return;
    m_pending = std::clamp(double(bar->value()) / bar->maximum(), 0.0, 1.0);
    m_saveTimer.start(savePause);
}

// Does nothing until the page has been scrolled. The coroutine takes the store, id and fraction as
// parameters, which are copied into its frame; captures would die with the lambda, and `this` may
// be going away, since the destructor calls this too.
void ArticleReadingPlace::save() {
    if (!m_pending)
        return;
    // The store writes on its own queue and worker; nothing waits for it here.
    spawn([](ReadingPlaceStore store, QString id, double at) -> Task<> {
        try {
            co_await store.savePosition(id, at);
        } catch (const Error&) {
        }
    }(m_options.store, m_options.id, *m_pending));
}

// Shows the bookmark as the store answers, not as a local guess. m_toggling disables the button
// meanwhile and drops a second call, so two quick taps can't undo each other. On an error
// m_bookmarked keeps its former value.
Task<> ArticleReadingPlace::toggle() {
    if (m_toggling)
        co_return;
    m_toggling = true;
    refresh();
    try {
        const Task<ReadingPlaces> toggling = m_options.store.toggleBookmark(m_options.id);
        const ReadingPlaces state = co_await guarded(this, toggling);
        m_bookmarked = state.bookmarks.contains(m_options.id);
    } catch (const Error&) {
        showSnackBar(this, "Не удалось сохранить закладку на устройстве");
    }
    m_toggling = false;
    refresh();
}

// Tries the exact text place first and falls back to the fraction when the mark has no block or
// offset or the text can't reveal it: 0.4 of a maximum of 2000 scrolls to 800. A mark of another
// material is ignored.
void ArticleReadingPlace::jump(const ReadingMark& mark) {
    if (mark.id() != m_options.id)
        return;
    if (mark.block() && mark.offset() && m_reading->reveal(*mark.block(), *mark.offset()))
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(int(std::lround(mark.at() * bar->maximum())));
}

void ArticleReadingPlace::find(const QString& text) {
    m_searching = true;
    m_current = 0;
    m_matches = m_reading->index().find(text);
    refresh();
    reveal();
}

// Waits a frame so that the text just rendered can be laid out. The state is read only then: a
// search closed meanwhile scrolls nothing, and after quick steps the latest match is shown.
void ArticleReadingPlace::reveal() {
    afterNextFrame(this, [this] {
        if (m_searching && !m_matches.isEmpty())
            m_reading->reveal(m_matches[m_current].block, m_matches[m_current].start);
    });
}

void ArticleReadingPlace::move(int step) {
    if (m_matches.isEmpty())
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The remainder of a negative number is negative in C++, hence the added count. With 5
    // matches, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4, and stepping on from 4 gives 0.
    const qsizetype count = m_matches.size();
    m_current = ((m_current + step) % count + count) % count;
    refresh();
    reveal();
}

void ArticleReadingPlace::openSearch() {
    m_autofocus = true;
    find({});
    m_query->setFocus();
}

void ArticleReadingPlace::closeSearch() {
    m_query->clear();
    m_searching = false;
    // m_current may keep an old index here; refresh(), reveal() and move() don't use it while
    // m_matches is empty, and find() resets it.
    m_matches.clear();
    refresh();
}

void ArticleReadingPlace::openGlossary() {
    // The callback may come after the reader is gone, so it checks a QPointer. It calls find()
    // itself, since setText() doesn't.
    const QPointer self(this);
    spawn(showLibraryGlossary(this, {.articleText = m_reading->index().text(),
                                     .onSearchArticle = [self](const QString& term) {
                                         if (!self)
                                             return;
                                         self->m_autofocus = false;
                                         self->m_query->setText(term);
                                         self->find(term);
                                     }}));
}

void ArticleReadingPlace::openMarks(bool compose) {
    spawn(marks(compose));
}

Task<> ArticleReadingPlace::marks(bool compose) {
    // The place is read before the sheet opens, so it is the one in view at the tap.
    const ReadingMark here = m_reading->atViewport(*m_scroll, m_options.id);
    const Task<std::optional<ReadingMark>> sheet =
        ReadingMarks::show(this, m_options.store, here, m_alive, compose);
    const std::optional<ReadingMark> picked = co_await guarded(this, sheet);
    if (picked)
        jump(*picked);
}

void ArticleReadingPlace::showMenu() {
    const QPointer self(this);
    const QWidget* anchor = m_normalBar->findChild<QWidget*>("articleMenu");
    // The engine:: prefix is needed, because the member showMenu() hides the free function of that
    // name. Each tile closes the route with its entry, which the coroutine below gets from
    // result().
    const TypedRoute<MenuEntry> menu =
        engine::showMenu<MenuEntry>(anchor, [](TypedRoute<MenuEntry> route) -> QWidget* {
            auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
            entries->setMinimumWidth(220);
            const std::initializer_list<std::pair<MenuEntry, QString>> items = {
                {MenuEntry::words, "Словарь терминов"},
                {MenuEntry::start, "В начало статьи"},
                {MenuEntry::refresh, "Обновить"},
            };
            for (const auto& [value, label] : items)
                entries->add(new ListTile({.title = label, .onTap = route.closing(value)}));
            return entries;
        });
    // As in save(), the route and the reader are parameters, so they live in the coroutine's frame
    // while the menu is open.
    spawn([](TypedRoute<MenuEntry> route, QPointer<ArticleReadingPlace> reader) -> Task<> {
        const std::optional<MenuEntry> chosen = co_await route.result();
        if (!reader || !chosen)
            co_return;
        switch (*chosen) {
        case MenuEntry::words:
            reader->openGlossary();
            break;
        case MenuEntry::start:
            // This move passes through onScroll(), so the top is saved as fraction 0 and replaces
            // the former place.
            reader->m_scroll->verticalScrollBar()->setValue(0);
            break;
        case MenuEntry::refresh:
            if (reader->m_options.reload)
                reader->m_options.reload();
            break;
        }
    }(menu, self));
}

} // namespace veltram
