#include "widgets/illustrated_icon/glyph_painter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

enum class Cache { cold, warm };

void paintEveryGlyph(benchmark::State& state, Cache cache) {
    const auto side = static_cast<int>(state.range(0));
    QImage surface(side, side, QImage::Format_RGB32);
    surface.fill(Qt::black);
    QPainter painter(&surface);
    for ([[maybe_unused]] auto iteration : state) {
        if (cache == Cache::cold)
            QPixmapCache::clear();
        for (int index = 0; index < glyphCount; ++index)
            paintGlyph(painter, surface.rect(), static_cast<Glyph>(index), Qt::cyan);
    }
    state.SetItemsProcessed(state.iterations() * glyphCount);
}

BENCHMARK_CAPTURE(paintEveryGlyph, cold, Cache::cold)->Arg(24)->Arg(96);
BENCHMARK_CAPTURE(paintEveryGlyph, cached, Cache::warm)->Arg(24)->Arg(96);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
