#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "widgets/section_card.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace engine;

/// A heading and `count` cards, half of them tools and half of them text with a button.
QWidget* pageContent(int count) {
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
    return content;
}

std::unique_ptr<QWidget> openPage(int count) {
    auto page = std::make_unique<PageLayout>(pageContent(count));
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

enum class Opening { over, back, overOpening };

/// A page of that many cards opened over another in a window of 1,280 by 860 pixels, until its
/// transition has been painted to the end: the zoom over the page below (`pageTransition`), the
/// way back (`backTransition`), and a page opened over one whose own transition is still playing,
/// two frames into it, as a page that opens another as it comes does (`pageOverTransition`).
void openOver(benchmark::State& state, Opening opening) {
    const bool back = opening == Opening::back;
    const int count = int(state.range(0));
    Navigator navigator;
    navigator.resize(1280, 860);
    navigator.start([count](const QString& name) {
        return std::make_unique<PageRoute>(
            [count](QWidget*) { return new PageLayout(pageContent(count)); }, name);
    });
    navigator.show();
    settle();
    const auto playing = [&] {
        return navigator.findChild<QWidget*>("transitionOverlay", Qt::FindDirectChildrenOnly);
    };
    const auto push = [&] {
        navigator.push(std::make_unique<PageRoute>(
            [count](QWidget*) { return new PageLayout(pageContent(count)); }, "/page"));
    };
    timeScreen(
        state,
        [&] {
            if (opening == Opening::over)
                return;
            push();
            if (opening == Opening::overOpening) {
                QEventLoop frames;
                QTimer::singleShot(32, &frames, &QEventLoop::quit);
                frames.exec();
                return;
            }
            while (playing())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        },
        [&] {
            if (back)
                navigator.pop();
            else
                push();
        },
        [&] { return !playing(); },
        [&] {
            if (!back)
                navigator.pop();
            if (opening == Opening::overOpening)
                navigator.pop();
            while (playing())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
}

void pageTransition(benchmark::State& state) {
    openOver(state, Opening::over);
}

void backTransition(benchmark::State& state) {
    openOver(state, Opening::back);
}

void pageOverTransition(benchmark::State& state) {
    openOver(state, Opening::overOpening);
}

BENCHMARK(openAndClose)->Arg(20)->Arg(400);
BENCHMARK(pageTransition)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(backTransition)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(pageOverTransition)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(resizeWindow)->Arg(20)->Arg(400);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
