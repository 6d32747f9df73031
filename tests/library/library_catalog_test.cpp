/*
 * Checks the functions that turn the service's catalog and search answers into sections, groups,
 * matches and related materials, along with the built-in outline behind them. catalogSections()
 * chooses between the service's sections and that outline and appends sections for categories the
 * chosen list does not cover; materialsInSection() and libraryGroups() then work with such
 * sections. The pure functions get hand-made data, and the fixture at the end sends the two
 * requests through a fake backend. Broken JSON is handled in two ways: a malformed catalog item
 * rejects the whole answer, while a malformed section or search match is skipped.
 */
#include "library/library_catalog.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Summary and image stay at their defaults. An empty category is a case of its own: such a
// material goes to the uncategorized section.
CatalogMaterial material(QString id, QString title, QString category = {}, QString topic = {}) {
    return {.id = std::move(id),
            .title = std::move(title),
            .category = std::move(category),
            .topic = std::move(topic)};
}

QStringList ids(const QList<LibrarySection>& sections) {
    QStringList ids;
    for (const LibrarySection& section : sections)
        ids.append(section.id());
    return ids;
}

QStringList ids(const QList<CatalogMaterial>& materials) {
    QStringList ids;
    for (const CatalogMaterial& material : materials)
        ids.append(material.id);
    return ids;
}

TEST(LibraryOutline, HoldsTheTwentyFourSectionsWithTheirTopics) {
    const QList<LibrarySection>& sections = librarySections();
    ASSERT_EQ(sections.size(), 24);
    EXPECT_EQ(sections[0].id(), "labs");
    EXPECT_EQ(sections[0].topics().size(), 20);
    EXPECT_EQ(sections[0].topics()[9], "Липопротеин (а)");
    // Slashes are part of a topic's name; the bar is what separates topics.
    EXPECT_EQ(sections[2].topics()[0], "Тестостерон / Сустанон / Небидо");
    EXPECT_EQ(sections[6].topics().size(), 25);
    // A section may have no topics, so code that uses them can't count on a first one.
    EXPECT_THAT(sections[19].topics(), IsEmpty());
    EXPECT_EQ(sections[23].title(), "Что делать, если");
    EXPECT_EQ(sections[23].topics().back(), "Посыпались волосы");
}

TEST(LibrarySectionText, SplitsOnBarsAndDropsOnlyEmptyPieces) {
    // The spaces around y survive, because splitting does not trim.
    EXPECT_THAT(LibrarySection("a", "A", u"|x| y ||z|").topics(), ElementsAre("x", " y ", "z"));
}

TEST(CatalogSections, UnusableOutlinesFallBackToTheBuiltInOne) {
    // These four add two sections: Грибы is trimmed and found in the outline, the blank and the
    // empty category share one section, and Новый раздел gets its own, so 24 + 2 = 26.
    const QList<CatalogMaterial> materials = {
        material("1", "Мицелий", " Грибы "), material("2", "Без темы", "  "),
        material("3", "Новое", "Новый раздел"), material("4", "Ещё", "")};
    // No element here is usable: a title that is not a string, a blank title, topics that are not
    // an array, and a bare number. With nothing left, the result is the same as for an empty
    // array.
    const Json badTitles = Json::parse(R"([{"id":"a","title":5,"topics":[]},
                                          {"id":"b","title":"  ","topics":[]},
                                          {"id":"c","title":"C","topics":"x"}, 7])");
    for (const Json& value : {Json(), Json::object(), Json::array(), Json("labs"), badTitles}) {
        const QList<LibrarySection> sections = catalogSections(value, materials);
        ASSERT_EQ(sections.size(), 26) << value.dump();
        EXPECT_EQ(sections.first(24), librarySections());
        EXPECT_EQ(sections[24], LibrarySection("reader:uncategorized", "Без раздела"));
        // The id is built from the category's text, so materials with the same category land in
        // the same section.
        EXPECT_EQ(sections[25], LibrarySection("custom:Новый раздел", "Новый раздел"));
    }
}

TEST(CatalogSections, TakesTheServiceSectionsTrimmedAndFirstByTitle) {
    // Titles are trimmed before they are compared, so y repeats x and is dropped, while the
    // lower-case title of z counts as a different one.
    const Json sections = Json::parse(R"([
        {"id":" x ","title":"  Анализы ","topics":["a|b","",3,"c"]},
        {"id":"y","title":"Анализы","topics":["d"]},
        {"id":"z","title":"анализы","topics":[]}])");
    const QList<LibrarySection> result =
        catalogSections(sections, {material("1", "t", "Анализы"), material("2", "t", "Грибы")});
    ASSERT_EQ(result.size(), 3);
    // The id, unlike the title, keeps its spaces.
    EXPECT_EQ(result[0].id(), " x ");
    EXPECT_EQ(result[0].title(), "Анализы");
    // The bar splits the service's topics too: a|b becomes two. The empty string and the number 3
    // are dropped without rejecting the section.
    EXPECT_THAT(result[0].topics(), ElementsAre("a", "b", "c"));
    EXPECT_EQ(result[1].title(), "анализы");
    // The built-in outline has Грибы, but it is not consulted once the service's list is usable,
    // so the category gets a custom section.
    EXPECT_EQ(result[2], LibrarySection("custom:Грибы", "Грибы"));
}

TEST(MaterialsInSection, MatchesTrimmedCategoriesByTitle) {
    const QList<CatalogMaterial> materials = {material("1", "a", " Грибы"), material("2", "b", ""),
                                              material("3", "c", "Грибы "),
                                              material("4", "d", " ")};
    const LibrarySection mushrooms("mushrooms", "Грибы");
    EXPECT_THAT(ids(materialsInSection(materials, mushrooms)), ElementsAre("1", "3"));
    // Materials without a category are tied to the id reader:uncategorized. A section that merely
    // carries the title Без раздела gets none of them, and the right id gets them under any title.
    EXPECT_THAT(ids(materialsInSection(materials, LibrarySection("other", "Без раздела"))),
                IsEmpty());
    EXPECT_THAT(ids(materialsInSection(materials, LibrarySection("reader:uncategorized", "Иное"))),
                ElementsAre("2", "4"));
}

TEST(LibraryGroups, FollowTheWorkingListAndPutTheRestLast) {
    // nullptr becomes a JSON null, which selects the built-in outline. The two materials add an
    // uncategorized and a custom section, and both end up in the last group.
    const QList<LibraryGroup> builtIn =
        libraryGroups(catalogSections(nullptr, {material("1", "t"), material("2", "t", "X")}));
    ASSERT_EQ(builtIn.size(), 8);
    EXPECT_EQ(builtIn[0].title, "Основы и практика");
    EXPECT_THAT(ids(builtIn[0].sections), ElementsAre("basics"));
    // The outline starts with labs, yet it lands in the second group: the order of the groups does
    // not follow the outline.
    EXPECT_THAT(ids(builtIn[1].sections), ElementsAre("labs", "pct", "problems"));
    EXPECT_EQ(builtIn[7].title, "Другие темы");
    EXPECT_THAT(ids(builtIn[7].sections), ElementsAre("reader:uncategorized", "custom:X"));

    const QList<LibraryGroup> service =
        libraryGroups({LibrarySection("oral", "O"), LibrarySection("new", "N"),
                       LibrarySection("injectable", "I")});
    // Groups left without sections are omitted, so there are two here against the eight above. The
    // unknown id new goes to the last group although it stood between the other two.
    ASSERT_EQ(service.size(), 2);
    EXPECT_EQ(service[0].title, "Анаболические препараты");
    EXPECT_THAT(ids(service[0].sections), ElementsAre("oral", "injectable"));
    EXPECT_THAT(ids(service[1].sections), ElementsAre("new"));
}

TEST(LibraryTextMatches, MatchesEveryQueryWordInsideSomeWord) {
    const QString text = QStringLiteral("Тренболон: ацетат и энантат. Ёмкость — 10 мл");
    const struct {
        // A query word may sit anywhere inside a word of the text; word order, case and the choice
        // between ё and е make no difference. One word without a match fails the query, as масса
        // does. A query that holds no words, being empty or just punctuation, matches.
        const char* query;
        bool matches;
    } cases[] = {
        {"ЭНАН ТРЕН", true}, {"ацет тренбол", true},     {"емкость", true}, {"болон", true},
        {"10", true},        {"тренболон масса", false}, {"!?—", true},     {"", true},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(libraryTextMatches(text, QString::fromUtf8(entry.query)), entry.matches)
            << entry.query;
}

TEST(RelatedMaterials, ScoresTopicCategoryAndSharedTermsBestFirst) {
    // The ids s and a occur twice: the second s must not be offered as related to itself, and a
    // may be returned once. The result stops at three, so b, which ties with c but follows it by
    // title, falls off the end.
    const QList<CatalogMaterial> materials = {
        material("s", "Разбор курса тренболона", "Стероиды", "Тренболон"),
        material("a", "Что такое ацетат", "Стероиды", "Тренболон"),
        material("b", "Тренболон и сон", "Прочее", ""),
        material("c", "Курса нет", "Иное", ""),
        material("s", "Копия", "Стероиды", "Тренболон"),
        material("d", "Разбор", "Иное", ""),
        material("e", "Болит", "Стероиды", ""),
        material("a", "Второй", "Стероиды", "Тренболон"),
    };
    // a: topic, category and "тренболон" 17; e: category 3; b and c: one shared word 2 each, in
    // title order; d shares only a stop word.
    EXPECT_THAT(ids(relatedMaterials("s", materials)), ElementsAre("a", "e", "c"));
    // An id that is not in the list gives an empty result, not an error.
    EXPECT_THAT(relatedMaterials("missing", materials), IsEmpty());

    // Equal blanks earn no points; otherwise materials with no category or topic would all be
    // related to one another.
    const QList<CatalogMaterial> blank = {material("x", "Один", "", " "),
                                          material("y", "Два", "", " ")};
    EXPECT_THAT(relatedMaterials("x", blank), IsEmpty());
}

TEST(CatalogAnswer, ReadsMaterialsAndRejectsAnyMalformedOne) {
    // A null summary is read as absent and not as a wrong type, and null sections select the
    // built-in outline.
    const Json answer = Json::parse(R"({"items":[
        {"id":"1","title":"A","summary":null,"category":"Грибы","image":"/v1/media/a.jpg"},
        {"id":"2","title":"B","topic":"t"}],"sections":null})");
    const LibraryContents catalog = LibraryContents::fromJson(answer);
    ASSERT_EQ(catalog.materials.size(), 2);
    EXPECT_EQ(catalog.materials[0],
              (CatalogMaterial{
                  .id = "1", .title = "A", .category = "Грибы", .image = "/v1/media/a.jpg"}));
    EXPECT_EQ(catalog.materials[1].topic, "t");
    // The 24 built-in sections and the uncategorized one for the second item make 25; Грибы is
    // already in the outline.
    EXPECT_EQ(catalog.sections.size(), 25);

    // One wrong field spoils the whole answer: in the last case the first item is well formed and
    // the second has an array as its summary, and still the call throws.
    for (const char* bad :
         {R"({})", R"({"items":{}})", R"({"items":[1]})", R"({"items":[{"id":1,"title":"A"}]})",
          R"({"items":[{"id":"1"}]})", R"({"items":[{"id":"1","title":"A","image":5}]})",
          R"({"items":[{"id":"1","title":"A"},{"id":"2","title":"B","summary":[]}]})"}) {
        EXPECT_EQ(failureOf<FormatError>([&] { LibraryContents::fromJson(Json::parse(bad)); }),
                  "Не удалось прочитать ответ сервера")
            << bad;
    }
}

TEST(SearchAnswer, KeepsKnownIdsAtTheirFirstPlaceWithTheirLastValue) {
    const QList<CatalogMaterial> materials = {material("a", "A"), material("b", "B"),
                                              material("c", "C")};
    // Traced by id: b is placed first, and its later false replaces true. Next comes a, whose
    // string counts as false until the later true replaces it. For c the number 1 is not a boolean
    // and counts as false. The unknown id, the bare 5 and the numeric id are skipped.
    const Json answer = Json::parse(R"({"matches":[
        {"id":"b","inText":true}, 5, {"id":"zzz","inText":true}, {"id":7},
        {"id":"a","inText":"true"}, {"id":"b","inText":false}, {"id":"c","inText":1},
        {"id":"a","inText":true}]})");
    EXPECT_THAT(librarySearchMatches(answer, materials),
                ElementsAre(LibrarySearchMatch{"b", false}, LibrarySearchMatch{"a", true},
                            LibrarySearchMatch{"c", false}));
    // A missing matches list is an error, whereas bad entries inside the list are not.
    EXPECT_EQ(failureOf<FormatError>([&] { librarySearchMatches(Json::object(), materials); }),
              "Не удалось прочитать ответ сервера");
}

class LibraryExchanges : public testing::Test {
protected:
    ScopedFakeSecureStore store;
    FakeBackend backend;
};

TEST_F(LibraryExchanges, ReadTheCatalogAndSearchWithTheTrimmedQuery) {
    backend.transport.answer("library", Json::parse(R"({"items":[{"id":"a","title":"A"}]})"));
    const LibraryContents catalog = await(fetchLibraryCatalog(backend));
    EXPECT_THAT(ids(catalog.materials), ElementsAre("a"));
    ASSERT_EQ(backend.transport.requests.size(), 1u);
    EXPECT_EQ(backend.transport.requests[0].method, HttpMethod::get);
    EXPECT_EQ(backend.transport.requests[0].token, std::nullopt);

    // Signed out, the search fails before anything is sent, so the request count stays at one.
    EXPECT_EQ(failureOf<ApiException>(searchLibrary(backend, "ферритин", catalog.materials)),
              "Войдите в аккаунт");
    EXPECT_EQ(backend.transport.requests.size(), 1u);

    backend.signIn("anna");
    backend.transport.answer("library/search",
                             Json::parse(R"({"matches":[{"id":"a","inText":true},{"id":"x"}]})"));
    EXPECT_THAT(await(searchLibrary(backend, "  ферритин ", catalog.materials)),
                ElementsAre(LibrarySearchMatch{"a", true}));
    // The catalog request from before the sign-in is no longer in the log, so the search is at
    // index 0.
    ASSERT_EQ(backend.transport.requests.size(), 1u);
    const ApiRequest& search = backend.transport.requests[0];
    EXPECT_EQ(search.method, HttpMethod::post);
    EXPECT_EQ(search.token, "token-anna");
    EXPECT_EQ(encodeJson(search.body), R"({"query":"ферритин"})");
}

} // namespace
} // namespace veltram::test
