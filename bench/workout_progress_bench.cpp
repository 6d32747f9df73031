// The journal's progress pages over 100, 1,000, 2,000, 5,000 and 10,000 workouts already read: the
// exercise charts, the review (its page, over the review the journal made on a worker before) and
// the muscle map, each from the tap until what it sums is drawn, with the longest stall of the UI
// thread meanwhile ("stall") and the resident memory the page added ("rss"); for the charts and the
// muscle map also until the page's first rows are drawn ("...FirstRows"), which do not wait for the
// sums. Beside them the summary of the newest workout over 100 to 10,000: until the page shows
// (`detailFirstRows`) and until its comparison with the workouts before has landed (`detail`). The
// table at the end puts the sizes side by side.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "data/calendar_dates.h"
#include "engine/ui/flex.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "progress/detail_screen.h"
#include "progress/muscle_map_screen.h"
#include "progress/review_screen.h"
#include "progress/stats_screen.h"
#include "workouts/workouts_feature.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace veltram {
namespace {

/// One workout a day up to today, newest first as the journal gives them: the last 28 days, which
/// the review and the default periods show, hold the same workouts at every size.
QList<WorkoutSession> history(int count) {
    const QDate today = civil(platform::now());
    QList<WorkoutSession> sessions;
    for (int number = 0; number < count; ++number)
        sessions.append(generateWorkout(number, today.addDays(-number)));
    return sessions;
}

/// The page the screens open from, opened before any is timed: the journal's, whose texts have
/// loaded the font database and the theme's fonts, as the program's first frame does, and whose
/// page transition drew the first picture of the window. A process that did neither yet would
/// time both with the first page.
QWidget* journalLikePage() {
    const engine::TextTheme& theme = engine::textTheme();
    return new engine::Column(
        {new engine::Text("Дневник тренировок", theme.titleLarge),
         new engine::Text("Новая тренировка", theme.titleMedium),
         new engine::Text("Начните с нуля или по готовому плану"),
         new engine::Text("28 дней · по первым рабочим подходам", theme.bodySmall),
         new engine::Text("Начать тренировку", theme.labelLarge)},
        {.spacing = 8, .padding = engine::insets(16, 12)});
}

/// Opens the page with `open` over a navigator and times it until the widget named `shown` is
/// there and drawn. `open` is handed what `given` makes of the workouts before the timing, as
/// the journal makes it on a worker before the tap can open the page.
template <typename Given, typename Open>
void timePage(benchmark::State& state, const char* shown, Given given, Open open) {
    const QList<WorkoutSession> sessions = history(int(state.range(0)));
    const auto handed = given(sessions);
    // The pages draw the workouts' pieces, such as the muscle figures, through their views.
    const platform::ScopedService<WorkoutViews, WorkoutWidgets> views;
    engine::Navigator navigator;
    navigator.resize(1280, 900);
    navigator.start([](const QString& name) {
        return std::make_unique<engine::PageRoute>(
            [name](QWidget*) { return name == "/" ? new QWidget : journalLikePage(); });
    });
    navigator.show();
    settle();
    // The journal is opened as a person opens it, with its page's transition played to the end.
    navigator.pushNamed("/journal");
    QEventLoop transition;
    QTimer::singleShot(500, &transition, &QEventLoop::quit);
    transition.exec();
    settle();
    navigator.repaint();
    timeScreen(
        state, [] {}, [&] { open(*navigator.topRoute(), handed); },
        [&] {
            if (std::ranges::none_of(navigator.findChildren<QWidget*>(shown), &QWidget::isVisible))
                return false;
            navigator.repaint();
            return true;
        },
        [&] {
            navigator.pop();
            settle();
            // The page goes as the application's event loop would let it go: left waiting, it
            // would stay in the window, and every page drawn after it would go through it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
}

template <typename Open>
void timePage(benchmark::State& state, const char* shown, Open open) {
    timePage(
        state, shown, [](const QList<WorkoutSession>& sessions) { return sessions; }, open);
}

void openCharts(QWidget& context, const QList<WorkoutSession>& sessions) {
    spawn(showWorkoutStats(&context, {.workouts = sessions}));
}

void openMuscles(QWidget& context, const QList<WorkoutSession>& sessions) {
    spawn(showWorkoutMuscles(&context, {.sessions = sessions}));
}

void exerciseChartsFirstRows(benchmark::State& state) {
    timePage(state, "workoutStats", openCharts);
}

void exerciseCharts(benchmark::State& state) {
    timePage(state, "statsSettings", openCharts);
}

void review(benchmark::State& state) {
    timePage(
        state, "workoutReview",
        [](const QList<WorkoutSession>& sessions) {
            return WorkoutReview::from(sessions, platform::now());
        },
        [](QWidget& context, const WorkoutReview& review) {
            spawn(showWorkoutReview(&context, review));
        });
}

void muscleMapFirstRows(benchmark::State& state) {
    timePage(state, "musclePeriod", openMuscles);
}

void muscleMap(benchmark::State& state) {
    timePage(state, "muscleSummary", openMuscles);
}

void openDetail(QWidget& context, const QList<WorkoutSession>& sessions) {
    spawn(showWorkoutDetail(&context, {.workout = sessions.first(), .history = sessions}));
}

void detailFirstRows(benchmark::State& state) {
    timePage(state, "workoutDetail", openDetail);
}

void detail(benchmark::State& state) {
    timePage(state, "detailComparisonsToggle", openDetail);
}

BENCHMARK(exerciseChartsFirstRows)->Apply(overHistorySizes);
BENCHMARK(exerciseCharts)->Apply(overHistorySizes);
BENCHMARK(review)->Apply(overHistorySizes);
BENCHMARK(muscleMapFirstRows)->Apply(overHistorySizes);
BENCHMARK(muscleMap)->Apply(overHistorySizes);
BENCHMARK(detailFirstRows)->Apply(overHistorySizes);
BENCHMARK(detail)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
