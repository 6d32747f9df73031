/*
 * Runs a LibraryCatalogState against a fake transport and pins what it shows while loads, searches
 * and account changes overlap. Building the state already starts a load, so a test sets up the
 * transport first, calls make(), and then uses settle() before it looks at the result. A query
 * goes through filter() for the local match and searchArticles() for the service's match inside
 * the texts. State and test share the fixture's backend, which is how a sign-in or a late answer
 * reaches a state that already exists.
 */
#include "library/library_catalog_state.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QStringList ids(const QList<CatalogMaterial>& materials) {
    QStringList ids;
    for (const CatalogMaterial& material : materials)
        ids.append(material.id);
    return ids;
}

// Four items for three sections, with the cases the tests lean on: a and c share a topic, only a
// has a summary, the topic of d is not listed under its section, and no item belongs to heart. The
// items are in neither topic nor title order, so a sorted result can't come from the input order.
const char* const catalogAnswer = R"({
    "sections": [
        {"id": "iron", "title": "Железо", "topics": ["Ферритин", "Гепсидин"]},
        {"id": "sleep", "title": "Сон", "topics": ["Мелатонин"]},
        {"id": "heart", "title": "Сердце", "topics": ["Давление", "Пульс"]}
    ],
    "items": [
        {"id": "b", "title": "Гепсидин и анемия", "category": "Железо", "topic": "Гепсидин"},
        {"id": "a", "title": "Ферритин: норма", "category": "Железо", "topic": "Ферритин",
         "summary": "Как читать анализ"},
        {"id": "c", "title": "Азбука железа", "category": "Железо", "topic": "Ферритин"},
        {"id": "d", "title": "Сон спортсмена", "category": "Сон", "topic": "Режим"}
    ]
})";

class LibraryCatalogStateTest : public testing::Test {
protected:
    // The first load is under way when this returns. The state works on the fixture's backend and
    // must be gone before it; the tests keep the state in a local variable for that.
    std::unique_ptr<LibraryCatalogState> make(LibrarySelectionHandle selection = {}) {
        auto state = std::make_unique<LibraryCatalogState>(backend, std::move(selection), true);
        return state;
    }
    void answerCatalog() { backend.transport.answer("library", Json::parse(catalogAnswer)); }
    // Once loading() clears, drainEvents() runs what is still queued, so callbacks due after the
    // load have happened before a test checks them. With no load running the wait ends at once, so
    // settle() does not prove that a load took place.
    static void settle(LibraryCatalogState& state) {
        EXPECT_TRUE(waitUntil([&state] { return !state.loading(); }));
        drainEvents();
    }
    // Counts the exact path, so requests to library/search are left out.
    int catalogRequests() const {
        return static_cast<int>(backend.transport.paths().count("library"));
    }

    // Declared before backend, so it is in place while the backend is built and is removed after
    // the backend is destroyed.
    ScopedFakeSecureStore store;
    FakeBackend backend;
};

TEST_F(LibraryCatalogStateTest, PublishesSectionsSortedByTopicThenTitle) {
    answerCatalog();
    auto state = make();
    EXPECT_TRUE(state->loading());
    EXPECT_EQ(state->sections(), librarySections()) << "the built-in outline while loading";
    settle(*state);
    ASSERT_TRUE(state->ready());
    const QList<PublishedSection> published = state->publishedSections();
    // No material belongs to heart, which leaves two of the three sections.
    ASSERT_EQ(published.size(), 2);
    EXPECT_EQ(published[0].section.id(), "iron");
    // Ферритин stands before Гепсидин in the section's topics, so c and a precede b; within
    // Ферритин, the title Азбука железа sorts before Ферритин: норма.
    EXPECT_THAT(ids(published[0].materials), ElementsAre("c", "a", "b"))
        << "by the topic's place, ties by title";
    // Режим is not among the topics of sleep, yet d is still published under its category.
    EXPECT_THAT(ids(published[1].materials), ElementsAre("d"));
    EXPECT_FALSE(state->showsEmpty());
}

TEST_F(LibraryCatalogStateTest, AFailedLoadShowsTheOutlineAndIsAlwaysAskedAgain) {
    backend.transport.fail("library", ApiException("Сервер недоступен", 503));
    auto state = make();
    settle(*state);
    EXPECT_EQ(state->loadError(), "Сервер недоступен");
    EXPECT_TRUE(state->allTopics()) << "nothing to publish";
    EXPECT_EQ(state->sections(), librarySections());
    EXPECT_FALSE(state->showsEmpty());
    state->setAllTopics(false);
    EXPECT_TRUE(state->allTopics()) << "«Опубликовано» stays off until a load succeeds";

    answerCatalog();
    await(state->load());
    EXPECT_FALSE(state->loadError());
    EXPECT_FALSE(state->allTopics());
    await(state->load());
    // One request from the construction and two from the load() calls make three.
    EXPECT_EQ(catalogRequests(), 3) << "never kept: every load asks the service";

    // A numeric id and no title make the answer unreadable. The four materials of the previous
    // load are not kept behind the error.
    backend.transport.answer("library", Json::parse(R"({"items":[{"id":5}]})"));
    await(state->load());
    EXPECT_EQ(state->loadError(), "Не удалось прочитать ответ сервера");
    EXPECT_THAT(state->materials(), IsEmpty());
}

TEST_F(LibraryCatalogStateTest, AnOlderLoadIsDroppedWhenANewerOneStarted) {
    // The hold is registered before make(), so the first load stays open; answerCatalog() comes
    // after it and serves the second. Registering the answer earlier would let the first load
    // finish, and nothing would be left to overtake.
    Completer<Json> first = backend.transport.hold("library");
    auto state = make();
    answerCatalog();
    spawn(state->load());
    settle(*state);
    // The first request ends last, when the catalog is already in place. Taking its result would
    // put an error over four loaded materials.
    first.fail(ApiException("старый ответ", 500));
    drainEvents();
    EXPECT_FALSE(state->loadError()) << "the first load's failure is superseded";
    EXPECT_EQ(state->materials().size(), 4);
}

TEST_F(LibraryCatalogStateTest, SearchesLocallyAndThenInsideTheTexts) {
    answerCatalog();
    backend.signIn("anna");
    auto state = make();
    settle(*state);

    state->filter("  ферритин ");
    EXPECT_EQ(state->query(), "ферритин");
    // In c the word occurs in the topic alone, so the local search reads more than titles.
    EXPECT_THAT(ids(state->results()), ElementsAre("a", "c"));

    backend.transport.answer(
        "library/search",
        Json::parse(R"({"matches":[{"id":"d","inText":true},{"id":"x"},{"id":"a"}]})"));
    await(state->searchArticles());
    ASSERT_TRUE(state->textMatches());
    EXPECT_THAT(ids(state->results()), ElementsAre("d", "a", "c"))
        << "the service's first, a text match not in the catalog dropped, then the local ones";
    EXPECT_TRUE(state->matchedInText("d"));
    // The answer named a without inText: it keeps the place the service gave it but is not marked
    // as found in the text.
    EXPECT_FALSE(state->matchedInText("a"));

    state->filter("ферритин анализ");
    EXPECT_FALSE(state->textMatches()) << "a new query drops the text matches";
    // Both words have to match: a has анализ in its summary, c has it nowhere.
    EXPECT_THAT(ids(state->results()), ElementsAre("a"));
}

TEST_F(LibraryCatalogStateTest, ASearchAnswerForAnEarlierQueryIsDropped) {
    answerCatalog();
    backend.signIn("anna");
    auto state = make();
    settle(*state);
    state->filter("ферритин");
    Completer<Json> answer = backend.transport.hold("library/search");
    spawn(state->searchArticles());
    // Lets the spawned search get as far as its request, so that the query changes while the
    // answer is outstanding.
    drainEvents();
    EXPECT_TRUE(state->searchRunning());
    state->filter("гепсидин");
    EXPECT_FALSE(state->searchRunning());
    answer.complete(Json::parse(R"({"matches":[{"id":"d","inText":true}]})"));
    drainEvents();
    EXPECT_FALSE(state->textMatches());
    // Had the late answer counted, d would be listed too, since the catalog holds it.
    EXPECT_THAT(ids(state->results()), ElementsAre("b"));
}

TEST_F(LibraryCatalogStateTest, TheFullTextSearchChecksTheLengthAndNamesFailures) {
    answerCatalog();
    backend.signIn("anna");
    auto state = make();
    settle(*state);
    // Taken after settle(), so the catalog request is not mistaken for one sent by a search.
    const std::size_t before = backend.transport.requests.size();
    // Lengths 1 and 121 lie just outside the accepted range of 2 to 120; the 120 characters used
    // further down are the longest query that is sent.
    for (const QString& query : {QString("ж"), QString(121, u'ж')}) {
        state->filter(query);
        await(state->searchArticles());
        EXPECT_EQ(state->searchNote(), "Введите от 2 до 120 символов");
    }
    EXPECT_EQ(backend.transport.requests.size(), before) << "nothing is sent";

    struct Case {
        int status;
        const char* note;
    };
    for (const Case& item : {Case{400, "Введите от 1 до 12 слов для поиска"},
                             Case{429, "Слишком много запросов. Повторите поиск через минуту"},
                             Case{0, "Поиск по текстам недоступен. Показываем совпадения в "
                                     "оглавлении"}}) {
        // The exception's own text, x, does not reach the note: the status picks the wording.
        backend.transport.fail("library/search", ApiException("x", item.status));
        state->filter(QString(120, u'ж'));
        await(state->searchArticles());
        EXPECT_EQ(state->searchNote(), item.note) << item.status;
        EXPECT_FALSE(state->searchRunning());
    }
}

TEST_F(LibraryCatalogStateTest, ThePlanKeepsTopicsThatNoMaterialCovers) {
    answerCatalog();
    auto state = make();
    settle(*state);
    state->setAllTopics(true);
    // With no query, coverage does not remove a section: iron is counted although both of its
    // topics have materials.
    EXPECT_EQ(state->planSections().size(), state->sections().size());

    state->filter("ферритин");
    EXPECT_THAT(state->planSections(), IsEmpty()) << "the topic is covered by a material";
    state->filter("гепсидин");
    EXPECT_THAT(state->planSections(), IsEmpty());
    state->filter("давление");
    ASSERT_EQ(state->planSections().size(), 1);
    EXPECT_THAT(state->shownTopics(state->planSections()[0]), ElementsAre("Давление"));
    state->filter("сердце");
    EXPECT_THAT(state->shownTopics(state->planSections()[0]), ElementsAre("Давление", "Пульс"))
        << "the section's title counts with each topic";
    state->filter("мелатонин");
    ASSERT_EQ(state->planSections().size(), 1);
    EXPECT_EQ(state->planSections()[0].id(), "sleep")
        << "a material of another topic leaves it uncovered";
}

TEST_F(LibraryCatalogStateTest, EmptyCardsTellWhatWasSearched) {
    // A readable answer without items counts as loaded, so showsEmpty() is true, where a failed
    // load leaves it false.
    backend.transport.answer("library", Json::parse(R"({"items":[]})"));
    auto state = make();
    settle(*state);
    EXPECT_TRUE(state->showsEmpty());
    EXPECT_EQ(state->emptyText(), "Велтрам ещё не опубликовал материалы");
    state->filter("нечто");
    EXPECT_TRUE(state->showsEmpty());
    EXPECT_EQ(state->emptyText(), "В опубликованных материалах ничего не найдено");
    state->setAllTopics(true);
    EXPECT_EQ(state->emptyText(), "В библиотеке ничего не найдено");
    state->resetFilters();
    EXPECT_EQ(state->query(), "");
    EXPECT_FALSE(state->allTopics());
}

TEST_F(LibraryCatalogStateTest, AChangeOfAccountClearsTheQueryAndAFirstSignInKeepsIt) {
    answerCatalog();
    auto state = make();
    settle(*state);
    state->filter("ферритин");
    state->setAllTopics(true);

    // settle() would also pass without a reload, so the generation number is the proof that
    // signing in started another load.
    const int generation = state->loadGeneration();
    backend.signIn("anna");
    settle(*state);
    EXPECT_GT(state->loadGeneration(), generation) << "and reloads";
    EXPECT_EQ(state->query(), "ферритин") << "a first sign-in keeps the query";
    EXPECT_EQ(state->fieldText(), "ферритин");
    EXPECT_TRUE(state->allTopics());

    // Going from one account to another clears the query, the field text and the mode, unlike the
    // step from signed out to anna.
    backend.signIn("boris");
    settle(*state);
    EXPECT_EQ(state->query(), "");
    EXPECT_EQ(state->fieldText(), "");
    EXPECT_FALSE(state->allTopics());

    state->filter("сон");
    backend.transport.answer("logout", {{"ok", true}});
    await(backend.logout());
    settle(*state);
    EXPECT_EQ(state->query(), "") << "signing out clears it too";
}

TEST_F(LibraryCatalogStateTest, ASelectionCountsOnlyWhenSignedInAndIsTakenOnce) {
    answerCatalog();
    // One const selection serves three states, so the fact that it was taken has to be recorded in
    // the state and not in the selection.
    const auto selection = std::make_shared<const LibrarySelection>(
        LibrarySelection{.materialId = "a", .query = "ферритин", .allTopics = true});
    {
        // The inner scope destroys this state before the sign-in, which would otherwise make it
        // reload as well.
        auto signedOut = make(selection);
        EXPECT_FALSE(signedOut->pendingMaterial());
        EXPECT_EQ(signedOut->query(), "");
        settle(*signedOut);
    }
    backend.signIn("anna");
    answerCatalog();
    auto state = make(selection);
    EXPECT_EQ(state->pendingMaterial(), "a");
    EXPECT_EQ(state->query(), "ферритин");
    EXPECT_TRUE(state->allTopics());
    int ready = 0;
    // Set after construction and before settle(): the call comes once the catalog has loaded, as
    // the material has to be looked up there.
    state->onPendingReady = [&ready] { ++ready; };
    settle(*state);
    EXPECT_EQ(ready, 1);
    // Starts as true, so the false expected below must have been written by takePendingMaterial().
    bool unavailable = true;
    const auto material = state->takePendingMaterial(unavailable);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->title, "Ферритин: норма");
    EXPECT_FALSE(state->takePendingMaterial(unavailable)) << "taken once";
    EXPECT_FALSE(unavailable);

    auto missing =
        make(std::make_shared<const LibrarySelection>(LibrarySelection{.materialId = "gone"}));
    settle(*missing);
    // An id that the loaded catalog lacks gives no material but sets the flag, which tells this
    // case from having nothing left to take.
    EXPECT_FALSE(missing->takePendingMaterial(unavailable));
    EXPECT_TRUE(unavailable);

    auto hidden = make(selection);
    hidden->setActive(false);
    settle(*hidden);
    EXPECT_FALSE(hidden->takePendingMaterial(unavailable));
    EXPECT_FALSE(unavailable) << "not reopened while the library is not on screen";
}

} // namespace
} // namespace veltram::test
