#include "bench/screen_benchmarks.h"
#include "body/body_figure.h"
#include "engine/runtime/async.h"

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

const BodyValues girths = {{BodyMetric::weight, 74}, {BodyMetric::height, 168},
                           {BodyMetric::waist, 82},  {BodyMetric::chest, 98},
                           {BodyMetric::hips, 104},  {BodyMetric::biceps, 31},
                           {BodyMetric::thigh, 60}};

/// The figure's 207 × 310.5 logical pixels at a pixel ratio of `state.range(0)` / 100, cross-faded
/// with a softened picture: what a change of the form costs before the next frame.
void renderFigureAtWorkingSize(benchmark::State& state) {
    const QImage picture(measurementFigureAsset(RfmSex::female));
    if (picture.isNull()) {
        state.SkipWithError("The figure's picture is missing");
        return;
    }
    const double ratio = double(state.range(0)) / 100;
    const QSize pixels(int(std::ceil(207 * ratio)), int(std::ceil(310.5 * ratio)));
    for ([[maybe_unused]] auto iteration : state) {
        const QImage render =
            renderFigure(FigureMesh::build(RfmSex::female, girths), picture, &picture, 0.6, pixels);
        benchmark::DoNotOptimize(render.constBits());
    }
    state.counters["pixels"] = double(pixels.width()) * pixels.height();
}

/// The softening of one picture, which runs once per sex on a worker.
void softenPicture(benchmark::State& state) {
    const QImage picture =
        QImage(measurementFigureAsset(RfmSex::male)).convertToFormat(QImage::Format_RGBA8888);
    if (picture.isNull()) {
        state.SkipWithError("The figure's picture is missing");
        return;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()),
                           qsizetype(picture.sizeInBytes()));
    for ([[maybe_unused]] auto iteration : state) {
        const QByteArray soft = softenMeasurementPixels(bytes, picture.width(), picture.height());
        benchmark::DoNotOptimize(soft.constData());
    }
}

BENCHMARK(renderFigureAtWorkingSize)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(softenPicture)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
