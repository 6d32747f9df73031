/*
 * Pins the content of the doping catalogue and the behaviour of its search. Expected sizes are
 * literals, so adding or removing an entry means changing the matching numbers here. The substance
 * list is checked first, then the flat list of studies, then the grouping of studies that share a
 * link. Search tests go through namesFound, which reduces a result to names, so that one
 * comparison covers both which substances matched and their order.
 */
#include "references/doping_catalog.h"

#include "engine/runtime/text_checks.h"
#include "tests/support/testing.h"

#include <QSet>
#include <QUrl>

namespace veltram::test {
namespace {

using testing::ElementsAre;

QStringList namesFound(const QString& query) {
    QStringList names;
    for (const DopingSubstance* substance : searchDopingCatalog(query).substances)
        names.push_back(substance->name);
    return names;
}

TEST(DopingCatalog, HoldsTheListInItsOrderWithUniqueNames) {
    const auto& substances = dopingSubstances();
    ASSERT_EQ(substances.size(), 68u);
    EXPECT_EQ(substances.front().name, "Тестостерон");
    EXPECT_EQ(substances[16].name, "Метриболон");
    EXPECT_EQ(substances.back().latinName, "Ethylestrenol");
    QSet<QString> names;
    QSet<QString> latinNames;
    int withForms = 0;
    int unstudied = 0;
    for (const DopingSubstance& substance : substances) {
        names.insert(substance.name);
        latinNames.insert(substance.latinName);
        withForms += substance.forms.isEmpty() ? 0 : 1;
        EXPECT_FALSE(substance.detection.isEmpty()) << substance.name.toStdString();
        // With 68 substances, 23 of them without studies, 45 have one or two. The 49 observations
        // expected in the next test then come from 41 substances with one study and 4 with two, as
        // 41 + 2 * 4 = 49.
        EXPECT_LE(substance.studies.size(), 2u);
        // The placeholder text has to stand exactly where there are no studies: neither a studied
        // substance with it nor an unstudied one without it passes.
        const bool unknown = substance.detection == QString::fromUtf16(dopingDetectionUnknown);
        EXPECT_EQ(unknown, substance.studies.empty()) << substance.name.toStdString();
        unstudied += substance.studies.empty() ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 68);
    EXPECT_EQ(latinNames.size(), 68);
    EXPECT_EQ(withForms, 27);
    EXPECT_EQ(unstudied, 23);
}

TEST(DopingCatalog, FlattensTheStudiesInCatalogueOrder) {
    const auto& studies = dopingObservations();
    ASSERT_EQ(studies.size(), 49u);
    EXPECT_EQ(studies[0].id, "И01");
    EXPECT_EQ(studies[1].id, "И02");
    EXPECT_EQ(studies[2].id, "И03");
    // Ids do not follow positions: index 18 holds И35, so sorting by id would not give this order.
    EXPECT_EQ(studies[18].id, "И35");
    QSet<QString> ids;
    for (const DopingStudy& study : studies) {
        ids.insert(study.id);
        EXPECT_TRUE(engine::WholeTextPattern("И[0-9]{2}").matches(study.id));
        EXPECT_EQ(study.analysis.count(" · "), 2) << study.id.toStdString();
        const QUrl link(study.link);
        EXPECT_EQ(link.scheme(), "https") << study.id.toStdString();
        EXPECT_FALSE(link.host().isEmpty());
        for (const QString& text : {study.design, study.finding})
            EXPECT_FALSE(text.isEmpty()) << study.id.toStdString();
    }
    EXPECT_EQ(ids.size(), 49);
}

TEST(DopingCatalog, GroupsStudiesByPublication) {
    // Four links are shared, by 3, 2, 2 and 2 observations. Those 9 count as 4 publications, so 49
    // - 9 + 4 = 44.
    EXPECT_EQ(dopingPublicationCount(), 44);
    std::map<QString, const DopingStudy*> byId;
    for (const DopingStudy& study : dopingObservations())
        byId[study.id] = &study;
    EXPECT_THAT(observationIdsOf(*byId["И32"]), ElementsAre("И31", "И32", "И33"));
    EXPECT_THAT(observationIdsOf(*byId["И29"]), ElementsAre("И28", "И29"));
    EXPECT_THAT(observationIdsOf(*byId["И14"]), ElementsAre("И14", "И25"));
    EXPECT_THAT(observationIdsOf(*byId["И24"]), ElementsAre("И15", "И24"));
    EXPECT_THAT(observationIdsOf(*byId["И01"]), ElementsAre("И01"));
    // A study outside the catalogue still gets its own id back, not an empty list.
    const DopingStudy stranger{"И99", {}, {}, {}, "https://example.org/"};
    EXPECT_THAT(observationIdsOf(stranger), ElementsAre("И99"));

    EXPECT_EQ(publicationLabels().size(), 4);
    int labelled = 0;
    for (const DopingStudy& study : dopingObservations()) {
        const bool shared = observationIdsOf(study).size() > 1;
        // A link without a label yields an empty string, so this demands a label for shared
        // publications and none for the others.
        EXPECT_EQ(!publicationLabels().value(study.link).isEmpty(), shared)
            << study.id.toStdString();
        labelled += shared ? 1 : 0;
    }
    EXPECT_EQ(labelled, 9);
    EXPECT_TRUE(publicationLabels().value(byId["И14"]->link).endsWith(", 2012"));
    EXPECT_TRUE(publicationLabels().value(byId["И15"]->link).endsWith(" и соавт., 2017"));
    EXPECT_TRUE(publicationLabels().value(byId["И28"]->link).endsWith(", 2022"));
    EXPECT_TRUE(publicationLabels().value(byId["И31"]->link).endsWith(" и соавт., 2017"));
}

// Word order, letter case and extra spaces do not matter. A study id counts only in full, so "И31"
// finds a substance and "И3" finds none, and a Latin "i" is accepted in place of "И".
TEST(DopingCatalog, FindsByEveryWordOrByAWholeStudyId) {
    struct Case {
        QString query;
        QStringList names;
    };
    // A non-breaking hyphen, U+2011, has to match the plain hyphen in the catalogue name.
    const QString nbHyphen = QString("эпи") + QChar(0x2011) + "дигидротестостерон";
    const Case cases[] = {
        {"ДГТ", {"Андростанолон"}},
        {"И31", {"Андростанолон"}},
        {"и31", {"Андростанолон"}},
        {"i31", {"Андростанолон"}},
        {"I31", {"Андростанолон"}},
        {"  И31 ", {"Андростанолон"}},
        {"И3", {}},
        {"тестостерона ундеканоат", {"Тестостерон"}},
        {"ундеканоат   тестостерона", {"Тестостерон"}},
        {"сустанон", {"Тестостерон"}},
        {"СУСТАНОН", {"Тестостерон"}},
        {nbHyphen, {"Эпи-дигидротестостерон"}},
        {"И33", {"Эпиандростерон"}},
        {"метандиенон дианабол", {"Метандиенон"}},
        {"минута", {}},
        // The detection text and the studies are not searched.
        {"IRMS", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesFound(c.query), c.names) << c.query.toStdString();
}

TEST(DopingCatalog, ListsMatchesInCatalogueOrder) {
    const QStringList latin = namesFound("Testosterone");
    EXPECT_EQ(latin.size(), 11);
    const QStringList cyrillic = namesFound("тестостерон");
    EXPECT_EQ(cyrillic.size(), 13);
    EXPECT_EQ(cyrillic.front(), "Тестостерон");
    // This hit's name lacks the query, so the search reads more than the displayed name.
    EXPECT_EQ(cyrillic[1], "Нандролон");
    EXPECT_EQ(cyrillic.back(), "Эпитестостерон");
    // Filtering the full catalogue by the hits puts them in catalogue order, whatever order the
    // search returned.
    QStringList ordered;
    for (const DopingSubstance& substance : dopingSubstances())
        if (cyrillic.contains(substance.name))
            ordered.push_back(substance.name);
    EXPECT_EQ(cyrillic, ordered);
}

TEST(DopingCatalog, ReadsЁAsЕ) {
    EXPECT_EQ(normalizeDopingText("Ёжик ё"), "ежик е");
    // No substance has "ё", so a query with it finds what the same query with "е" finds.
    EXPECT_EQ(namesFound("эфиры тренболона ацетат"), namesFound("эфиры тренболона ацЁтат"));
    // The comparison above would also hold for two empty results; this count shows that a query
    // with "Ё" does match.
    EXPECT_EQ(namesFound("ацЁтат").size(), 2);
}

TEST(DopingCatalog, ABlankQueryListsEverything) {
    // Three spaces normalise to an empty query, which filters nothing out.
    const DopingSearch search = searchDopingCatalog("   ");
    EXPECT_TRUE(search.query.isEmpty());
    EXPECT_EQ(search.substances.size(), 68u);
}

TEST(DopingRules, AreSixWithHttpsLinks) {
    ASSERT_EQ(dopingRules().size(), 6u);
    EXPECT_EQ(dopingRules().front().title, "WADA 2026");
    EXPECT_EQ(dopingRules().back().title, "Эфиры");
    for (const DopingRule& rule : dopingRules())
        EXPECT_EQ(QUrl(rule.link).scheme(), "https") << rule.title.toStdString();
}

} // namespace
} // namespace veltram::test
