/*
 * Exercises the article search: splitting a JSON document into numbered text blocks, reducing
 * Russian words to stems, and finding the words of a query. An index is built from a fallback text
 * and an optional document, and find() answers with a block number and a half-open range of
 * offsets in that block. The tests cut those ranges back out of blockTexts(), so they compare
 * words in their original spelling, while the matching itself works on cleaned and stemmed forms.
 */
#include "library/article_index.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::shared_ptr<const Json> document(const char* json) {
    return std::make_shared<const Json>(Json::parse(json));
}

/// The words a query finds, as they stand in the text.
QStringList found(const ArticleIndex& index, const QString& query) {
    QStringList words;
    for (const ArticleMatch& match : index.find(query))
        words.append(index.blockTexts()[match.block].sliced(match.start, match.end - match.start));
    return words;
}

TEST(ArticleIndexBlocks, UnusableDocumentsGiveTheFallbackAsOneBlock) {
    // The inputs are valid JSON but fail in turn on the root type, the version number, the version
    // type and the type of blocks. The last has the right outline, yet none of its entries is a
    // paragraph. The line break in the fallback does not split it into two blocks.
    for (const char* json :
         {R"(null)", R"([])", R"({"version":2,"blocks":[{"runs":[]}]})",
          R"({"version":"1","blocks":[{"runs":[]}]})", R"({"version":1,"blocks":{}})",
          R"({"version":1,"blocks":[5,"x",{"rows":[[[7]]]}]})"}) {
        const ArticleIndex index("Текст\nстатьи", document(json));
        EXPECT_THAT(index.blockTexts(), ElementsAre("Текст\nстатьи")) << json;
        EXPECT_EQ(index.text(), "Текст\nстатьи");
        EXPECT_FALSE(index.usesDocument());
    }
    EXPECT_THAT(ArticleIndex("Текст", nullptr).blockTexts(), ElementsAre("Текст"));
}

TEST(ArticleIndexBlocks, NumbersParagraphsAndTableCellsInReadingOrder) {
    // 1.0 counts as 1, as the document view reads it.
    const auto source = document(R"({"version":1.0,"blocks":[
        {"runs":[{"text":"Перед "},{"text":"таблицей"},5,{"bold":true}]},
        {"rows":[[[{"runs":[{"text":"A1"}]},{"runs":[{"text":"A1b"}]}],[{"runs":[{"text":"B1"}]}]],
                 [[{"runs":[{"text":"A2"}]}], 3]]},
        {},
        {"runs":"broken"},
        {"runs":[{"text":5},{"text":"После"}]}]})");
    const ArticleIndex index("запасной", source);
    EXPECT_THAT(index.blockTexts(),
                ElementsAre("Перед таблицей", "A1", "A1b", "B1", "A2", "", "", "После"));
    EXPECT_EQ(index.text(), "Перед таблицей\nA1\nA1b\nB1\nA2\n\n\nПосле");
    EXPECT_TRUE(index.usesDocument());

    const Json& blocks = (*source)["blocks"];
    EXPECT_EQ(index.blockOf(&blocks[0]), 0);
    EXPECT_EQ(index.blockOf(&blocks[1]["rows"][0][1][0]), 3);
    EXPECT_EQ(index.blockOf(&blocks[4]), 7);
    // Blocks are looked up by the address of their JSON object and not by content, so an equal
    // copy is unknown. Callers have to pass nodes of the very document the index was built from.
    const Json equal = blocks[0];
    EXPECT_EQ(index.blockOf(&equal), std::nullopt);
}

TEST(ArticleIndexStem, RemovesTheListedEndings) {
    // Besides endings, a vowel that drops out in other forms is removed: "белок" becomes "белк",
    // the stem that "белка" has too. In these cases an ending comes off only if three letters
    // remain: "армия" gives "арм", but "вия" stays whole.
    const struct {
        const char* word;
        const char* stem;
    } cases[] = {
        {"сон", "сон"},        {"белок", "белк"},
        {"желудок", "желудк"}, {"отрезок", "отрезк"},
        {"рывок", "рывк"},     {"уровень", "уровн"},
        {"подъем", "подъем"},  {"прием", "прием"},
        {"приема", "прием"},   {"тренировками", "тренировк"},
        {"линиями", "лин"},    {"нового", "нов"},
        {"test", "test"},      {"витамин12", "витамин12"},
        {"мышь", "мыш"},       {"мышцы", "мышц"},
        {"ааа", "ааа"},        {"аая", "аая"},
        {"армия", "арм"},      {"вия", "вия"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ArticleIndex::stem(QString::fromUtf8(entry.word)), QString::fromUtf8(entry.stem))
            << entry.word;
    // Cleaning lowers the case, drops the combining accent and the soft hyphen, and turns ё into
    // е.
    EXPECT_EQ(ArticleIndex::clean(QStringLiteral("При\u0301\u00adЁм")), "прием");
}

TEST(ArticleIndexFind, MatchesInflectedFormsPrefixesAndStopWords) {
    const ArticleIndex index(
        "Белок, белка и белки. Белков в лесу много; в лес и в лесах. Уровня, уровнем. "
        "Тренировки и тренировочный план. Сон и сна. Приёма нет, прием есть. Test и tests. "
        "С-реактивный белок. Подъ\u00adём и подъём. Ударе\u0301ние ударение.",
        nullptr);
    // Stop words are ignored beside a real word, so "в лесу" finds no "в", but they are searched
    // when the query has nothing else. "трениров" finds longer words that begin with it, whereas
    // "tes" does not find "Test". "сон" does not reach "сна", whose stem differs. Queries without
    // a word find nothing.
    const struct {
        const char* query;
        std::vector<const char*> words;
    } cases[] = {
        {"белок", {"Белок", "белка", "белки", "Белков", "белок"}},
        {"уровень", {"Уровня", "уровнем"}},
        {"трениров", {"Тренировки", "тренировочный"}},
        {"сон", {"Сон"}},
        {"в", {"в", "в", "в"}},
        {"в лесу", {"лесу", "лес", "лесах"}},
        {"В и", {"и", "в", "в", "и", "в", "и", "и", "и", "и"}},
        {"приёма", {"Приёма", "прием"}},
        {"test", {"Test", "tests"}},
        {"tes", {}},
        {"реактивный", {"реактивный"}},
        {"подъем", {"Подъ\u00adём", "подъём"}},
        {"ударение", {"Ударе\u0301ние", "ударение"}},
        {"!!! —", {}},
        {"", {}},
    };
    for (const auto& entry : cases) {
        QStringList expected;
        for (const char* word : entry.words)
            expected.append(QString::fromUtf8(word));
        EXPECT_EQ(found(index, QString::fromUtf8(entry.query)), expected) << entry.query;
    }
}

TEST(ArticleIndexFind, ReportsBlocksAndOffsetsInDocumentOrder) {
    const ArticleIndex index("", document(R"({"version":1,"blocks":[
        {"runs":[{"text":"Первый "},{"text":"ферритин"}]},
        {"rows":[[[{"runs":[{"text":"Ферритина нет"}]}]]]},
        {"runs":[{"text":"ферритин и ферритину"}]}]})"));
    // Offsets count within the joined text of a block: "Первый " takes seven characters, so the
    // word from the second run is 7 to 15, with the end excluded.
    EXPECT_THAT(index.find("ферритин"),
                ElementsAre(ArticleMatch{0, 7, 15}, ArticleMatch{1, 0, 9}, ArticleMatch{2, 0, 8},
                            ArticleMatch{2, 11, 20}));
    // A word repeated in the query does not repeat its matches.
    EXPECT_THAT(index.find("ферритин ферритин"),
                ElementsAre(ArticleMatch{0, 7, 15}, ArticleMatch{1, 0, 9}, ArticleMatch{2, 0, 8},
                            ArticleMatch{2, 11, 20}));
    // Matches follow the document and not the query, and a block need not contain both words.
    EXPECT_THAT(index.find("нет первый"),
                ElementsAre(ArticleMatch{0, 0, 6}, ArticleMatch{1, 10, 13}));
}

} // namespace
} // namespace veltram::test
