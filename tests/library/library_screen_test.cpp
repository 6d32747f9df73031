/*
 * Drives the library page through a real backend against a scripted service: the catalog and its
 * failures, search, the glossary sheet, the intro video, the reading shelf and the way into a
 * material. A test first adjusts the answers or signs in, then calls openLibrary, which waits
 * until the catalog has loaded or failed. From there it taps widgets by object name and checks
 * texts, screen state and the number of catalog requests. Reading places are also read and written
 * directly through ReadingPlaceStore under the id of the signed-in account, which is how the shelf
 * and the store are compared. The last tests need no service and check the intro's layout and the
 * shelf's texts alone.
 */
#include "library/library_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/route.h"
#include "engine/ui/text_field.h"
#include "library/article_player.h"
#include "library/library_glossary.h"
#include "library/library_glossary_sheet.h"
#include "library/library_intro.h"
#include "library/library_reading_shelf.h"
#include "news/material_screen.h"
#include "news/news_feature.h"
#include "platform/web_page.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/missing_web_pages.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/test_service.h"

#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using testing::ElementsAre;

// The tests count on this content: two items in "Железо", one in "Сон" and none in "Сердце". Items
// name their section by its title, not by its id, and "hepcidin" has no summary.
const char* const catalogAnswer = R"({
    "sections": [
        {"id": "iron", "title": "Железо", "topics": ["Ферритин", "Гепсидин"]},
        {"id": "sleep", "title": "Сон", "topics": ["Мелатонин"]},
        {"id": "heart", "title": "Сердце", "topics": ["Давление"]}
    ],
    "items": [
        {"id": "ferritin", "title": "Ферритин: норма", "category": "Железо",
         "topic": "Ферритин", "summary": "Как читать анализ и что с ним делать"},
        {"id": "hepcidin", "title": "Гепсидин и анемия", "category": "Железо",
         "topic": "Гепсидин"},
        {"id": "night", "title": "Сон спортсмена", "category": "Сон", "topic": "Мелатонин",
         "summary": "Режим, свет и восстановление"}
    ]
})";

// The token and the id follow from the login: "anna" gives "token-anna" and "id-anna", the id
// under which the tests open ReadingPlaceStore.
Json accountAnswer(const QString& login) {
    return {{"token", "token-" + login}, {"account", {{"login", login}, {"id", "id-" + login}}}};
}

class LibraryScreenTest : public FormFixture {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        FormFixture::TearDown();
        service.dropConnections();
    }

    void SetUp() override {
        service.answer("/v1/library", Json::parse(catalogAnswer));
        // The titles served here differ from those in the catalog, so "Материал ferritin" on the
        // page can only come from the material's own answer.
        for (const char* id : {"ferritin", "hepcidin", "night"}) {
            service.answer(QByteArray("/v1/material/") + id,
                           {{"kind", "library"},
                            {"id", id},
                            {"title", "Материал " + QString(id)},
                            {"body", "Режим, свет и восстановление"}});
        }
        service.answer("/v1/me", {{"account", {{"login", "anna"}, {"id", "id-anna"}}}});
        service.answer("/v1/auth/login", accountAnswer("anna"));
    }

    // Kept out of SetUp because part of the tests checks the page without an account. Those that
    // need one call it before openLibrary.
    void signIn() {
        (void)await(backend.authenticate(AuthAction::login, "anna", "secret", {}, {}));
    }

    void openLibrary(QSize size = {1280, 900}) {
        openPage([this](QWidget*) { return screen = new LibraryScreen(backend); }, size);
        awaitCatalog();
    }

    // A failed load ends the wait too, since only loading() is asked. The function returns void
    // because gtest's ASSERT macros leave the function they stand in with a plain return.
    void awaitCatalog() const {
        ASSERT_TRUE(waitUntil([this] { return screen && !screen->catalog()->state().loading(); }));
        settle();
    }

    // Counts from the start of the test, as nothing here clears the list: the first load is one,
    // and a retry adds to it.
    int catalogCalls() const {
        return static_cast<int>(std::ranges::count_if(
            service.calls, [](const ServiceCall& call) { return call.path() == "/v1/library"; }));
    }

    // The service is declared before the backend, which takes its endpoint, and so also outlives
    // it when the members are destroyed in reverse.
    ScopedRecordScope scope{"scope-library"};
    ScopedFakeSecureStore store;
    platform::ScopedService<NewsViews, NewsWidgets> news;
    TestService service;
    AppBackend backend{service.endpoint()};
    // The window owns the screen; the QPointer turns null when the screen is destroyed, which
    // awaitCatalog checks before using it.
    QPointer<LibraryScreen> screen;
};

TEST_F(LibraryScreenTest, ShowsThePublishedSectionsBesideTheIntroOnAWideWindow) {
    openLibrary();
    saveScreenshot("library_published", *window);
    EXPECT_TRUE(findText(*window, "Библиотека"));
    EXPECT_TRUE(findText(*window, "Оглавление справочника"));
    QWidget* intro = visible("libraryIntro");
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->width(), 288);
    QWidget* thumbnail = visible("libraryIntroThumbnail");
    EXPECT_GE(thumbnail->width(), 70);
    EXPECT_LE(thumbnail->width(), 132);
    EXPECT_TRUE(visible("librarySection-iron"));
    EXPECT_TRUE(visible("librarySection-sleep"));
    EXPECT_FALSE(visible("librarySection-heart")) << "nothing published there";
    // Two of the three items have the category "Железо".
    EXPECT_TRUE(findText(*window, "Материалов: 2"));
    EXPECT_FALSE(visible("libraryReadingShelf")) << "no account";
    EXPECT_FALSE(visible("librarySearchInside")) << "the full-text search needs an account";

    // The same page is made narrow rather than opened anew, so the intro has to move from its
    // column of 288 to its place under the heading while the page is shown.
    resize(600, 900);
    settle();
    saveScreenshot("library_narrow", *window);
    EXPECT_GT(visible("libraryIntro")->width(), 288) << "under the heading, at full width";
}

TEST_F(LibraryScreenTest, TheIntroOpensItsVideoOnAPageOfItsOwn) {
    // Must be in place before the page opens, because its counter has to show that nothing is
    // loaded until the intro is tapped: 0 before, 1 after.
    const platform::ScopedService<platform::WebPages, MissingWebPages> pages;
    openLibrary();
    EXPECT_EQ(pages->loads, 0) << "the library page loads no browser";

    click(visible("libraryIntro"));
    settle();
    auto* player = dynamic_cast<ArticlePlayer*>(visible("articlePlayer"));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(waitUntil([&] { return player->error().has_value(); }));
    EXPECT_EQ(pages->loads, 1);
    EXPECT_EQ(*player->error(),
              "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");
    EXPECT_NE(visible("videoRetry"), nullptr);
    EXPECT_EQ(visible("videoClose"), nullptr) << "the introduction has no close row";
}

TEST_F(LibraryScreenTest, TheGlossaryChipSearchesTheCatalogForATerm) {
    openLibrary();
    click(visible("libraryGlossary"));
    settle();
    // The sheet has no meta-object of its own, so it is told apart by its dynamic type.
    const auto glossarySheet = [this]() -> LibraryGlossarySheet* {
        // The chip that opens the sheet has the same object name, so every widget of that name is
        // looked at and not just the first.
        for (QWidget* widget : window->findChildren<QWidget*>("libraryGlossary"))
            if (auto* sheet = dynamic_cast<LibraryGlossarySheet*>(widget))
                return sheet;
        // Null also means that the sheet is gone, which is what the check after the catalog search
        // relies on.
        return nullptr;
    };
    LibraryGlossarySheet* sheet = glossarySheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    // With nothing typed the sheet lists terms, so there is a first one. The reference is read
    // again after the sheet has closed, so the term must outlive the sheet.
    const GlossaryTerm& first = *sheet->results()[0];
    // The term's row has the term itself as its object name; tapping it brings up the button
    // looked for below.
    click(visible(first.term)->findChild<Tappable*>());
    settle();
    Button* searchCatalog = nullptr;
    for (auto* button : window->findChildren<Button*>())
        if (button->isVisible() && button->label() == "Найти статьи")
            searchCatalog = button;
    ASSERT_TRUE(searchCatalog);
    click(searchCatalog);
    settle();
    EXPECT_FALSE(glossarySheet());
    // The search field takes the term's catalogQuery, which is a field apart from the term shown
    // in the list.
    EXPECT_EQ(qobject_cast<TextField*>(visible("librarySearch"))->text(), first.catalogQuery);
}

TEST_F(LibraryScreenTest, TheGlossaryTakesWhatIsTypedAtOnceAndKeepsItsHeight) {
    openLibrary();
    click(visible("libraryGlossary"));
    settle();
    const QWidget* sheet = visible("bottomSheet");
    ASSERT_TRUE(sheet);
    const QRect opened = sheet->geometry();
    // In a window 900 high the sheet is 837 high.
    EXPECT_EQ(opened.height(), qRound(window->height() * 0.93));
    const auto* field = qobject_cast<QLineEdit*>(visible("glossary-search"));
    ASSERT_TRUE(field);
    EXPECT_EQ(focused(), "glossary-search");
    const QPoint fieldAt = rectIn(*window, field).topLeft();

    // The keys go to whatever has the focus, with no click on the field first and no pause between
    // them. No term matches "zqx", so the list empties, which is when a sheet sized by its content
    // would shrink.
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_Q, Qt::Key_X})
        press(key);
    settle();
    EXPECT_EQ(field->text(), "zqx") << "no letter lost";
    EXPECT_TRUE(findText(*window, "Термин не найден"));
    EXPECT_EQ(sheet->geometry(), opened);
    EXPECT_EQ(rectIn(*window, field).topLeft(), fieldAt) << "the clear button only narrows it";
}

TEST_F(LibraryScreenTest, AFailedLoadOffersTheOutlineAndARetry) {
    // Replaced before the page opens, so the very first load fails and there is no earlier catalog
    // to fall back on.
    service.answer("/v1/library", {{"error", "Библиотека на обслуживании"}}, 503);
    openLibrary();
    saveScreenshot("library_failed", *window);
    EXPECT_TRUE(findText(*window, "Не удалось загрузить материалы"));
    EXPECT_FALSE(visible("libraryPublished")->isEnabled());
    EXPECT_TRUE(qobject_cast<Chip*>(visible("libraryAllTopics"))->isChecked()
                || visible("libraryPlan"));
    EXPECT_TRUE(visible("libraryPlan"));
    // A failed load must not read as a library without publications.
    EXPECT_FALSE(findText(*window, "Нет публикаций"));

    // The service has to be well again before the tap, since the retry asks at once. The two calls
    // counted below are the failed load and this one.
    service.answer("/v1/library", Json::parse(catalogAnswer));
    click(visible("libraryRetry"));
    awaitCatalog();
    EXPECT_TRUE(visible("libraryPublished")->isEnabled());
    EXPECT_TRUE(visible("librarySection-iron"));
    EXPECT_EQ(catalogCalls(), 2);
}

TEST_F(LibraryScreenTest, ARefreshThatFailsKeepsTheCatalogTheQueryAndTheViewAndSaysSo) {
    openLibrary();
    // The published view in full: its chip is chosen and can be used, and both sections with items
    // are there. It is asked before and after the failed refresh.
    const auto published = [this] {
        return qobject_cast<Chip*>(visible("libraryPublished"))->isChecked()
               && visible("libraryPublished")->isEnabled() && visible("librarySection-iron")
               && visible("librarySection-sleep");
    };
    ASSERT_TRUE(published());
    // Offline: the connection breaks before any answer.
    service.handle("/v1/library", [](const ServiceCall& call) { call.close(); });
    // The button is checked straight after the click, so the refresh has to begin within the click
    // itself. The wait is on refreshing(), the state in which the old catalog stays on the page,
    // and not on loading().
    const auto refresh = [this] {
        click(visible("libraryRefresh"));
        EXPECT_FALSE(visible("libraryRefresh")->isEnabled());
        EXPECT_TRUE(waitUntil([this] { return !screen->catalog()->state().refreshing(); }));
        settle();
    };
    const int asked = catalogCalls();
    refresh();
    // Proves that the tap really asked the service; otherwise an unchanged page would prove
    // nothing.
    EXPECT_GT(catalogCalls(), asked);
    EXPECT_TRUE(published());
    EXPECT_FALSE(visible("libraryLoadError"));
    EXPECT_FALSE(findText(*window, "Не удалось загрузить материалы"));
    const QString said = snackBar();
    EXPECT_TRUE(said.startsWith("Не удалось обновить библиотеку. ")) << said.toStdString();
    // The sentence must be followed by a reason, so the message has to be longer than its fixed
    // beginning.
    EXPECT_GT(said.size(), QString("Не удалось обновить библиотеку. ").size());
    saveScreenshot("library_refresh_failed", *window);

    // Only "night" matches. The same count after a second failed refresh shows that the query is
    // still applied and not merely left in the field.
    type("librarySearch", "Сон");
    EXPECT_TRUE(findText(*window, "Найдено в материалах: 1"));
    refresh();
    EXPECT_EQ(qobject_cast<TextField*>(visible("librarySearch"))->text(), "Сон");
    EXPECT_TRUE(findText(*window, "Найдено в материалах: 1"));
    EXPECT_FALSE(visible("libraryLoadError"));

    // Back online, the next refresh reads the new catalog and keeps the view.
    Json changed = Json::parse(catalogAnswer);
    // Takes out "ferritin", which leaves two materials in all and one in "Железо".
    changed["items"].erase(changed["items"].begin());
    service.answer("/v1/library", changed);
    // The query is emptied first, so that the checks below see the whole catalog and not the
    // matches for "Сон".
    type("librarySearch", "");
    refresh();
    EXPECT_TRUE(visible("libraryRefresh")->isEnabled());
    EXPECT_EQ(screen->catalog()->state().materials().size(), 2);
    EXPECT_TRUE(findText(*window, "Материалов: 1"));
    EXPECT_TRUE(qobject_cast<Chip*>(visible("libraryPublished"))->isChecked());
}

TEST_F(LibraryScreenTest, SearchesTheCatalogAndInsideTheTexts) {
    signIn();
    // The service reports "night", whose title and summary do not contain the word searched for.
    // The count can therefore rise from 1, which is "ferritin" from the catalog, to 2 only through
    // the full-text answer.
    service.answer("/v1/library/search",
                   {{"matches", Json::array({{{"id", "night"}, {"inText", true}}})}});
    openLibrary();
    type("librarySearch", "ферритин");
    EXPECT_TRUE(findText(*window, "Найдено в материалах: 1"));
    ASSERT_TRUE(visible("librarySearchInside"));
    click(visible("librarySearchInside"));
    ASSERT_TRUE(waitUntil([this] { return findText(*window, "Найдено в материалах: 2"); }));
    settle();
    saveScreenshot("library_search", *window);
    EXPECT_TRUE(findText(*window, "Совпадение в тексте"));
    EXPECT_TRUE(findText(*window, "Проверили названия, описания и тексты статей"));

    // One more letter and the catalog has no match. The empty result also shows that the text
    // match found for the former query is dropped with it.
    type("librarySearch", "ферритинх");
    EXPECT_TRUE(visible("librarySearchInside")) << "a new query asks again";
    EXPECT_TRUE(visible("libraryEmpty"));
    // The reset clears the typed query too, and with it the sections come back.
    click(visible("libraryResetFilters"));
    settle();
    EXPECT_EQ(qobject_cast<TextField*>(visible("librarySearch"))->text(), "");
    EXPECT_TRUE(visible("librarySection-iron"));
}

TEST_F(LibraryScreenTest, AMaterialReadIsOnTheShelfAfterwards) {
    signIn();
    openLibrary();
    EXPECT_FALSE(visible("shelfContinue"));
    QWidget* row = nullptr;
    // All rows share one object name, so the material is picked by its accessible name, which is
    // its title.
    for (QWidget* candidate : window->findChildren<QWidget*>("libraryMaterial"))
        if (candidate->isVisible() && candidate->accessibleName() == "Сон спортсмена")
            row = candidate;
    ASSERT_TRUE(row);
    click(row);
    ASSERT_TRUE(waitUntil([this] { return visible("articleReadingPlace") != nullptr; }));
    settle();
    navigator().pop();
    // The shelf learns of the visit after the page is left, so its chip is waited for and not
    // expected at once.
    ASSERT_TRUE(waitUntil([this] { return visible("shelf-history") != nullptr; }));
    settle();
    saveScreenshot("library_shelf", *window);
    click(visible("shelf-history"));
    settle();
    ASSERT_TRUE(visible("shelfMaterial"));
    click(visible("shelfClear"));
    settle();
    EXPECT_TRUE(findText(*window, "Да, очистить"));
    // The confirmation lasts only while the list stays open: this tap drops it, and after the list
    // is opened again the clearing has to be asked for from the start.
    click(visible("shelf-history"));
    settle();
    EXPECT_FALSE(findText(*window, "Да, очистить")) << "a chip change hides the confirmation";
    click(visible("shelf-history"));
    settle();
    click(visible("shelfClear"));
    settle();
    click(visible("shelfClearConfirm"));
    ASSERT_TRUE(waitUntil([this] { return visible("shelf-history") == nullptr; }));
    // Reads the store afresh, which shows that the history was cleared there and not only on the
    // shelf.
    EXPECT_TRUE(await(ReadingPlaceStore("id-anna").load()).history.isEmpty());
}

TEST_F(LibraryScreenTest, AHandedOverSelectionReopensItsMaterialOnce) {
    signIn();
    openLibrary();
    // The same object is handed over twice below, so the second time the screen has to know it as
    // already dealt with and not reopen a material the reader has left.
    const auto selection =
        std::make_shared<const LibrarySelection>(LibrarySelection{.materialId = "hepcidin"});
    screen->setSelection(selection);
    ASSERT_TRUE(waitUntil([this] { return visible("materialScreen") != nullptr; }));
    // One call is from openLibrary and one from the selection.
    EXPECT_EQ(catalogCalls(), 2) << "a new catalog loads afresh";
    navigator().pop();
    settle();
    screen->setSelection(selection);
    settle();
    EXPECT_EQ(catalogCalls(), 2) << "the same selection again does nothing";
    EXPECT_FALSE(visible("materialScreen"));

    // The catalog has no such material, so the screen reports it and opens nothing; the history
    // read below therefore holds just "hepcidin" from the first selection.
    screen->setSelection(
        std::make_shared<const LibrarySelection>(LibrarySelection{.materialId = "gone"}));
    ASSERT_TRUE(waitUntil([this] { return snackBar() == "Материал сейчас недоступен"; }));
    EXPECT_EQ(await(ReadingPlaceStore("id-anna").load()).history, QStringList{"hepcidin"});
}

TEST_F(LibraryScreenTest, TheShelfOffersToContinueAndListsNotesPlacesAndBookmarks) {
    signIn();
    // The latest visit stands first, so the history becomes night, ferritin, gone. "night" is read
    // to the end and "gone" is not in the catalog, which leaves "ferritin" as the one to continue.
    const ReadingPlaceStore places("id-anna");
    (void)await(places.visit("gone"));
    (void)await(places.visit("ferritin"));
    (void)await(places.savePosition("ferritin", 0.004));
    (void)await(places.visit("night"));
    (void)await(places.savePosition("night", 1));
    (void)await(places.toggleBookmark("hepcidin"));
    (void)await(
        places.putMark(ReadingMark({.key = "1", .id = "night", .note = "Свет", .at = 0.5})));
    (void)await(places.putMark(ReadingMark({.key = "2", .id = "ferritin", .at = 0})));
    (void)await(places.putMark(ReadingMark({.key = "3", .id = "gone", .note = "Нет", .at = 0.2})));
    openLibrary();
    ASSERT_TRUE(waitUntil([this] { return visible("shelfContinue") != nullptr; }));
    settle();
    EXPECT_EQ(visible("shelfContinue")->accessibleName(), "Продолжить чтение Ферритин: норма")
        << "the finished one is passed over";
    // The position 0.004 would round to 0%, but a material that has been begun shows at least 1%.
    EXPECT_TRUE(findText(*window, "1%"));
    EXPECT_TRUE(findText(*window, "Закладки (1)"));
    click(visible("shelf-notes"));
    settle();
    // A mark with a note is listed under the notes and one without under the places; the share of
    // the text comes before the note, 0.5 as 50%.
    EXPECT_TRUE(findText(*window, "50% · Свет"));
    EXPECT_FALSE(findText(*window, "20% · Нет")) << "a material the catalog lacks";
    click(visible("shelf-places"));
    settle();
    // A place at position 0 reads "Начало" instead of a percentage.
    EXPECT_TRUE(findText(*window, "Место · Начало"));
    click(visible("shelfBookmarks"));
    settle();
    saveScreenshot("library_shelf_places", *window);
    EXPECT_TRUE(findText(*window, "Гепсидин и анемия"));
    click(visible("shelfContinue"));
    ASSERT_TRUE(waitUntil([this] { return visible("materialScreen") != nullptr; }));
    // "night" was first until now; opening "ferritin" again moves it to the front.
    EXPECT_EQ(await(places.load()).history.first(), "ferritin") << "the visit is recorded";
    navigator().pop();
    ASSERT_TRUE(waitUntil([this] { return visible("shelfContinue") != nullptr; }));
}

TEST_F(LibraryScreenTest, AMaterialOpensInTheReadingScreenWithTheCatalogTheMarkAndTheQuery) {
    signIn();
    openLibrary({1000, 800});
    const QList<CatalogMaterial> materials = screen->catalog()->state().materials();
    ASSERT_EQ(materials.size(), 3);
    const ReadingMark mark({.key = "1", .id = "ferritin", .note = "Свет", .at = 0.5});
    // The task lasts as long as the material is open: it is still pending while the page is shown
    // and is done once the back button has closed it.
    const Task<> opened = openLibraryMaterial(
        screen, backend,
        {.material = materials[0], .materials = materials, .mark = mark, .query = "свет"});
    auto* material = qobject_cast<MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(material);
    EXPECT_EQ(engine::Route::of(material)->name(), "material/ferritin");
    const MaterialScreen::Options& options = material->options();
    EXPECT_EQ(options.id, "ferritin");
    // Opened from the library, the page gets the catalog's materials and none of the lists that
    // belong to a news feed.
    EXPECT_TRUE(options.library);
    EXPECT_FALSE(options.savedFeed);
    EXPECT_TRUE(options.feedItems.empty() && options.visibleIds.isEmpty());
    EXPECT_EQ(options.materials.size(), 3);
    EXPECT_EQ(options.mark, mark);
    EXPECT_EQ(options.query, "свет");
    ASSERT_TRUE(waitUntil([&] { return material->reader() || material->failure(); }));
    ASSERT_FALSE(material->failure());
    settle();
    EXPECT_TRUE(findText(*window, "Материал ferritin")) << "the title heads the reader";
    // The material's own answer names no other material, so this link can only come from the
    // catalog that was passed along.
    EXPECT_TRUE(visible("related-hepcidin"));
    EXPECT_TRUE(visible("articleQuery")) << "the reader opens searching for the query";
    saveScreenshot("library_material_searched_from_library", *window);
    click(visible("closeArticleSearch"));
    settle();
    saveScreenshot("library_material_from_library", *window);
    EXPECT_FALSE(opened.isDone());
    click(visible("materialBack"));
    ASSERT_TRUE(waitUntil([&] { return opened.isDone(); }));
}

// The thumbnail grows with the intro but stays within 70 and 132: a width of 200 gives the least,
// 300 gives 93 and 600 gives the most. Only at 200 does the title move above it; otherwise it
// stands to the right.
TEST(LibraryIntroLayout, PutsTheTitleAboveAThumbnailOfSeventyToOneHundredThirtyTwoPixels) {
    struct Case {
        int width;
        int thumbnail;
        bool titleAbove;
    };
    for (const Case& item : {Case{200, 70, true}, Case{300, 93, false}, Case{600, 132, false}}) {
        auto* intro = new LibraryIntro([] {});
        TestWindow window(intro, {item.width, 200});
        QWidget* thumbnail = intro->findChild<QWidget*>("libraryIntroThumbnail");
        QWidget* title = intro->findChild<QWidget*>("libraryIntroTitle");
        EXPECT_EQ(intro->width(), item.width);
        EXPECT_EQ(thumbnail->width(), item.thumbnail) << item.width;
        EXPECT_EQ(thumbnail->mapTo(intro, QPoint()).x(), 10) << "the margin";
        // The picture keeps 16 to 9, rounded to whole pixels: 70 gives 39, 93 gives 52 and 132
        // gives 74.
        EXPECT_EQ(thumbnail->height(), qRound(item.thumbnail * 9.0 / 16)) << item.width;
        EXPECT_EQ(title->geometry().bottom() < thumbnail->y(), item.titleAbove) << item.width;
        // QRect::bottom() and right() are the last pixels inside, so one is taken off or added to
        // get the true gap: 8 between title and picture when stacked, 12 when side by side.
        if (item.titleAbove)
            EXPECT_EQ(thumbnail->y() - title->geometry().bottom() - 1, 8);
        else
            EXPECT_EQ(title->x(), thumbnail->geometry().right() + 1 + 12);
    }
}

TEST(ReadingShelfProgress, RoundsIntoOneToNinetyNineBeforeTheEnd) {
    struct Case {
        double at;
        const char* label;
    };
    // 0.004 rounds to 0 and is raised to 1%, 0.996 rounds to 100 and is held at 99%, so 100% is
    // left for the end itself. 0.125 is 12.5 and rounds up to 13%, and a position past the end,
    // 1.5, still reads 100%.
    for (const Case& item : {Case{0.004, "1%"}, Case{0.996, "99%"}, Case{1, "100%"},
                             Case{0.5, "50%"}, Case{0.125, "13%"}, Case{1.5, "100%"}})
        EXPECT_EQ(readingProgressLabel(item.at), item.label) << item.at;
}

TEST(ReadingShelfShare, ListsTheLatestThenBookmarksAndPositionsOfKnownMaterials) {
    const QList<CatalogMaterial> materials = {
        {.id = "a", .title = "Альфа"}, {.id = "b", .title = "Бета"}, {.id = "c", .title = "Гамма"}};
    ReadingPlaces places;
    // "gone" is in the history, the bookmarks and the positions but not among the materials, so it
    // must be passed over in each. The latest material is then "b", and "a" appears only through
    // its bookmark, not as an older visit.
    places.history = {"gone", "b", "a"};
    places.bookmarks = {"a", "gone"};
    places.positions = {{"b", 0.42}, {"gone", 0.3}};
    EXPECT_THAT(LibraryReadingShelf::shareLines(places, materials),
                ElementsAre("Последний материал — Бета", "Альфа · Закладка",
                            "Бета · Позиция в статье — 42%"));
}

} // namespace
} // namespace veltram::test
