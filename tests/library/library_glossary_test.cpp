/*
 * Checks the glossary table and the two ways of finding terms in it: glossaryMentions() picks out
 * the terms named in a running text, and searchGlossary() answers a query, optionally within one
 * group. The two connect, since mentions found in a text can be passed to the search, which lists
 * those terms first. Mentions and search results refer to rows by pointer, so the table has to
 * outlive them. Small helpers turn the results into plain strings that are easy to compare and
 * read.
 */
#include "library/library_glossary.h"
#include "library/library_text.h"
#include "tests/support/testing.h"

#include <QSet>
#include <QUrl>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Row numbers start at 1, so row(1) is element 0 and row(70) the last one; 0 is out of range.
// Returning a reference needs glossaryTerms() to hand out a lasting list and not a temporary copy.
const GlossaryTerm& row(int number) {
    return glossaryTerms()[number - 1];
}

QStringList terms(const QList<const GlossaryTerm*>& found) {
    QStringList terms;
    for (const GlossaryTerm* term : found)
        terms.append(term->term);
    return terms;
}

// Joins the term with the text as it was found, so Ферритин=ферритина shows both which row matched
// and that the original form was kept.
QStringList mentioned(const GlossaryMentions& mentions) {
    QStringList pairs;
    for (const GlossaryMention& mention : mentions)
        pairs.append(mention.term->term + u'=' + mention.text);
    return pairs;
}

// Both ends are included: the ranges 1 to 3 and 5 to 5 give 1, 2, 3, 5.
QList<int> numbers(std::initializer_list<std::pair<int, int>> ranges) {
    QList<int> numbers;
    for (const auto& [first, last] : ranges) {
        for (int number = first; number <= last; ++number)
            numbers.append(number);
    }
    return numbers;
}

TEST(GlossaryTable, KeepsItsCountsLengthsAndQueries) {
    const QList<GlossaryTerm>& all = glossaryTerms();
    ASSERT_EQ(all.size(), 70);
    QMap<GlossaryGroup, int> groups;
    QSet<QString> folded;
    int ownQueries = 0;
    for (const GlossaryTerm& term : all) {
        ++groups[term.group];
        // Two terms that fold to the same text would leave this set smaller than the 70 rows.
        folded.insert(foldLibraryText(term.term));
        // The comparison adds 0 or 1. With 58 of 70 equal, 12 rows have a catalog query that
        // differs from their term.
        ownQueries += term.catalogQuery == term.term;
        // Sizes are in UTF-16 units. A new or edited definition has to stay between 61 and 171, or
        // these bounds must move with it.
        EXPECT_GE(term.definition.size(), 61) << term.term;
        EXPECT_LE(term.definition.size(), 171) << term.term;
        // A null QString compares equal to an empty one, so this also catches an alias that is an
        // empty string.
        EXPECT_FALSE(term.aliases.contains(QString())) << term.term;
    }
    // The four groups add up to the table: 38 + 11 + 18 + 3 = 70.
    EXPECT_EQ(groups.value(GlossaryGroup::labs), 38);
    EXPECT_EQ(groups.value(GlossaryGroup::training), 11);
    EXPECT_EQ(groups.value(GlossaryGroup::processes), 18);
    EXPECT_EQ(groups.value(GlossaryGroup::research), 3);
    EXPECT_EQ(folded.size(), 70);
    EXPECT_EQ(ownQueries, 58);
    EXPECT_EQ(row(2).definition, "Белок эритроцитов, который переносит кислород. В бланке анализа "
                                 "обычно указана его концентрация в крови.");
    EXPECT_EQ(row(41).definition,
              "Сумма поднятых весов за все повторы. Например, два подхода по 10 "
              "повторов со штангой 40 кг дают 800 кг тоннажа.");
    EXPECT_EQ(row(36).catalogQuery, "IGF-1");
    EXPECT_EQ(row(59).catalogQuery, "Анаболические стероиды");
    EXPECT_THAT(row(5).names(), ElementsAre("СРБ", "С-реактивный белок", "CRP",
                                            "C-реактивный белок", "С-реактивного белка"));
    // names() begins with the term itself, so a row without aliases gives a list of one.
    EXPECT_THAT(row(57).names(), ElementsAre("Инсулин"));
    EXPECT_EQ(glossaryGroupLabel(GlossaryGroup::research), "Исследования");
}

TEST(GlossaryTable, LinksEveryRowToItsPublisher) {
    const struct {
        const char* label;
        QList<int> rows;
    } publishers[] = {
        {"MedlinePlus", numbers({{1, 37}, {48, 48}, {57, 58}, {62, 62}})},
        {"NCI", numbers({{52, 56}, {59, 59}, {65, 66}, {68, 70}})},
        {"OpenStax", numbers({{44, 46}, {49, 51}})},
        {"ACSM", {43}},
        {"PubMed Central", numbers({{38, 42}})},
        {"PubMed", {61, 67}},
        {"NCBI", {47, 60, 64}},
        {"Cleveland Clinic", {63}},
    };
    // The lists hold 41, 11, 6, 1, 5, 2, 3 and 1 rows, 70 together. A row listed under two labels
    // would fail the name check for one of them.
    int covered = 0;
    for (const auto& publisher : publishers) {
        for (int number : publisher.rows) {
            const QUrl url(row(number).sourceUrl);
            EXPECT_EQ(url.scheme(), "https") << number;
            EXPECT_EQ(row(number).sourceName(), QString::fromUtf8(publisher.label)) << number;
            ++covered;
        }
    }
    EXPECT_EQ(covered, 70);
    for (const auto& [first, last] :
         {std::pair(1, 3), {19, 20}, {26, 27}, {38, 40}, {41, 42}, {44, 46}, {49, 51}})
        EXPECT_EQ(row(first).sourceUrl, row(last).sourceUrl) << first;
    // A copy, so the shared table keeps its URL. For a host without a label of its own,
    // sourceName() gives the host.
    GlossaryTerm other = row(1);
    other.sourceUrl = "https://example.org/page";
    EXPECT_EQ(other.sourceName(), "example.org");
}

TEST(GlossaryMentions, FindsNamesAndInflectedFormsAsWritten) {
    // Abbreviations such as ГР have to match in case, so гр in an amount is not taken for one. A
    // longer term does not hide the shorter one inside it, and a repeated term is reported once,
    // as first written. A newline or a hyphen with single spaces may stand between the words of a
    // term, but a hyphen with doubled spaces may not. Endings may vary, yet гормональный is not a
    // form of Гормон.
    const struct {
        const char* text;
        std::vector<const char*> mentions;
    } cases[] = {
        {"", {}},
        {"уровень ферритина", {"Ферритин=ферритина"}},
        {"После С-реактивного белка", {"СРБ=С-реактивного белка"}},
        {"Гормон роста и инсулин",
         {"Гормон=Гормон", "Гормон роста=Гормон роста", "Инсулин=инсулин"}},
        {"гормональный фон", {}},
        {"Курс ГР, 100 гр белка", {"Гормон роста=ГР"}},
        {"100 гр белка", {}},
        {"Липопротеин (а) выше нормы", {"Липопротеин (а)=Липопротеин (а)"}},
        {"Лп(а) и Lp(a)", {"Липопротеин (а)=Лп(а)"}},
        {"риск гипертрофии мышц", {"Гипертрофия=гипертрофии"}},
        {"ТТГ, Т3 и ЛГ", {"ТТГ=ТТГ", "Т3=Т3", "ЛГ=ЛГ"}},
        {"Гормон - роста", {"Гормон=Гормон", "Гормон роста=Гормон - роста"}},
        {"Гормон\nроста", {"Гормон=Гормон", "Гормон роста=Гормон\nроста"}},
        {"Гормон  -  роста", {"Гормон=Гормон"}},
        {"ферритин, потом Ферритину", {"Ферритин=ферритин"}},
        {"ЁМКОСТЬ и ОАК", {"ОАК=ОАК"}},
        {"Сахар в крови", {"Глюкоза=Сахар в крови"}},
        {"ЛГ — лютеинизирующий гормон", {"ЛГ=ЛГ", "Гормон=гормон"}},
        {"HbA1c выше 6", {"HbA1c=HbA1c"}},
    };
    for (const auto& entry : cases) {
        QStringList expected;
        for (const char* mention : entry.mentions)
            expected.append(QString::fromUtf8(mention));
        EXPECT_EQ(mentioned(glossaryMentions(QString::fromUtf8(entry.text))), expected)
            << entry.text;
    }
    const GlossaryMentions mentions = glossaryMentions("уровень ферритина");
    EXPECT_EQ(glossaryMention(mentions, row(4)), "ферритина");
    // A term that was not mentioned gives nullopt, not an empty string.
    EXPECT_EQ(glossaryMention(mentions, row(5)), std::nullopt);
}

TEST(GlossaryMentions, FoldCaseBeyondAsciiAndSubscriptDigits) {
    EXPECT_THAT(mentioned(glossaryMentions("ГЕМОГЛОБИНОМ и hba1с")),
                ElementsAre("Гемоглобин=ГЕМОГЛОБИНОМ"));
    // The subscript digit matches a plain 1, while the reported text keeps it as written.
    EXPECT_THAT(mentioned(glossaryMentions("HbA₁c")), ElementsAre("HbA1c=HbA₁c"));
    EXPECT_THAT(mentioned(glossaryMentions("ТРЕНИРОВОЧНОГО ОБЪЁМА")),
                ElementsAre("Тренировочный объём=ТРЕНИРОВОЧНОГО ОБЪЁМА"));
}

TEST(SearchGlossary, RanksMentionedAndExactTermsFirst) {
    // Digits come first, then Latin, then Cyrillic. АСТ after Анаболизм shows that case is
    // ignored: by character code it would stand before Альбумин.
    const QStringList firstTwelve = {"1ПМ",      "D-димер",      "HbA1c",     "MET",
                                     "RIR",      "RPE",          "ААС",       "АЛТ",
                                     "Альбумин", "Аминокислоты", "Анаболизм", "АСТ"};
    const QStringList all = terms(searchGlossary("  ", std::nullopt, {}));
    ASSERT_EQ(all.size(), 70);
    EXPECT_EQ(all.first(12), firstTwelve);

    // An exact name leads and the rest follow alphabetically, as Гормон does ahead of ГЗТ. The
    // words of a query may come in any order. Definitions are not searched: the one in row 2 has
    // both анализа and крови, yet анализ крови finds ОАК alone.
    const struct {
        const char* query;
        std::optional<GlossaryGroup> group;
        std::vector<const char*> found;
    } cases[] = {
        {"", GlossaryGroup::research, {"Метаанализ", "Плацебо", "РКИ"}},
        {"гормон", std::nullopt, {"Гормон", "ГЗТ", "Гормон роста", "ГСПГ", "ЛГ", "ТТГ", "ФСГ"}},
        {"гр", std::nullopt, {"Гормон роста", "Липидограмма", "Тоннаж", "ЭКГ"}},
        {"анализ крови", std::nullopt, {"ОАК"}},
        {"крови анализ", std::nullopt, {"ОАК"}},
        {"ферритина", std::nullopt, {"Ферритин"}},
        {"ёмкость", std::nullopt, {}},
        {"фаза", GlossaryGroup::training, {"Концентрическая фаза", "Эксцентрическая фаза"}},
        {"фаза", GlossaryGroup::labs, {}},
    };
    for (const auto& entry : cases) {
        QStringList expected;
        for (const char* term : entry.found)
            expected.append(QString::fromUtf8(term));
        EXPECT_EQ(terms(searchGlossary(QString::fromUtf8(entry.query), entry.group, {})), expected)
            << entry.query;
    }

    // Mentions reorder the list without shortening it: 70 terms remain, with the three mentioned
    // ones ahead of 1ПМ, which otherwise comes first.
    const GlossaryMentions mentions = glossaryMentions("Гормон роста и инсулин");
    const QStringList withMentions = terms(searchGlossary("", std::nullopt, mentions));
    ASSERT_EQ(withMentions.size(), 70);
    EXPECT_THAT(withMentions.first(4), ElementsAre("Гормон", "Гормон роста", "Инсулин", "1ПМ"));
    // With a query too, mentioned terms move up: Гормон роста now stands before ГЗТ, which
    // preceded it in the same search without mentions.
    EXPECT_THAT(terms(searchGlossary("гормон", std::nullopt, mentions)).first(3),
                ElementsAre("Гормон", "Гормон роста", "ГЗТ"));
}

} // namespace
} // namespace veltram::test
