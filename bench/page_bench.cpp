#include "bench/screen_benchmarks.h"
#include "engine/ui/buttons.h"
#include "widgets/section_card.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace engine;

/// A heading and `count` cards, half of them tools and half of them text with a button.
std::unique_ptr<QWidget> openPage(int count) {
    auto* content =
        new Column({new PageHeading("Полезное", "Дневники и инструменты")}, {.spacing = 12});
    for (int index = 0; index < count; index += 2) {
        content->add(new SectionCard({.title = QString("Инструмент %1").arg(index),
                                      .subtitle = "Программы, дневник и статистика",
                                      .glyph = Glyph::dumbbell}));
        content->add(new SurfaceCard(
            new Row({expanded(new Text(QString("Заметка о тренировке. ").repeated(10))),
                     new TextButton("Открыть")})));
    }
    auto page = std::make_unique<PageLayout>(content);
    page->resize(1032, 720);
    page->show();
    QApplication::processEvents();
    return page;
}

void openAndClose(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state)
        openPage(int(state.range(0)));
}

void resizeWindow(benchmark::State& state) {
    const auto page = openPage(int(state.range(0)));
    for ([[maybe_unused]] auto iteration : state) {
        page->resize(page->width() > 900 ? page->width() - 1 : 1032, page->height());
        QApplication::processEvents();
    }
}

BENCHMARK(openAndClose)->Arg(20)->Arg(400);
BENCHMARK(resizeWindow)->Arg(20)->Arg(400);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
