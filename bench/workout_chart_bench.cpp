// The exercise charts over 2,000 workouts of one lift: the histories made once for the journal,
// a measure's points, a new chart laid out, a paint of the plot, and one step of the selection
// with the paint that follows it, as the arrow keys do.

#include "bench/screen_benchmarks.h"
#include "progress/chart_rules.h"
#include "progress/chart_widgets.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace std::chrono_literals;

constexpr int workouts = 2000;

// Dates count from the first of 2015 and never from the clock, so each run measures the same
// workouts. The first set's weight steps through 16 values, 60 to 97.5 kg, and wraps: workout 15
// opens at 97.5 and its second set is back at 60.
QList<WorkoutSession> journal() {
    QList<WorkoutSession> sessions;
    for (int number = 0; number < workouts; ++number) {
        const Instant start =
            Instant::fromLocal(QDate(2015, 1, 1).addDays(number * 2), QTime(18, 30));
        QList<WorkoutSet> sets;
        for (int set = 0; set < 5; ++set)
            sets.append(WorkoutSet(
                {.kg = 60 + 2.5 * ((number + set) % 16), .reps = 3 + set, .done = true}));
        const QList<WorkoutExercise> exercises{
            WorkoutExercise({.name = "Жим лёжа", .sets = sets}),
            WorkoutExercise({.name = "Приседания", .sets = sets}),
            WorkoutExercise({.name = "Тяга", .sets = sets})};
        sessions.append(WorkoutSession::start({.now = start, .exercises = exercises})
                            .copyWith({.finishedAt = start + 75min}));
    }
    return sessions;
}

// Made on the first call and kept until the program ends; the benchmarks here all read this one
// list by reference.
const QList<WorkoutSession>& sample() {
    static const QList<WorkoutSession> sessions = journal();
    return sessions;
}

// A fixed day keeps the points the same whenever the benchmark runs. It lies after the whole
// sample: workout 1999 is 3,998 days after the first, on 12 December 2025. Ten more workouts would
// bring the last one to this very day.
QDate today() {
    return QDate(2026, 1, 1);
}

// The temporary dies within its iteration, so the figure covers its destruction as well as its
// making.
void histories(benchmark::State& state) {
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(ExerciseCharts(sample(), std::nullopt));
}

void points(benchmark::State& state) {
    ExerciseCharts charts(sample(), std::nullopt);
    charts.setMetric(WorkoutMetric::oneRepMax);
    for ([[maybe_unused]] auto iteration : state)
        benchmark::DoNotOptimize(charts.points(today()));
}

/// A chart of every workout's estimate, shown in a window 640 wide.
struct ShownChart {
    ShownChart() {
        ExerciseCharts charts(sample(), std::nullopt);
        charts.setMetric(WorkoutMetric::oneRepMax);
        chart =
            new WorkoutChart({.points = charts.points(today()), .unit = "кг", .estimate = true});
        // From here the window owns the chart and deletes it. Parented before the window is shown,
        // the chart appears with it and needs no show() of its own.
        chart->setParent(&window);
        window.resize(640, 600);
        chart->setGeometry(0, 0, 640, 600);
        window.show();
        // Pending show and layout events run now, because `paint` and `step` size their images
        // from the plot straight afterwards.
        QApplication::processEvents();
    }

    QWidget window;
    WorkoutChart* chart;
};

void build(benchmark::State& state) {
    ExerciseCharts charts(sample(), std::nullopt);
    charts.setMetric(WorkoutMetric::oneRepMax);
    const QList<WorkoutPoint> all = charts.points(today());
    QWidget window;
    window.resize(640, 600);
    window.show();
    for ([[maybe_unused]] auto iteration : state) {
        auto* chart = new WorkoutChart({.points = all, .unit = "кг", .estimate = true});
        chart->setParent(&window);
        chart->setGeometry(0, 0, 640, 600);
        // Qt doesn't show a child that is added to a window already visible; without this call the
        // chart would stay hidden and unpainted.
        chart->show();
        QApplication::processEvents();
        // Deletion isn't timed, but it has to happen on each pass, or charts would pile up in the
        // window. A deleted child leaves its parent's list, so the window won't delete it again.
        state.PauseTiming();
        delete chart;
        state.ResumeTiming();
    }
}

void paint(benchmark::State& state) {
    ShownChart shown;
    WorkoutPlot* plot = shown.chart->plot();
    QImage image(plot->size(), QImage::Format_ARGB32_Premultiplied);
    for ([[maybe_unused]] auto iteration : state) {
        plot->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void step(benchmark::State& state) {
    ShownChart shown;
    WorkoutChart& chart = *shown.chart;
    QImage image(chart.plot()->size(), QImage::Format_ARGB32_Premultiplied);
    // The selection carries over between iterations. The image is drawn directly, so anything left
    // to the event loop would not be counted.
    for ([[maybe_unused]] auto iteration : state) {
        // Back through the pages, and round again from the newest point.
        chart.select(chart.selected() == 0 ? int(chart.points().size()) - 1 : chart.selected() - 1);
        chart.plot()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

BENCHMARK(histories)->Unit(benchmark::kMillisecond);
BENCHMARK(points)->Unit(benchmark::kMillisecond);
BENCHMARK(build)->Unit(benchmark::kMillisecond);
BENCHMARK(paint)->Unit(benchmark::kMillisecond);
BENCHMARK(step)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
