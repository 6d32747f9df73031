#include "bench/screen_benchmarks.h"
#include "medications/chart_canvas.h"
#include "medications/combined_journal_chart.h"
#include "medications/peptide_chart.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace std::chrono;

const Instant now = Instant::fromLocal(QDate(2026, 12, 20), QTime(12, 0));

/// A year of daily doses taken up to now, and the daily schedule going on.
PeptidePlan yearOfDoses(qint64 id, double halfLifeHours) {
    QList<PeptideDose> records;
    for (int day = 0; day < 365; ++day)
        records.append(PeptideDose({.at = now - days(day) - hours(3), .amount = 0.25}));
    return PeptidePlan({.id = id,
                        .name = "Пептид " + QString::number(id),
                        .halfLifeHours = halfLifeHours,
                        .dose = 0.25,
                        .start = now - days(365) - hours(3),
                        .intervalDays = 1,
                        .records = std::move(records)});
}

/// Three rows of daily doses over a year, as the elimination screen hands them.
ComparisonScenario yearOfRows() {
    const ClockTime start = ClockTime::local(now - days(300));
    const auto row = [](QString id, double dose, double halfLife) {
        return HalfLifeRegimen{.id = std::move(id),
                               .doseMg = dose,
                               .intervalDays = 1,
                               .startWeek = 1,
                               .endWeek = 52,
                               .halfLifeDays = halfLife};
    };
    const HalfLifePlot plot = calculateHalfLifePlot(
        halfLifeTimeFrom(start),
        {row("0", 50, 5), row("1", 25, 0.03819444444444445), row("2", 20, 0.3333333333333333)}, 52);
    return ComparisonScenario(start, plot, {"1. А", "2. Б", "3. В"}, {1, 2, 3});
}

CombinedJournalInputs inputs() {
    return {
        .plans = {yearOfDoses(11, 4), yearOfDoses(12, 120)}, .scenario = yearOfRows(), .now = now};
}

/// The lines of a 90-day look back over the journal and the scheme: what a change of the period
/// or of the lines costs.
void calculateComparison(benchmark::State& state) {
    const CombinedJournalInputs given = inputs();
    const auto sources = comparisonSources(given.plans, &*given.scenario);
    const QSet<QString> all = {"s-1", "s-2", "s-3", "j-11", "j-12"};
    const ComparisonPeriod period = comparisonPeriod(true, ClockTime::local(now - days(60)),
                                                     std::nullopt, ClockTime::local(now), 90);
    size_t points = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const ComparisonLines lines =
            computeComparisonLines(sources, all, true, period, now, &*given.scenario);
        points = 0;
        for (const ComparisonTrace& trace : lines.traces)
            points += trace.curve.size();
    }
    state.counters["points"] = double(points);
}

/// One frame of a drag through the 90 days at 1280 pixels: the window moves, the texts follow
/// and the mass chart is painted again; nothing is calculated.
void dragComparison(benchmark::State& state) {
    CombinedJournalChart chart(inputs());
    chart.resize(1280, 2000);
    chart.show();
    chart.setCombined(true);
    chart.setWindowDays(90);
    chart.chooseLines({"s-1", "s-2", "s-3", "j-11", "j-12"});
    chart.resize(1280, 2000);
    QCoreApplication::processEvents();
    // The charts of the first calculation are still waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* canvas = chart.findChild<ChartCanvas*>("combined-mass");
    if (!canvas) {
        state.SkipWithError("no chart");
        return;
    }
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    const int calculations = chart.calculations();
    double fraction = 0;
    double step = 0.02;
    for ([[maybe_unused]] auto iteration : state) {
        fraction += step;
        if (fraction > 1 || fraction < 0)
            step = -step;
        chart.pan(fraction);
        QPainter painter(&image);
        canvas->render(&painter);
    }
    if (chart.calculations() != calculations)
        state.SkipWithError("a drag calculated the lines again");
    state.counters["layers"] = canvas->layerPaints();
}

/// One frame of a drag across the chart of one plan with a year of doses, 90 days shown.
void dragPeptideChart(benchmark::State& state) {
    PeptideChart chart(yearOfDoses(11, 120), now);
    chart.resize(1280, 900);
    chart.show();
    chart.setForecast(false);
    chart.setDays(90);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* canvas = chart.findChild<ChartCanvas*>("peptideChartDrawing");
    if (!canvas) {
        state.SkipWithError("no chart");
        return;
    }
    QImage image(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    double x = 0;
    for ([[maybe_unused]] auto iteration : state) {
        x = x >= canvas->width() ? 0 : x + 7;
        chart.selectAt(x);
        QPainter painter(&image);
        canvas->render(&painter);
    }
    state.counters["layers"] = canvas->layerPaints();
}

BENCHMARK(calculateComparison);
BENCHMARK(dragComparison);
BENCHMARK(dragPeptideChart);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("TZ", "Europe/Berlin");
    return veltram::ScreenBenchmarks(argc, argv).run();
}
