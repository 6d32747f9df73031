// The journal's progress pages over 100, 1,000, 2,000, 5,000 and 10,000 workouts already read: the
// exercise charts, the review (its page, over the review the journal made on a worker before) and
// the muscle map, each from the tap until what it sums is drawn, with the longest stall of the UI
// thread meanwhile ("stall") and the resident memory the page added ("rss"); for the charts and the
// muscle map also until the page's first rows are drawn ("...FirstRows"), which do not wait for the
// sums. Beside them the summary of the newest workout over 100 to 10,000: until the page shows
// (`detailFirstRows`), until its exercises' cards, the last of it, have come too (`detail`), and a
// save of an edit on it until the saved workout's records have landed (`detailSave`). The table at
// the end puts the sizes side by side.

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

/// Starts `navigator` on an empty page, once the process has drawn text (`drawFirstText`), as the
/// journal's and the day's pages have: the summary opens from them, never as the process's first
/// text.
void startOn(engine::Navigator& navigator) {
    drawFirstText();
    navigator.resize(1280, 900);
    navigator.start([](const QString&) {
        return std::make_unique<engine::PageRoute>([](QWidget*) { return new QWidget; });
    });
    navigator.show();
    settle();
}

/// The page the progress screens open from: the journal's, whose texts have loaded the font
/// database and the theme's fonts, as the program's first frame does.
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

/// Starts `navigator` on an empty page and opens the journal's over it as a person opens it, its
/// transition played to the end, so that a fresh process has drawn a transition's first picture
/// of the window too. A process that did neither yet would time both with the first page.
void startOnJournal(engine::Navigator& navigator) {
    drawFirstText();
    navigator.resize(1280, 900);
    navigator.start([](const QString& name) {
        return std::make_unique<engine::PageRoute>(
            [name](QWidget*) { return name == "/" ? new QWidget : journalLikePage(); });
    });
    navigator.show();
    settle();
    navigator.pushNamed("/journal");
    QEventLoop transition;
    QTimer::singleShot(500, &transition, &QEventLoop::quit);
    transition.exec();
    settle();
    navigator.repaint();
}

/// Opens the page with `open` over a navigator and times it until the widget named `shown` is
/// there and drawn, in a turn of the event loop of its own, as the window asks for it once the tap
/// that pushed the page is handled, not at once beside what built it. `open` is handed what
/// `given` makes of the workouts before the timing, as the journal makes it on a worker before
/// the tap can open the page. `overText` opens it over a page with text; otherwise it opens over
/// the journal's page (`startOnJournal`).
template <typename Given, typename Open>
void timePage(benchmark::State& state, const char* shown, Given given, Open open,
              bool overText = false) {
    const QList<WorkoutSession> sessions = history(int(state.range(0)));
    const auto handed = given(sessions);
    // The pages draw the workouts' pieces, such as the muscle figures, through their views.
    const platform::ScopedService<WorkoutViews, WorkoutWidgets> views;
    engine::Navigator navigator;
    if (overText)
        startOn(navigator);
    else
        startOnJournal(navigator);
    bool drawing = false;
    timeScreen(
        state, [&] { drawing = false; }, [&] { open(*navigator.topRoute(), handed); },
        [&] {
            const QWidget* page = navigator.topRoute()->findChild<QWidget*>(shown);
            if (!page || !page->isVisible())
                return false;
            // Drawn by the turn that the request wakes.
            if (std::exchange(drawing, true))
                return true;
            navigator.update();
            return false;
        },
        [&] {
            navigator.pop();
            // The event loop deletes a closed page once it is back at its top; the benchmark has
            // none, and pages left hidden in the window would lengthen every walk through it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
        });
}

template <typename Open>
void timePage(benchmark::State& state, const char* shown, Open open, bool overText = false) {
    timePage(
        state, shown, [](const QList<WorkoutSession>& sessions) { return sessions; }, open,
        overText);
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
    timePage(state, "workoutDetail", openDetail, true);
}

void detail(benchmark::State& state) {
    timePage(state, "workoutExerciseDetails", openDetail, true);
}

/// A save from the summary of the newest workout, as the editor hands the saved workout back:
/// from the saved workout shown until its records and comparisons have landed and been drawn.
void detailSave(benchmark::State& state) {
    const QList<WorkoutSession> sessions = history(int(state.range(0)));
    const platform::ScopedService<WorkoutViews, WorkoutWidgets> views;
    engine::Navigator navigator;
    startOn(navigator);
    openDetail(*navigator.topRoute(), sessions);
    WorkoutDetailScreen* screen = nullptr;
    while (!screen || !screen->highlightsCounted()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        screen = navigator.topRoute()->findChild<WorkoutDetailScreen*>();
    }
    settle();
    const WorkoutSession& newest = sessions.first();
    int edits = 0;
    timeScreen(
        state, [] {},
        [&] {
            const WorkoutSession other = generateWorkout(++edits, civil(newest.startedAt()));
            screen->showSaved(newest.copyWith({.exercises = other.exercises()}));
        },
        [&] {
            if (!screen->highlightsCounted())
                return false;
            navigator.repaint();
            return true;
        },
        [] {});
}

BENCHMARK(exerciseChartsFirstRows)->Apply(overHistorySizes);
BENCHMARK(exerciseCharts)->Apply(overHistorySizes);
BENCHMARK(review)->Apply(overHistorySizes);
BENCHMARK(muscleMapFirstRows)->Apply(overHistorySizes);
BENCHMARK(muscleMap)->Apply(overHistorySizes);
BENCHMARK(detailFirstRows)->Apply(overHistorySizes);
BENCHMARK(detail)->Apply(overHistorySizes);
BENCHMARK(detailSave)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
