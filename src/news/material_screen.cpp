/*
 * Shows one publication or library material as a page that is rebuilt from its state fields
 * whenever they change. load() raises m_generation, clears the last result and queues read(),
 * which goes on to readNews() or readLibrary(). Success leaves a record in m_material, failure
 * leaves a message in m_failure through deny(), and rebuild() draws whichever is there, or a
 * progress bar when neither is. The reads compare their generation with m_generation after
 * waiting, so an overtaken answer is dropped. Account changes and returns to the window start in
 * sessionChanged() and lifecycleChanged(). Another item gets a new MaterialScreen on the
 * navigator; the id of this one stays fixed.
 */
#include "news/material_screen.h"

#include "backend/api_exception.h"
#include "backend/reader_access.h"
#include "data/json.h"
#include "data/text.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/icons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/window_width.h"
#include "library/material_video.h"
#include "news/news_archive.h"
#include "news/news_article_text.h"
#include "news/news_connections.h"
#include "news/news_controls.h"
#include "news/news_feedback.h"
#include "news/news_gallery.h"
#include "news/news_reader.h"
#include "news/news_reading.h"
#include "news/news_speech.h"
#include "news/news_speech_button.h"
#include "news/news_visibility.h"
#include "news/news_visit.h"
#include "news/publication_card.h"
#include "news/server_content.h"
#include "platform/clipboard.h"
#include "platform/service.h"
#include "scopes/news_actions.h"
#include "scopes/usage_scope.h"
#include "widgets/content_cover.h"
#include "widgets/open_external.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"
#include "widgets/tool_page.h"

#include <QUrl>

namespace veltram {

using namespace engine;

namespace {

/// What the library's reader shows of a material's record.
LibraryMaterialText libraryText(const MaterialRecord& record) {
    // Used both for preparing the article reader and for the plain libraryPage(), so the two start
    // from the same fields.
    return {.body = record.body(), .wordDocument = record.wordDocument()};
}

QWidget* materialBack() {
    return named(backButton(), "materialBack");
}

/// Whether the id, percent-encoded, stays one segment of the path: "." and ".." would climb.
bool fitsOneSegment(const QString& id) {
    // Percent-encoding leaves dots as they are, so these two ids have to be refused by name. A
    // slash is no problem: "a/b" becomes "a%2Fb", still one segment.
    return !id.isEmpty() && id != u"." && id != u"..";
}

// Tells the kind of a stored failure by throwing it again. The pointer must not be null, and an
// exception of neither type leaves the function; read() passes only what it caught as Error.
bool isApiFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException&) {
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

MaterialScreen::MaterialScreen(AppBackend& backend, Options options)
    : Column({}, {.align = Align::stretch}), m_backend(&backend), m_options(std::move(options)),
      m_sessionVersion(backend.accountGeneration()), m_accountId(backend.accountId()) {
    setObjectName("materialScreen");
    if (!m_options.library) {
        const auto reader = NewsReader::of(backend);
        m_visitScope = reader->scope();
        m_visit = std::make_shared<NewsVisit>(reader, m_options.id);
        // A page with no feed items has no neighbours to turn to, so it fetches the index itself,
        // unless it came from a saved feed or its id is not one the reader supports.
        if (m_options.feedItems.empty() && !m_options.savedFeed
            && NewsReader::supported(m_options.id))
            spawn(fetchIndex());
    }
    backend.addListener(this, [this] { sessionChanged(); });
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this,
            [this](LifecycleState state) { lifecycleChanged(state); });
    rebuild();
    load();
}

// The base class deletes child widgets only after the members of this class are gone, while the
// reader holds the address of m_articleVisit. Deleting it here keeps that pointer valid to its
// end; when the reader has already gone, the QPointer is null and the delete does nothing.
MaterialScreen::~MaterialScreen() {
    ++m_generation;
    // The reader saves its place as it goes, and needs the visit until then.
    delete m_reader;
}

// The tapped list wins while it contains this id, otherwise the whole feed is used. With
// visibleIds a, c and a feed of a, b, c, page a turns through a, c, but page b turns through a, b,
// c.
QStringList MaterialScreen::turnIds() const {
    if (m_options.visibleIds.contains(m_options.id))
        return m_options.visibleIds;
    QStringList ids;
    for (const NewsItem& item : feed())
        ids << item.id();
    return ids;
}

// Does nothing while a related page is open over this one; showRelated() calls it again after
// clearing m_openingRelated, if the session is still the same.
void MaterialScreen::load() {
    if (m_openingRelated)
        return;
    const int generation = ++m_generation;
    m_material.reset();
    m_failure.reset();
    m_savedAt.reset();
    rebuild();
    // Reads run one after another; only the newest may show its result.
    QPointer<MaterialScreen> self(this);
    // The queued task holds a QPointer because its turn may come after the page has been closed.
    spawn(m_reads.run([self, generation]() -> Task<> {
        if (self)
            co_await self->read(generation);
    }));
}

Task<> MaterialScreen::read(int generation) {
    // Two quick refreshes may queue generations 4 and 5. If 4 was still waiting when 5 was made,
    // it stops here without sending a request.
    if (!current(generation))
        co_return;
    std::exception_ptr failure;
    try {
        if (m_options.library)
            co_await guarded(this, readLibrary(generation));
        else
            co_await guarded(this, readNews(generation));
    } catch (const Error&) {
        // A coroutine cannot co_await inside a catch block, so the failure is kept and handled
        // below.
        failure = std::current_exception();
    }
    if (!failure || !current(generation))
        co_return;
    if (!m_options.library) {
        // A withdrawn publication also loses its saved copy, so it cannot come back from there
        // later. The code then falls through to deny(), which replaces any saved text already
        // shown.
        if (ServerContent::withdrawn(failure) && m_options.newsCache) {
            co_await guarded(this, m_options.newsCache->remove(m_options.id));
        } else if (ServerContent::unreachable(failure)) {
            // Without a connection the saved text stands in for the failure. If there is none, a
            // page from a saved feed explains that the text was not kept, and other pages show the
            // error itself.
            const bool shown = co_await guarded(this, displaySavedText(generation));
            if (shown || !current(generation))
                co_return;
            if (m_options.savedFeed) {
                deny(notSaved);
                co_return;
            }
        }
    } else if (!isApiFailure(failure)) {
        // Library failures that are not an ApiException are also recorded, when a usage scope is
        // found; those of publications are not.
        if (UsageAnalytics* usage = UsageScope::maybeOf(this))
            usage->recordError("library");
    }
    // Removing the saved copy above may have waited, so the generation is checked once more before
    // a message is put up.
    if (current(generation))
        deny(toApiException(failure).error());
}

Task<> MaterialScreen::readNews(int generation) {
    if (m_options.savedFeed) {
        // The saved text appears first, and the request below still runs and replaces it with the
        // current one.
        co_await guarded(this, displaySavedText(generation));
        if (!current(generation))
            co_return;
    }
    // An id goes into the path as one encoded segment. One that cannot is refused here, and that
    // refusal is ours, not the service's: the saved text stays, and stands in when there is one.
    if (!fitsOneSegment(m_options.id)) {
        // m_savedAt is already set when the saved text was shown above, which spares a second
        // reading of the cache.
        bool shown = m_savedAt.has_value();
        if (!shown)
            shown = co_await guarded(this, displaySavedText(generation));
        if (!shown && current(generation))
            deny(unavailable);
        co_return;
    }
    const QString path = "material/" + QString::fromLatin1(QUrl::toPercentEncoding(m_options.id));
    Json answer = co_await guarded(this, m_backend->readPublic(path));
    if (!current(generation))
        co_return;
    MaterialRecord record = MaterialRecord::fromJson(answer);
    // A record without a kind or id is accepted; only one that contradicts the request is refused.
    // The check stands before saveText(), so a mismatched answer never overwrites the saved copy.
    if ((record.kind() && *record.kind() != QStringLiteral("news"))
        || (record.id() && *record.id() != m_options.id))
        throw ApiException(unavailable, 404);
    // The saved copy keeps what the service sent.
    if (m_options.newsCache)
        spawn(m_options.newsCache->saveText(m_options.id, std::move(answer)));
    // Marks the text as fresh: header() drops the saved line and offers the zoomable cover again.
    m_savedAt.reset();
    refreshFeedback();
    m_material = std::move(record);
    rebuild();
}

Task<> MaterialScreen::readLibrary(int generation) {
    // Access that is still unverified is refreshed before the protected material is asked for.
    if (m_backend->accessUnverified()) {
        co_await guarded(this, m_backend->refreshAccount());
        if (!current(generation))
            co_return;
    }
    const Json answer = co_await guarded(this, readProtectedMaterial(*m_backend, m_options.id));
    if (!current(generation))
        co_return;
    MaterialRecord record = MaterialRecord::fromJson(answer);
    std::optional<PreparedLibraryReader> reading;
    // The reader is prepared only for a signed-in account, using the page's present width.
    // Otherwise m_reading ends up empty and rebuild() falls back to libraryPage().
    if (m_backend->accountId()) {
        Task<PreparedLibraryReader> preparing = prepareLibraryReader(libraryText(record), width());
        reading = co_await guarded(this, std::move(preparing));
        if (!current(generation))
            co_return;
    }
    m_reading = std::move(reading);
    // The mark and query the page was opened with serve the first successful read only. Kept
    // longer, they would send the user back to the same place and search on each refresh.
    if (std::exchange(m_firstRead, false)) {
        m_readerMark = m_options.mark;
        m_readerQuery = m_options.query;
    } else {
        m_readerMark.reset();
        m_readerQuery.clear();
    }
    m_material = std::move(record);
    rebuild();
}

// Returns true only if the saved text was put on the page. False can mean no cache, no copy or an
// overtaken read, so callers check current() before they act on it.
Task<bool> MaterialScreen::displaySavedText(int generation) {
    if (!m_options.newsCache)
        co_return false;
    const auto saved = co_await guarded(this, m_options.newsCache->text(m_options.id));
    if (!saved || !current(generation))
        co_return false;
    m_material = MaterialRecord::fromJson(saved->article);
    m_savedAt = saved->updated;
    m_failure.reset();
    rebuild();
    co_return true;
}

// Not bound to m_generation: the index belongs to the feed, not to the material, and stays valid
// when the text is read again.
Task<> MaterialScreen::fetchIndex() {
    try {
        // A first page whose items are no list of objects fails the archive: no index then.
        const Json first = co_await guarded(this, m_backend->readPublic("news"));
        QPointer<MaterialScreen> self(this);
        std::function<bool()> alive = [self] { return !self.isNull(); };
        Task<NewsArchive> paging = NewsArchive::read(m_backend, first, alive);
        NewsArchive archive = co_await guarded(this, std::move(paging));
        // From here feed() returns the index instead of the items passed in, so openPublic() and
        // turnIds() know the neighbours.
        m_index = newsItems(archive.items);
        rebuild();
    } catch (const Error&) {
        // The page then turns only within the feed it was given.
    }
}

// Raising the generation first keeps a read still under way from replacing the message with its
// result. It also makes the calling read stale, so deny() has to be its last step.
void MaterialScreen::deny(const QString& failure) {
    ++m_generation;
    m_material.reset();
    m_savedAt.reset();
    m_failure = failure;
    rebuild();
}

void MaterialScreen::refreshFeedback() {
    if (m_visit && NewsReader::supported(m_options.id))
        spawn(NewsReader::of(*m_backend)->refresh());
}

void MaterialScreen::sessionChanged() {
    // A publication needs no account, so its text stays on the page; only the visit, which belongs
    // to the reader's scope, is replaced.
    if (!m_options.library) {
        const auto reader = NewsReader::of(*m_backend);
        if (reader->scope() == m_visitScope)
            return;
        m_visitScope = reader->scope();
        m_visit = std::make_shared<NewsVisit>(reader, m_options.id);
        if (!m_savedAt)
            refreshFeedback();
        rebuild();
        return;
    }
    const std::optional<QString> present = m_backend->accountId();
    // Going from account A to B or to none counts as changed. Going from none to A does not, yet a
    // new generation number still ends in sessionRenewed. In both cases the protected text leaves
    // the page.
    const bool changed = m_accountId.has_value() && present != m_accountId;
    m_accountId = present;
    const int version = m_backend->accountGeneration();
    if (!changed && version == m_sessionVersion)
        return;
    m_sessionVersion = version;
    deny(changed ? accountChanged : sessionRenewed);
}

void MaterialScreen::lifecycleChanged(LifecycleState state) {
    // A desktop window loses the focus on every change of window; only coming back after it was
    // hidden or paused counts as a return, so the search and sheets survive Alt+Tab, and a video
    // that took the focus is never reloaded under the reader.
    if (state == LifecycleState::hidden || state == LifecycleState::paused) {
        m_away = true;
        return;
    }
    // The mark is cleared only when the state is resumed, because the left side of the test is
    // decided first. Any other state in between leaves m_away standing.
    if (state != LifecycleState::resumed || !std::exchange(m_away, false))
        return;
    load();
}

void MaterialScreen::openPublic(const QString& id, bool replace) {
    if (m_options.library || id == m_options.id)
        return;
    // Only publications of the known feed can be opened; another id is ignored.
    const bool known = std::any_of(feed().begin(), feed().end(),
                                   [&](const NewsItem& item) { return item.id() == id; });
    if (!known)
        return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    NewsSpeechController::stopActive();
    // A page that shows saved text passes savedFeed on, so the next publication also starts from
    // its saved copy. The builder captures copies and the backend pointer, not this page, which
    // may be closed below.
    Options options{.id = id,
                    .newsCache = m_options.newsCache,
                    .savedFeed = m_savedAt.has_value(),
                    .feedItems = feed(),
                    .visibleIds = m_options.visibleIds};
    AppBackend* backend = m_backend;
    Route* here = Route::of(this);
    navigator->push(std::make_unique<PageRoute>(
        [backend, options](QWidget*) { return new MaterialScreen(*backend, options); }));
    // This page closes only after the new one has been pushed, so the new page is already in place
    // when it goes.
    if (replace && here)
        here->close();
}

void MaterialScreen::openRelated(const CatalogMaterial& material) {
    if (!m_options.library || m_openingRelated || !m_material)
        return;
    spawn(showRelated(material));
}

// Takes the material by value, since the caller's reference need not last through the wait for the
// route to close.
Task<> MaterialScreen::showRelated(CatalogMaterial material) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    const int version = m_backend->accountGeneration();
    const std::optional<QString> account = m_backend->accountId();
    // The page underneath gives up its text before the push. A read under way becomes stale,
    // load() is held off by the flag, and the progress bar stands until the related page is
    // closed.
    m_openingRelated = true;
    ++m_generation;
    m_material.reset();
    rebuild();
    Options options{.id = material.id, .library = true, .materials = m_options.materials};
    AppBackend* backend = m_backend;
    std::exception_ptr failure;
    try {
        Route& route = navigator->push(std::make_unique<PageRoute>(
            [backend, options](QWidget*) { return new MaterialScreen(*backend, options); },
            "material/" + material.id));
        co_await guarded(this, route.closed());
    } catch (...) {
        // A page that could not be pushed, or one that went without closing, ends the opening
        // all the same; its failure is passed on once this page reads its own material again.
        failure = std::current_exception();
    }
    // Must come before load(), which returns at once while the flag is set.
    m_openingRelated = false;
    // If the session changed meanwhile, nothing is loaded, so a message left by sessionChanged()
    // is not wiped.
    if (m_backend->accountGeneration() == version && m_backend->accountId() == account)
        load();
    if (failure)
        std::rethrow_exception(failure);
}

void MaterialScreen::openNewsLink(const QString& url) {
    NewsSpeechController::stopActive();
    // Links in library texts, and addresses NewsLink does not recognise, go to openExternal()
    // instead.
    if (const auto link = NewsLink::parse(url); link && !m_options.library) {
        QPointer<MaterialScreen> self(this);
        const QString name = nameOf(link->destination());
        const std::optional<QString> id = link->id();
        spawn([self, name, id]() -> Task<> {
            // The destination may stay open longer than this page, so the use is tracked only if
            // it opened and the page still exists.
            const bool opened = co_await NewsActions::open(self, name, id);
            if (opened && self && self->m_visit)
                NewsReader::of(*self->m_backend)->track(self->m_options.id, "tool");
        });
        return;
    }
    spawn(openExternal(this, url));
}

Task<> MaterialScreen::copyText(QString text) {
    QPointer<MaterialScreen> self(this);
    QString notice = "Текст новости скопирован";
    try {
        co_await platform::service<platform::Clipboard>().setText(std::move(text));
    } catch (const Error&) {
        notice = "Не удалось скопировать текст";
    }
    if (self)
        newsMessage(self, notice);
}

void MaterialScreen::rebuild() {
    clear();
    const std::optional<QString> account = m_backend->accountId();
    // m_reading serves a single build: it is taken out here, and readLibrary() fills it again
    // before its own rebuild(). Without it the page gets the bar below and libraryPage().
    if (m_options.library && m_material && m_reading && account) {
        // The article reader hosts the page: its bar, its places and its text under the heading.
        PreparedLibraryReader reading = *std::exchange(m_reading, std::nullopt);
        m_reader = reading.build(
            {.id = m_options.id,
             .accountId = *account,
             .materials = m_options.materials,
             .mark = m_readerMark,
             .query = m_readerQuery,
             .visit = &m_articleVisit,
             .onRelated = [this](const CatalogMaterial& material) { openRelated(material); },
             .reload = [this] { load(); },
             .leading = materialBack(),
             .heading = header(false, reading.text)});
        add(expanded(m_reader));
        return;
    }
    const bool news = !m_options.library;
    std::vector<QWidget*> actions;
    const QString body = m_material ? m_material->body() : QString();
    // The button keeps the text as it was at this build, and is left out when there is none to
    // copy.
    if (news && !body.isEmpty()) {
        auto* copy = new IconButton(Icons::copy, "Скопировать текст новости",
                                    [this, body] { spawn(copyText(body)); });
        copy->setObjectName("materialCopy");
        actions.push_back(copy);
    }
    auto* refresh = new IconButton(Icons::refresh, news ? "Обновить новость" : "Обновить материал",
                                   [this] { load(); });
    refresh->setObjectName("materialRefresh");
    actions.push_back(refresh);
    add(new AppBar({.leading = materialBack(),
                    .title = AppBar::titleText(news ? "Новость" : "Материал", true),
                    .actions = actions}));
    add(expanded(page()));
}

QWidget* MaterialScreen::page() {
    const int width = m_options.library ? 760 : 660;
    const Qt::Alignment alignment =
        m_options.library ? Qt::AlignLeft : Qt::Alignment(Qt::AlignHCenter);
    // The failure is tested before the missing material, because deny() clears the material too;
    // the other way round, a failed page would show the progress bar for ever.
    if (m_failure) {
        auto* retry = new OutlinedButton({}, "Повторить", [this] { load(); });
        retry->setObjectName("materialRetry");
        auto* text = new Text(*m_failure, textTheme().bodyLarge);
        text->setObjectName("materialFailure");
        return new PageLayout(
            new SurfaceCard(new Column({text, new Row({retry})}, {.spacing = 14})), width,
            alignment);
    }
    if (!m_material) {
        auto* progress = new LinearProgressIndicator(std::nullopt, 3);
        progress->setObjectName("materialLoading");
        return new Column({progress}, {.align = Align::stretch});
    }
    return m_options.library ? libraryPage() : newsPage();
}

// Needs m_material to be set. Serves the article reader, newsPage() and libraryPage(); only the
// reader passes chapterText.
QWidget* MaterialScreen::header(bool news, const QString& chapterText) {
    auto* column = new Column({}, {.align = Align::stretch});
    const MaterialRecord& material = *m_material;
    const QString image = material.image();
    const QString title = material.title();
    const QString body = material.body();
    if (news && m_savedAt) {
        auto* saved =
            new Text("Сохранённый текст · " + newsLocalDateTime(*m_savedAt), textTheme().bodySmall);
        saved->setObjectName("materialSavedAt");
        column->add(saved);
        column->add(verticalGap(12));
    }
    // A hosted video is considered only for library materials; a publication can show one only
    // through its address.
    const MaterialVideo video =
        MaterialVideo::of(material.url(), !news && material.hasHostedVideo());
    QWidget* block = nullptr;
    if (video.shown() && news) {
        // A tap on the preview of a publication's video ends reading aloud first.
        block = publicationVideoBlock(
            *m_backend, video,
            {.image = image,
             .starting = [] { NewsSpeechController::stopActive(); },
             .openAddress = [this,
                             address = video.address] { spawn(openExternal(this, address)); }});
    } else if (video.shown()) {
        // The chapter text is the reader's prepared text, or the record's body when the plain page
        // passes none.
        block = libraryVideoBlock(*m_backend, video,
                                  {.materialId = m_options.id,
                                   .accountId = m_backend->accountId().value_or(QString()),
                                   .image = image,
                                   .chapterText = chapterText.isEmpty() ? body : chapterText,
                                   .visit = &m_articleVisit});
    }
    if (block) {
        column->add(block);
        column->add(verticalGap(20));
    }
    if (news) {
        const QString metadata = publicationMetadata(material.category(), material.published());
        if (!metadata.isEmpty()) {
            auto* line =
                new Text(metadata, textTheme().labelLarge.withColor(colorScheme().primary));
            line->setObjectName("materialMetadata");
            column->add(line);
            column->add(verticalGap(8));
        }
    }
    auto* heading = new Text(title, textTheme().headlineMedium);
    heading->markAsHeading();
    heading->setObjectName("materialTitle");
    if (news) {
        // A narrow window takes the smaller title, and gives it back when widened.
        watchWindowWidth(heading, [heading](int width) {
            heading->setTextStyle(compactNewsTitle(width) ? textTheme().titleLarge
                                                          : textTheme().headlineMedium);
        });
    }
    column->add(heading);
    if (news) {
        const QString summary = distinctNewsSummary(material.summary(), title, body);
        if (!summary.isEmpty()) {
            column->add(verticalGap(12));
            auto* text = new SelectableText(
                summary, textTheme().bodyLarge.withSize(18).withHeight(1.45).withColor(
                             colorScheme().onSurfaceVariant));
            text->setObjectName("materialSummary");
            column->add(text);
        }
    }
    column->add(verticalGap(20));
    // With a video, the image has already been handed to its block, so no separate cover is added.
    // Zoom is offered only for a publication freshly read, not for saved text or library material.
    if (!video.shown() && !image.isEmpty()) {
        QWidget* cover = news && !m_savedAt ? static_cast<QWidget*>(new NewsZoom(*m_backend, image))
                                            : new ContentCover(*m_backend, image, !news);
        // A name the cover widget has given itself is kept.
        if (cover->objectName().isEmpty())
            cover->setObjectName("materialCover");
        column->add(new ArticleCoverFrame(472, cover));
        column->add(verticalGap(20));
    }
    return column;
}

QWidget* MaterialScreen::newsPage() {
    const QString title = m_material->title();
    const QString summary = m_material->summary();
    // The body that comes back here, not the record's own, goes to the feedback, the reading and
    // the speech button, so all of them work on the same text.
    const NewsConnections connections = NewsConnectionsMemo::shared().connections(
        m_material->body(), m_options.id, feed(), summary, title);
    auto* below = new Column({}, {.align = Align::stretch});
    below->add(new NewsExtras(
        connections, [this](const QString& id) { openPublic(id); },
        [this](const QString& url) { openNewsLink(url); }));
    if (m_visit) {
        auto* feedback = new NewsFeedback(NewsReader::of(*m_backend), m_options.id, title,
                                          distinctNewsSummary(summary, title, connections.body),
                                          m_savedAt.has_value());
        below->add(feedback);
    }
    // sessionChanged() may replace m_visit while widgets of this build still exist, so they share
    // ownership of the visit they began with.
    std::shared_ptr<NewsVisit> visit = m_visit;
    // The text builder is handed over to NewsReading, so it owns copies of the body and the visit
    // instead of referring to locals of this function.
    auto* reading = new NewsReading(
        *m_backend, m_options.id, connections.body,
        [this, body = connections.body, visit](qreal factor) -> QWidget* {
            auto* text = new NewsArticleText(
                body, [this](const QString& url) { openNewsLink(url); }, factor);
            auto* wrapper = new NewsVisibility(text, {}, visit.get());
            // The wrapper pauses the visit as it goes: it keeps the visit alive until then.
            connect(wrapper, &QObject::destroyed, [visit] {});
            return wrapper;
        },
        below, header(true));
    if (m_visit)
        reading->addSpeechButton(title, connections.body);
    // Turning replaces this page, so going back leads to where the first one was opened, not
    // through each page turned. Publications opened from the extras below the text are pushed on
    // top instead.
    return new NewsTurn(reading, turnIds(), m_options.id,
                        [this](const QString& id) { openPublic(id, true); });
}

// The plain form of a library material, drawn when the record is there but no prepared reader is.
QWidget* MaterialScreen::libraryPage() {
    auto* column = new Column({header(false)}, {.align = Align::stretch});
    QWidget* content = libraryArticle(libraryText(*m_material));
    content->setObjectName("materialBody");
    column->add(content);
    return new PageLayout(column, 760, Qt::AlignLeft);
}

} // namespace veltram
