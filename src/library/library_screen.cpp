/*
 * Puts a heading, an introduction card and the catalog on one page, and opens the pages that these
 * lead to. The catalog sits in a slot of its own, so a changed selection replaces it while the
 * heading stays. The screen hands the catalog two callbacks, one that opens a material on the
 * navigator and one that shows the glossary, whose searches come back to the same catalog. The
 * active state is kept on the screen, so that a newly built catalog starts with the current one.
 */
#include "library/library_screen.h"

#include "engine/runtime/async.h"
#include "engine/ui/box.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text_scaler.h"
#include "library/article_player.h"
#include "library/library_glossary_sheet.h"
#include "library/library_intro.h"
#include "library/reading_places.h"
#include "news/news_views.h"
#include "platform/service.h"
#include "routes/app_section.h"
#include "widgets/content_cover.h"
#include "widgets/tool_page.h"

namespace veltram {
namespace {

using namespace engine;

constexpr int maxPageWidth = 1000;
constexpr int introBesideFrom = 760;
constexpr int introWidth = 288;
constexpr int introGap = 24;
constexpr int introBelowGap = 12;
constexpr int catalogGap = 20;

/// The page heading with the introduction card beside it on a wide page, or under it.
class LibraryHeader : public Box {
public:
    LibraryHeader(QWidget* heading, QWidget* intro) : m_heading(heading), m_intro(intro) {
        adopt(heading);
        adopt(intro);
    }

protected:
    int naturalWidth() const override { return naturalWidthOf(m_heading) + introGap + introWidth; }

    int arrange(const LayoutPass& pass) const override {
        const int width = pass.width();
        // The threshold grows with the text scale: 760 at a factor of 1, 950 at 1.25. At a width
        // of 760 the heading gets 760 - 24 - 288 = 448 pixels; below the threshold both children
        // take the full width and the card goes under the heading.
        if (width >= introBesideFrom * textScaler().factor()) {
            const int headingWidth = std::max(0, width - introGap - introWidth);
            const int headingHeight = heightOf(m_heading, headingWidth);
            const int introHeight = heightOf(m_intro, introWidth);
            pass.place(m_heading, {0, 0, headingWidth, headingHeight});
            pass.place(m_intro, {headingWidth + introGap, 0, introWidth, introHeight});
            return std::max(headingHeight, introHeight);
        }
        const int headingHeight = heightOf(m_heading, width);
        const int introHeight = heightOf(m_intro, width);
        pass.place(m_heading, {0, 0, width, headingHeight});
        pass.place(m_intro, {0, headingHeight + introBelowGap, width, introHeight});
        return headingHeight + introBelowGap + introHeight;
    }

private:
    QWidget* m_heading;
    QWidget* m_intro;
};

/// The introduction video, which opens as soon as the page shows.
class LibraryIntroPage : public ToolPage {
public:
    LibraryIntroPage() : ToolPage("О библиотеке") {
        setObjectName("libraryIntroPage");
        setBody(new PageLayout(new ArticlePlayer({.loader = ArticlePlayer::intro()})));
    }
};

} // namespace

// Finishes only when the opened page has closed, so a caller can await the return from reading.
// Without a navigator above `context` it finishes at once and records no visit.
Task<> openLibraryMaterial(QWidget* context, AppBackend& backend, LibraryMaterialRequest request) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    // The visit is recorded only when there is an account id. It is spawned rather than awaited
    // and its failure is ignored, so a slow or failing store does not hold up the page.
    if (const auto& accountId = backend.accountId())
        spawn(ignoringFailure(ReadingPlaceStore(*accountId).visit(request.material.id)));
    LibraryMaterialReading reading{.id = request.material.id,
                                   .materials = request.materials,
                                   .mark = request.mark,
                                   .query = request.query};
    // The page builder owns a copy of `reading` but refers to `backend`, which must therefore
    // outlive its use by the route.
    const Route& route = navigator->push(std::make_unique<PageRoute>(
        [&backend, reading](QWidget*) {
            return platform::service<NewsViews>().libraryMaterial(backend, reading);
        },
        "material/" + request.material.id));
    co_await route.closed();
}

void openLibraryIntro(QWidget* context, AppBackend& /*backend*/) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        return;
    // The introduction video opens as soon as its page shows.
    navigator->push(std::make_unique<PageRoute>(
        [](QWidget*) -> QWidget* { return new LibraryIntroPage; }, "libraryIntro"));
}

// The column is created in this delegating step because the other constructor needs the same
// pointer twice: for the base class and for adding children.
LibraryScreen::LibraryScreen(AppBackend& backend, LibrarySelectionHandle selection)
    : LibraryScreen(backend, std::move(selection), new Column({}, {.spacing = catalogGap})) {}

LibraryScreen::LibraryScreen(AppBackend& backend, LibrarySelectionHandle selection, Column* column)
    : PageLayout(column, maxPageWidth, Qt::AlignTop | Qt::AlignLeft), m_backend(backend),
      m_selection(std::move(selection)) {
    setObjectName(nameOf(AppSection::library));
    auto* heading =
        new PageHeading("Библиотека", "Абсолютный справочник по спортивной фармакологии Divarivu");
    auto* intro = new LibraryIntro([this] { openLibraryIntro(this, m_backend); });
    column->add(new LibraryHeader(heading, intro));
    // The slot must exist before `buildCatalog` runs, since that call clears it and fills it.
    m_catalogSlot = new Column;
    column->add(m_catalogSlot);
    buildCatalog();
}

void LibraryScreen::setActive(bool active) {
    // Stored even when there is no catalog yet; `buildCatalog` passes the value on to the next
    // one.
    m_active = active;
    if (m_catalog)
        m_catalog->setActive(active);
}

void LibraryScreen::setSelection(LibrarySelectionHandle selection) {
    // Handing in the same selection again keeps the current catalog; a different one builds a new
    // catalog in its place.
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    buildCatalog();
}

void LibraryScreen::buildCatalog() {
    m_catalogSlot->clear();
    // The open callback captures this pointer rather than the screen, so it depends only on the
    // backend's lifetime.
    AppBackend* backend = &m_backend;
    m_catalog = new LibraryCatalog(
        {.backend = m_backend,
         .selection = m_selection,
         .active = m_active,
         .open =
             [backend](QWidget* context, LibraryMaterialRequest request) {
                 return openLibraryMaterial(context, *backend, std::move(request));
             },
         .glossary =
             [](LibraryCatalog* catalog) {
                 // The glossary sheet is open for a while, and the catalog may be replaced
                 // meanwhile by `setSelection`. The QPointer becomes null when the catalog is
                 // destroyed, and the search is then dropped.
                 const QPointer<LibraryCatalog> target(catalog);
                 // Only the catalog search is set: no article lies under this sheet, so it gets
                 // neither an article text nor a search within one.
                 GlossarySheetOptions options{.onSearchCatalog = [target](const QString& query) {
                     if (target)
                         target->searchTerm(query);
                 }};
                 spawn(showLibraryGlossary(catalog, std::move(options)));
             }});
    m_catalogSlot->add(m_catalog);
}

} // namespace veltram
