// A formatted material of 500 paragraphs, a table among them: built, laid out and painted once, as
// the reader opens it, on the UI thread or first on a worker, and a search match painted on it
// again; and one of 900 paragraphs beside a line that changes.

#include "library/reading_text.h"
#include "tests/support/await.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

std::shared_ptr<const Json> generateDocument(int paragraphs = 500) {
    Json blocks = Json::array();
    for (int number = 0; number < paragraphs; ++number) {
        Json plain = Json::object();
        plain["text"] = QStringLiteral("Абзац %1 о ферритине, гемоглобине и тренировочном объёме; ")
                            .arg(number)
                            .repeated(3);
        Json bold = Json::object();
        bold["text"] = QStringLiteral("выделенная часть");
        bold["bold"] = true;
        Json paragraph = Json::object();
        if (number % 10 == 0)
            paragraph["marker"] = QStringLiteral("•");
        paragraph["after"] = 6;
        paragraph["runs"] = Json::array({plain, bold});
        blocks.push_back(paragraph);
        if (number == 250) {
            Json row = Json::array({Json::array({paragraph}), Json::array({paragraph})});
            Json table = Json::object();
            table["rows"] = Json::array({row, row, row});
            blocks.push_back(table);
        }
    }
    Json document = Json::object();
    document["version"] = 1;
    document["blocks"] = std::move(blocks);
    return std::make_shared<const Json>(std::move(document));
}

void openArticle(benchmark::State& state) {
    const std::shared_ptr<const Json> document = generateDocument();
    for ([[maybe_unused]] auto _ : state) {
        ReadingText reading(QString(), document);
        std::unique_ptr<WordArticle> view(reading.render());
        view->resize(720, view->heightForWidth(720));
        QPixmap page(720, 900);
        view->render(&page, {}, QRegion(0, 0, 720, 900));
        benchmark::DoNotOptimize(page.cacheKey());
    }
}
BENCHMARK(openArticle)->Unit(benchmark::kMillisecond);

// Laid out on a worker first, as the reader does: "CPU" is what is left to the UI thread.
void openPreparedArticle(benchmark::State& state) {
    const std::shared_ptr<const Json> document = generateDocument();
    for ([[maybe_unused]] auto _ : state) {
        const std::shared_ptr<ReadingText> reading =
            test::await(ReadingText::prepare(QString(), document, 720));
        std::unique_ptr<WordArticle> view(reading->view());
        view->resize(720, view->heightForWidth(720));
        QPixmap page(720, 900);
        view->render(&page, {}, QRegion(0, 0, 720, 900));
        benchmark::DoNotOptimize(page.cacheKey());
    }
}
BENCHMARK(openPreparedArticle)->Unit(benchmark::kMillisecond)->UseRealTime();

// An article of about 200,000 characters in the reader's column, under a line of text that
// changes, as a note or a heading beside it does: the layout that settles and the first screen
// painted again.
void siblingChange(benchmark::State& state) {
    ReadingText reading(QString(), generateDocument(900));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* beside = new QLabel("Рядом");
    column->addWidget(beside);
    column->addWidget(reading.render());
    QScrollArea area;
    area.setWidgetResizable(true);
    area.setWidget(content);
    area.resize(720, 900);
    area.show();
    QApplication::processEvents();
    QPixmap page(720, 900);
    bool longer = false;
    for ([[maybe_unused]] auto _ : state) {
        longer = !longer;
        beside->setText(longer ? "Рядом\nи ещё строка" : "Рядом");
        QApplication::processEvents();
        area.render(&page);
    }
}
BENCHMARK(siblingChange)->Unit(benchmark::kMillisecond);

void paintMatch(benchmark::State& state) {
    ReadingText reading(QString(), generateDocument());
    std::unique_ptr<WordArticle> view(reading.render());
    view->resize(720, view->heightForWidth(720));
    const QList<ArticleMatch> matches = reading.index().find("ферритин");
    QPixmap page(720, 900);
    qsizetype next = 0;
    for ([[maybe_unused]] auto _ : state) {
        reading.render(matches[next++ % matches.size()]);
        view->render(&page, {}, QRegion(0, 0, 720, 900));
    }
}
BENCHMARK(paintMatch)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
