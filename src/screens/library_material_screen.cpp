/*
 * Loads one library material for the current account and swaps the body between a spinner, a
 * failure page and the article reader. load starts the read coroutine with a fresh generation
 * number; after its waits the coroutine compares that number with m_generation and gives up if it
 * has been overtaken. The account is remembered by id and generation, and sessionChanged reacts
 * when either differs. m_loaded completes when a load ends in a reader or a failure, and is
 * replaced for the next one.
 */
#include "screens/library_material_screen.h"

#include "backend/api_exception.h"
#include "engine/runtime/errors.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "library/article_reading_place.h"
#include "scopes/usage_scope.h"
#include "screens/material_video.h"

#include <QUrl>

namespace veltram {
namespace {

using namespace engine;

const QString accountChanged = "Аккаунт изменился — откройте материал заново";

// The navigator is looked up on the press, not here, because the page may not stand in one yet. A
// press after the page is gone does nothing.
QWidget* backButton(QWidget* page) {
    const QPointer<QWidget> self(page);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("materialBack");
    return back;
}

} // namespace

LibraryMaterialScreen::LibraryMaterialScreen(AppBackend& backend, Options options, QWidget* parent)
    : Column({}, {}), m_backend(backend), m_options(std::move(options)),
      m_visit(std::make_unique<ArticleVisit>()), m_accountGeneration(backend.accountGeneration()),
      m_accountId(backend.accountId()) {
    setParent(parent);
    setObjectName("materialScreen");
    m_backend.addListener(this, [this] { sessionChanged(); });
    load();
}

// Left to the QWidget base, the reader would be destroyed as a child after the members, and so
// after m_visit, to which it holds a raw pointer.
LibraryMaterialScreen::~LibraryMaterialScreen() {
    ++m_generation;
    // The reader saves its place as it goes, and needs the visit until then.
    delete m_reader;
}

Task<> LibraryMaterialScreen::loaded() const {
    return m_loaded.task();
}

void LibraryMaterialScreen::load() {
    // While a related material is open on top, nothing is reloaded underneath it; openRelated
    // lowers the flag when that page closes.
    if (m_openingRelated)
        return;
    // With m_generation at 3, a reload makes it 4, and a read still holding 3 stops at its next
    // check.
    const int generation = ++m_generation;
    m_failure.reset();
    showLoading();
    spawn(read(generation));
}

void LibraryMaterialScreen::setBody(QWidget* body) {
    // When the reader is the body, deleting it also clears m_body, as both are QPointers to the
    // same widget. Other bodies are deleted later: the retry button calls load from its own click
    // handler, and must live until that returns.
    delete m_reader;
    if (m_body)
        m_body->deleteLater();
    m_body = body;
    add(expanded(body));
}

void LibraryMaterialScreen::showLoading() {
    setBody(new Column({new AppBar({.leading = backButton(this)}),
                        expanded(new Column({new CircularProgressIndicator},
                                            {.justify = Align::center, .align = Align::center}))}));
}

void LibraryMaterialScreen::showFailure(const QString& message) {
    // Outdates a read that is still waiting, so that its late result cannot replace the failure.
    ++m_generation;
    m_failure = message;
    auto* retry = new FilledButton("Повторить", [this] { load(); });
    retry->setObjectName("materialRetry");
    auto* text = new Text(message, textTheme().bodyLarge, {.alignment = Qt::AlignHCenter});
    text->setObjectName("materialFailure");
    setBody(new Column(
        {new AppBar({.leading = backButton(this), .title = AppBar::titleText("Материал")}),
         expanded(
             new Column({text, new Row({retry}, {.justify = Align::center})},
                        {.spacing = 16, .justify = Align::center, .padding = {24, 24, 24, 24}}))}));
    // The fresh completer is in place before the old one completes, so a call to loaded() made in
    // response waits for the next load.
    const Completer<> done = std::exchange(m_loaded, {});
    done.complete();
}

Task<> LibraryMaterialScreen::read(int generation) {
    const QPointer self(this);
    try {
        if (m_backend.accessUnverified()) {
            const Task<> refreshing = m_backend.refreshAccount();
            co_await guarded(this, refreshing);
            // A session change during the refresh can start a newer load through sessionChanged;
            // this read then leaves the screen to it.
            if (m_generation != generation)
                co_return;
        }
        // Encoding keeps the id within one path segment: "a/b" becomes "a%2Fb".
        const QString path =
            "material/" + QString::fromLatin1(QUrl::toPercentEncoding(m_options.id));
        const Task<Json> request = m_backend.readerRequest(HttpMethod::get, path);
        const Json material = co_await guarded(this, request);
        if (m_generation != generation)
            co_return;
        const std::optional<QString> accountId = m_backend.accountId();
        if (!accountId) {
            showFailure(accountChanged);
            co_return;
        }
        // The mark and the query serve one read only. m_firstRead falls after the material has
        // arrived, so a failed request leaves both for the retry.
        const std::optional<ReadingMark> mark =
            m_firstRead ? m_options.mark : std::optional<ReadingMark>();
        const QString query = m_firstRead ? m_options.query : QString();
        m_firstRead = false;

        const QString body = jsonText(jsonMember(material, "body")).value_or(QString());
        const Json& document = jsonMember(material, "wordDocument");
        const auto word = document.is_null() ? nullptr : std::make_shared<const Json>(document);
        // The layout width is the screen's less 32, but at least 320: a width of 400 gives 368,
        // and 300 gives 320 instead of 268.
        const int textWidth = std::max(width() - 32, 320);
        const Task<std::shared_ptr<ReadingText>> preparing =
            ReadingText::prepare(body, word, textWidth);
        const std::shared_ptr<ReadingText> reading = co_await guarded(this, preparing);
        if (m_generation != generation)
            co_return;

        const LibraryVideoOptions videoOptions{
            .materialId = m_options.id,
            .accountId = *accountId,
            .image = jsonText(jsonMember(material, "image")).value_or(QString()),
            .chapterText = reading->index().text(),
            .visit = m_visit.get(),
        };
        // The callbacks capture this directly, which holds because the screen deletes the reader
        // in setBody and in its destructor. The visit is lent, and stays the same object across
        // reloads.
        ArticleReadingPlace::Options options{
            .store = ReadingPlaceStore(*accountId),
            .visit = m_visit.get(),
            .id = m_options.id,
            .body = body,
            .query = query,
            .wordDocument = word,
            .related = relatedMaterials(m_options.id, m_options.materials),
            .onRelated = [this](const CatalogMaterial& material) { spawn(openRelated(material)); },
            .mark = mark,
            .reload = [this] { load(); },
            .reading = reading,
            .leading = backButton(this),
            .above = libraryVideoBlock(m_backend, MaterialVideo::of(material, true), videoOptions),
        };
        auto* reader = new ArticleReadingPlace(std::move(options));
        // setBody deletes whatever m_reader points to, so m_reader may be set only afterwards; the
        // other order would delete the new reader.
        setBody(reader);
        m_reader = reader;
        const Completer<> done = std::exchange(m_loaded, {});
        done.complete();
    } catch (const Error& failure) {
        // self is tested first, because m_generation can no longer be read once the screen is
        // gone.
        if (!self || m_generation != generation)
            co_return;
        // Errors of the service are only shown; any other kind is also recorded in the usage
        // analytics, if they are bound.
        if (!dynamic_cast<const ApiException*>(&failure))
            if (UsageAnalytics* usage = UsageScope::maybeOf(this))
                usage->recordError("library");
        showFailure(failure.message());
    }
}

Task<> LibraryMaterialScreen::openRelated(CatalogMaterial material) {
    // A second tap while a related page is open is ignored, as is one that arrives when the reader
    // has been replaced.
    if (m_openingRelated || !m_reader)
        co_return;
    const int accountGeneration = m_backend.accountGeneration();
    const std::optional<QString> accountId = m_backend.accountId();
    m_openingRelated = true;
    ++m_generation;
    // The page builder captures the backend and a copy of the options rather than this, so it does
    // not depend on this screen.
    AppBackend& backend = m_backend;
    Options options{.id = material.id, .materials = m_options.materials};
    Route& page = Navigator::of(this)->push(std::make_unique<PageRoute>(
        [&backend, options](QWidget*) { return new LibraryMaterialScreen(backend, options); },
        "material"));
    const Task<> closing = page.closed();
    co_await guarded(this, closing);
    // Must fall before load, which returns at once while it is set.
    m_openingRelated = false;
    if (m_backend.accountGeneration() == accountGeneration && m_backend.accountId() == accountId)
        load();
}

void LibraryMaterialScreen::sessionChanged() {
    if (m_backend.accountGeneration() == m_accountGeneration
        && m_backend.accountId() == m_accountId)
        return;
    // Both flags compare with the old values, so they are computed before the members are updated.
    // The same id with a new generation loads again; going from account "a" to "b", or to none,
    // shows the failure.
    const bool sameAccount = m_accountId && m_backend.accountId() == m_accountId;
    // A link opened while the stored session was still being restored: its account is the
    // first one this screen sees, so the material is simply read again.
    const bool firstAccount = !m_accountId && m_firstRead && m_backend.accountId();
    // Stored before acting, so that a further notification with the same values is ignored.
    m_accountGeneration = m_backend.accountGeneration();
    m_accountId = m_backend.accountId();
    if ((sameAccount || firstAccount) && m_backend.signedIn())
        return load();
    showFailure(accountChanged);
}

} // namespace veltram
