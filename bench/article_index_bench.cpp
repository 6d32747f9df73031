// A library material of 300,000 characters: building its index once, and a hundred searches in
// it, as the reader runs one at every keystroke.

#include "library/article_index.h"

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

// Measures an article index on synthetic Russian text. A fixed-seed generator strings vocabulary
// words into paragraph blocks, and the resulting JSON document is kept for the whole process, so
// both benchmarks work on identical text. One constructs the index in each iteration; the other
// constructs it once before its loop and times only the lookups.
constexpr qsizetype materialLength = 300'000;

const char16_t* const vocabulary[] = {
    u"тренировка",  u"тренировки", u"тренировочный", u"белок",     u"белка",  u"белков",
    u"уровень",     u"уровня",     u"гормон",        u"гормона",   u"роста",  u"при",
    u"в",           u"и",          u"ферритин",      u"ферритина", u"анализ", u"крови",
    u"приёма",      u"подъём",     u"мышцы",         u"нагрузка",  u"неделю", u"сон",
    u"печени",      u"курса",      u"дозировка",     u"RPE",       u"1ПМ",    u"С-реактивный",
    u"тестостерон", u"эстрадиол",  u"сушка",         u"массу",
};

/// Paragraphs of a few dozen words, as the articles have them, with a number now and then.
std::shared_ptr<const Json> generateDocument() {
    Json blocks = Json::array();
    QString paragraph;
    qsizetype length = 0;
    // Unsigned overflow wraps, so each run yields the same sequence. Picks use the higher bits,
    // since the low bits of such a generator repeat quickly. Seed 1 picks word 0 and, as 0 % 9 is
    // 0, appends ", 1 ".
    for (quint32 seed = 1; length < materialLength; seed = seed * 1'103'515'245u + 12'345u) {
        const quint32 pick = (seed >> 8) % std::size(vocabulary);
        paragraph += QString::fromUtf16(vocabulary[pick]);
        paragraph +=
            (seed >> 20) % 9 == 0 ? QStringLiteral(", %1 ").arg(seed % 1000) : QStringLiteral(" ");
        if (paragraph.size() > 400) {
            // Length grows only here, so the loop can end only just after a paragraph is stored,
            // and no tail is lost.
            length += paragraph.size() + 1;
            Json run = Json::object();
            run["text"] = paragraph;
            Json block = Json::object();
            block["runs"] = Json::array({run});
            blocks.push_back(std::move(block));
            paragraph.clear();
        }
    }
    Json document = Json::object();
    document["version"] = 1;
    document["blocks"] = std::move(blocks);
    return std::make_shared<const Json>(std::move(document));
}

// Generated on the first call, then shared by reference.
const std::shared_ptr<const Json>& material() {
    static const std::shared_ptr<const Json> document = generateDocument();
    return document;
}

void buildIndex(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        const ArticleIndex index(QString(), material());
        benchmark::DoNotOptimize(index.text().size());
    }
}
BENCHMARK(buildIndex)->Unit(benchmark::kMillisecond);

/// What a user types letter by letter, and some whole phrases.
QStringList queries() {
    QStringList queries;
    for (const QString& word :
         {QStringLiteral("тренировочный"), QStringLiteral("ферритина"), QStringLiteral("уровень"),
          QStringLiteral("гормон роста"), QStringLiteral("белок при сушке"),
          QStringLiteral("подъём"), QStringLiteral("в")}) {
        // Every prefix becomes a query: the seven entries give 13 + 9 + 7 + 12 + 15 + 6 + 1 = 63,
        // and the phrase below fills the other 37.
        for (qsizetype length = 1; length <= word.size(); ++length)
            queries.append(word.first(length));
    }
    while (queries.size() < 100)
        queries.append(QStringLiteral("анализ крови"));
    return queries.first(100);
}

void hundredSearches(benchmark::State& state) {
    const ArticleIndex index(QString(), material());
    const QStringList typed = queries();
    qsizetype found = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (const QString& query : typed)
            found += index.find(query).size();
    }
    // Using the total keeps the compiler from dropping the searches.
    benchmark::DoNotOptimize(found);
    state.counters["per search"] =
        benchmark::Counter(double(state.iterations()) * double(typed.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(hundredSearches)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

BENCHMARK_MAIN();
