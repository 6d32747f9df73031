// The first layout of a long publication: 200,000 characters in the reading page's width, and
// the next one at another width, as when the window is resized.

#include "app/app_theme.h"
#include "engine/ui/theme.h"
#include "widgets/news_article_text.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

QString longBody() {
    QString body;
    while (body.size() < 200'000)
        body +=
            QStringLiteral("Сон, питание и восстановление решают больше, чем кажется: мышцы растут "
                           "между тренировками, а не во время них.\n\n");
    return body.left(200'000);
}

void firstLayout(benchmark::State& state) {
    const QString body = longBody();
    for ([[maybe_unused]] auto iteration : state) {
        NewsArticleText text(body, [](const QString&) {});
        benchmark::DoNotOptimize(text.heightForWidth(int(state.range(0))));
        text.resize(int(state.range(0)), 100);
        QApplication::processEvents();
    }
}

BENCHMARK(firstLayout)->Arg(760)->Arg(1000)->UseRealTime();

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    veltram::engine::installTheme(veltram::buildAppTheme());
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
