#include "bench/screen_benchmarks.h"
#include "calculators/half_life_chart.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace engine;

/// A year of daily doses of three compounds: an ester of five days, a suspension of 55 minutes
/// and an oral of 8 hours, on the local calendar.
HalfLifePlot yearOfDailyDoses() {
    const Instant start = Instant::fromLocal(QDate(2026, 1, 5), QTime(8, 0));
    const auto row = [](QString id, double dose, double halfLife) {
        return HalfLifeRegimen{.id = std::move(id),
                               .doseMg = dose,
                               .intervalDays = 1,
                               .startWeek = 1,
                               .endWeek = 52,
                               .halfLifeDays = halfLife};
    };
    return calculateHalfLifePlot(
        halfLifeTimeFrom(ClockTime::local(start)),
        {row("0", 50, 5), row("1", 25, 0.03819444444444445), row("2", 20, 0.3333333333333333)}, 52);
}

void calculateYear(benchmark::State& state) {
    size_t points = 0;
    for ([[maybe_unused]] auto iteration : state)
        points = yearOfDailyDoses().pointCount();
    state.counters["points"] = double(points);
}

/// Paints the curves of a view `state.range(0)` pixels wide, or of the whole chart for 0.
void paintChart(benchmark::State& state) {
    const HalfLifePlot plot = yearOfDailyDoses();
    const QSize size(halflife::halfLifeChartWidth(1280, plot), 280);
    const int width = state.range(0) > 0 ? int(state.range(0)) : size.width();
    const halflife::HalfLifeCurveStyle style{.rates = false,
                                             .upper = halflife::halfLifeUpperLimit(plot, false),
                                             .label = colorScheme().onSurfaceVariant,
                                             .grid = colorScheme().outline,
                                             .primary = colorScheme().primary,
                                             .text = textTheme().bodySmall};
    QImage image(width, size.height(), QImage::Format_ARGB32_Premultiplied);
    const QRect exposed(size.width() / 2, 0, width, size.height());
    for ([[maybe_unused]] auto iteration : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-exposed.left(), 0);
        halflife::paintHalfLifeCurves(painter, size, exposed, plot, 3, style);
    }
}

BENCHMARK(calculateYear);
BENCHMARK(paintChart)->Arg(1222)->Arg(512)->Arg(0);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("TZ", "Europe/Berlin");
    return veltram::ScreenBenchmarks(argc, argv).run();
}
