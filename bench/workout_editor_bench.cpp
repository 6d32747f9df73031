// The workout editor with 30 exercises of five sets: marking one set done, as a user does, until
// the page has been drawn again and the draft is on disk.

#include "bench/screen_benchmarks.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_editor_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace engine;

WorkoutSession generateWorkout() {
    QList<WorkoutExercise> exercises;
    for (int exercise = 0; exercise < 30; ++exercise) {
        QList<WorkoutSet> sets;
        for (int set = 0; set < 5; ++set)
            sets.append(WorkoutSet({.kg = 40 + 2.5 * set, .reps = 12 - set, .done = set < 2}));
        exercises.append(WorkoutExercise(
            {.name = QStringLiteral("Жим гантелей лёжа %1").arg(exercise), .sets = sets}));
    }
    return WorkoutSession::start({.exercises = exercises});
}

/// With `untilSaved` off, only until the page is drawn again; the write goes on meanwhile.
void markSet(benchmark::State& state) {
    const bool untilSaved = state.range(0) != 0;
    const test::TemporaryAppPaths paths;
    const test::ScopedFakeSecureStore store;
    const platform::ScopedService<WorkoutJournal> journal;
    const WorkoutSession draft = generateWorkout();
    auto root = std::make_unique<Navigator>();
    root->resize(1280, 900);
    root->start([](const QString& name) {
        return std::make_unique<PageRoute>([](QWidget* parent) { return new QWidget(parent); },
                                           name);
    });
    root->push<WorkoutSession>(
        [&](const TypedRoute<WorkoutSession>& route) {
            return new WorkoutEditorScreen(route, {.journal = *journal, .session = draft});
        },
        [](WidgetBuilder content) { return std::make_unique<PageRoute>(std::move(content)); });
    root->show();
    QApplication::processEvents();
    auto* editor = root->findChild<WorkoutEditorScreen*>();
    const auto settle = [&] {
        while (editor->pendingSaves() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    };
    settle();
    for ([[maybe_unused]] auto iteration : state) {
        // The third set of the expanded card flips; finding it is no part of the edit.
        state.PauseTiming();
        auto* check = root->findChild<QAbstractButton*>(
            "exercise" + QString::number(editor->expanded()) + "_set2_check");
        state.ResumeTiming();
        check->click();
        QApplication::processEvents();
        root->repaint();
        if (untilSaved) {
            settle();
        } else {
            state.PauseTiming();
            settle();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(markSet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    return veltram::ScreenBenchmarks(argc, argv).run();
}
