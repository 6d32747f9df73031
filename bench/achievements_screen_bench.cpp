// The achievements page over 100, 1,000, 2,000, 5,000 and 10,000 workouts: from opening it until
// the summary and the first goal cards are drawn, with the longest stretch of the main thread
// meanwhile, in a folder that holds what an earlier run of the program kept beside the records
// ("firstRows"), in one that holds none ("firstRowsNothingKept") and in one whose kept figures
// are of the files before a workout more was written ("firstRowsAfterAChange": the sample's next,
// which from 5,000 on starts after today and counts for no figure but the next start) or before
// one recorded today, which counts ("firstRowsAfterAWorkoutToday"), and the figures
// of a page opened again over the same journal after a workout more ("figuresAfterAWorkoutMore");
// and, separately, the achievement
// book alone, which the day page builds too, also given the book of all but the newest workout
// ("bookAfterAWorkoutMore"). Then its records over 100, 1,000, 2,000, 5,000 and
// 10,000 workouts that each set a record: from opening the page until the first record card of the
// records view is drawn ("recordsFirstRows"), and until the oldest record shows once every
// "Показать ещё" has been pressed and the page scrolled to its end ("recordsEveryEntry"), with the
// longest stall of the main thread and the memory added.

#include "bench/screen_benchmarks.h"
#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "day/achievements_screen.h"
#include "day/kept_achievements.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_format.h"
#include "workouts/workout_journal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace veltram {
namespace {

QString journalFolder() {
    return platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1";
}

template <typename T>
T finish(const Task<T>& task) {
    while (!task.isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return task.result();
}

/// What an earlier run of the program kept beside the records when its page counted them: counted
/// here by a journal of its own and without the page, so that nothing the page uses is warm yet.
/// The folder of what is kept was there before, made at the first count of years before.
void keepAsAnEarlierRun() {
    platform::createPrivateFolder(journalFolder() + '/' + AchievementsKeeper::folderName);
    std::filesystem::last_write_time(QFile::encodeName(journalFolder()).toStdString(),
                                     std::filesystem::file_time_type::clock::now()
                                         - std::chrono::hours(24));
    const AchievementsKeeper keeper;
    const RecordListing listing = finish(keeper.listing());
    {
        WorkoutJournal journal;
        const WorkoutHistory history = finish(journal.readHistory());
        const AchievementBook book(platform::now(), {}, history.unreadable > 0, history.sessions);
        const Task<> keeping = AchievementsKeeper::keep(keeper, keptForm(book), listing);
        while (!keeping.isDone())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QThreadPool::globalInstance()->waitForDone();
}

/// Opens the page until `done` holds of it.
template <typename Done>
void openPage(benchmark::State& state, Done done) {
    drawFirstText();
    const platform::ScopedService<WorkoutJournal> journal;
    settle();
    std::unique_ptr<AchievementsScreen> screen;
    timeScreen(
        state, [] {},
        [&] {
            screen = std::make_unique<AchievementsScreen>(platform::now(), GoalJournal(), *journal);
            showInWindow(*screen);
        },
        [&] {
            if (!done(*screen))
                return false;
            screen->repaint();
            return true;
        },
        [&] { screen.reset(); });
}

/// The summary is drawn.
bool summaryShown(const AchievementsScreen& screen) {
    return screen.findChild<QWidget*>("achievementsScoreboard") != nullptr;
}

/// The counted figures are drawn.
bool figuresShown(const AchievementsScreen& screen) {
    return screen.book() && screen.findChild<QWidget*>("achievements-tiles") != nullptr;
}

void writeWorkout(const WorkoutSession& workout) {
    QFile file(journalFolder() + '/' + WorkoutFiles::recordName(workout.id()));
    if (!file.open(QFile::WriteOnly) || file.write(encodeJsonUtf8(workout.toJson())) < 0)
        qFatal("Cannot write %s", qUtf8Printable(file.fileName()));
}

/// What an earlier run kept, and then a workout more, as another device's sync brings it.
void keepBeforeAChange(int count) {
    generateJournal(journalFolder(), count);
    keepAsAnEarlierRun();
    writeWorkout(generateWorkout(count));
}

/// The page opened over a journal that read the history before, and the page counted it, after
/// each workout more, as one recorded on another device today after the sample's last.
void figuresAfterAWorkoutMore(benchmark::State& state) {
    drawFirstText();
    const int count = int(state.range(0));
    generateJournal(journalFolder(), count);
    const platform::ScopedService<WorkoutJournal> journal;
    std::unique_ptr<AchievementsScreen> screen;
    const auto open = [&] {
        screen = std::make_unique<AchievementsScreen>(platform::now(), GoalJournal(), *journal);
        showInWindow(*screen);
    };
    open();
    while (!figuresShown(*screen))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    screen.reset();
    settle();
    const Instant after = Instant::fromLocal(platform::now().localDate(), QTime(18, 31));
    int added = 0;
    timeScreen(
        state,
        [&] {
            const WorkoutSession workout = generateWorkout(count + added);
            writeWorkout(workout.copyWith({.startedAt = after + std::chrono::seconds(added),
                                           .finishedAt = after + std::chrono::hours(1)}));
            ++added;
        },
        open,
        [&] {
            if (!figuresShown(*screen))
                return false;
            screen->repaint();
            return true;
        },
        [&] { screen.reset(); });
}

void firstRows(benchmark::State& state) {
    generateJournal(journalFolder(), int(state.range(0)));
    keepAsAnEarlierRun();
    openPage(state, summaryShown);
}

void firstRowsNothingKept(benchmark::State& state) {
    generateJournal(journalFolder(), int(state.range(0)));
    openPage(state, summaryShown);
}

void firstRowsAfterAChange(benchmark::State& state) {
    keepBeforeAChange(int(state.range(0)));
    openPage(state, summaryShown);
}

void firstRowsAfterAWorkoutToday(benchmark::State& state) {
    const int count = int(state.range(0));
    generateJournal(journalFolder(), count);
    keepAsAnEarlierRun();
    const Instant start = Instant::fromLocal(platform::now().localDate(), QTime(18, 31));
    writeWorkout(generateWorkout(count).copyWith(
        {.startedAt = start, .finishedAt = start + std::chrono::hours(1)}));
    openPage(state, summaryShown);
}

void buildBook(benchmark::State& state, const QList<WorkoutSession>& workouts) {
    for ([[maybe_unused]] auto iteration : state) {
        const AchievementBook built(platform::now(), {}, false, workouts);
        benchmark::DoNotOptimize(built.records().size());
    }
}

/// The sample's workouts, one a day back from today: each of them counts.
void book(benchmark::State& state) {
    QList<WorkoutSession> workouts;
    const QDate today = platform::now().localDate();
    for (int number = 0; number < state.range(0); ++number)
        workouts.push_back(generateWorkout(number, today.addDays(-number)));
    buildBook(state, workouts);
}

/// The same, given the book counted before the newest workout was added: it goes on from it.
void bookAfterAWorkoutMore(benchmark::State& state) {
    QList<WorkoutSession> workouts;
    const QDate today = platform::now().localDate();
    for (int number = 0; number < state.range(0); ++number)
        workouts.push_back(generateWorkout(number, today.addDays(-number)));
    const AchievementBook counted(platform::now(), {}, false, workouts.sliced(1));
    for ([[maybe_unused]] auto iteration : state) {
        const AchievementBook built(platform::now(), {}, false, workouts, &counted);
        benchmark::DoNotOptimize(built.records().size());
    }
}

/// Forty exercises in turn, each heavier than the time before: every workout after the first
/// forty sets a record.
WorkoutSession recordWorkout(int number) {
    const Instant start = Instant::fromLocal(QDate(2012, 1, 1).addDays(number), QTime(18, 30));
    QList<WorkoutSet> sets;
    for (int set = 0; set < 3; ++set)
        sets.append(WorkoutSet({.kg = 40 + 2.5 * (number / 40), .reps = 8, .done = true}));
    const WorkoutExercise exercise(
        {.name = QStringLiteral("Жим штанги %1").arg(number % 40), .sets = sets});
    return WorkoutSession::start({.now = start, .exercises = {exercise}})
        .copyWith({.finishedAt = start + std::chrono::minutes(60)});
}

/// The book alone over workouts that each set a record.
void recordsBook(benchmark::State& state) {
    QList<WorkoutSession> workouts;
    for (int number = 0; number < state.range(0); ++number)
        workouts.push_back(recordWorkout(number));
    buildBook(state, workouts);
}

/// The date of the oldest record, as its card shows it.
QString writeRecordJournal(int count) {
    generateJournal(journalFolder(), count, std::nullopt, recordWorkout);
    return workoutDate(recordWorkout(40).startedAt());
}

/// The control of that key that shows: one that a rebuild let go may still be there, hidden.
QWidget* shown(const QWidget& screen, const QString& key) {
    const QList<QWidget*> widgets = screen.findChildren<QWidget*>(key);
    const auto found = std::ranges::find_if(widgets, &QWidget::isVisible);
    return found != widgets.end() ? *found : nullptr;
}

/// Presses the button in a turn of the event loop of its own, as a click comes.
void press(QAbstractButton* button) {
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

/// Opens the records view once the book is there; whether its first card shows.
bool recordsShown(QWidget& screen) {
    if (!screen.findChild<QWidget*>("achievementsScoreboard"))
        return false;
    if (auto* chip = qobject_cast<QAbstractButton*>(shown(screen, "achievements-view-1"));
        chip && !screen.findChild<QWidget*>("achievementRecords")) {
        press(chip);
        return false;
    }
    return shown(screen, "record-card") != nullptr;
}

/// Presses "Показать ещё" while it shows, then scrolls to the end; whether the oldest record
/// shows.
bool oldestRecordShown(QWidget& screen, const QString& oldest) {
    if (!recordsShown(screen))
        return false;
    if (auto* more = qobject_cast<QAbstractButton*>(shown(screen, "records-more"))) {
        press(more);
        return false;
    }
    if (auto* page = screen.findChild<QScrollArea*>()) {
        QScrollBar* bar = page->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    const QList<engine::Text*> texts = screen.findChildren<engine::Text*>();
    return std::ranges::any_of(texts, [&](const engine::Text* text) {
        return text->isVisible() && text->text() == oldest;
    });
}

template <typename Done>
void openRecords(benchmark::State& state, Done done) {
    drawFirstText();
    const QString oldest = writeRecordJournal(int(state.range(0)));
    keepAsAnEarlierRun();
    const platform::ScopedService<WorkoutJournal> journal;
    settle();
    std::unique_ptr<AchievementsScreen> screen;
    timeScreen(
        state, [] {},
        [&] {
            screen = std::make_unique<AchievementsScreen>(platform::now(), GoalJournal(), *journal);
            showInWindow(*screen);
        },
        [&] {
            if (!done(*screen, oldest))
                return false;
            screen->repaint();
            return true;
        },
        [&] { screen.reset(); });
}

void recordsFirstRows(benchmark::State& state) {
    openRecords(state, [](QWidget& screen, const QString&) { return recordsShown(screen); });
}

void recordsEveryEntry(benchmark::State& state) {
    openRecords(state, oldestRecordShown);
}

/// The history sizes of the screens, timed by the benchmark itself: nothing waits.
void overBookSizes(benchmark::internal::Benchmark* benchmark) {
    for (const int size : {100, 1000, 2000, 5000})
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(firstRows)->Apply(overHistorySizes);
BENCHMARK(firstRowsNothingKept)->Apply(overHistorySizes);
BENCHMARK(firstRowsAfterAChange)->Apply(overHistorySizes);
BENCHMARK(firstRowsAfterAWorkoutToday)->Apply(overHistorySizes);
BENCHMARK(figuresAfterAWorkoutMore)->Apply(overHistorySizes);
BENCHMARK(book)->Apply(overBookSizes);
BENCHMARK(bookAfterAWorkoutMore)->Apply(overBookSizes);
BENCHMARK(recordsBook)->Apply(overBookSizes);
BENCHMARK(recordsFirstRows)->Apply(overHistorySizes);
BENCHMARK(recordsEveryEntry)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    veltram::ScreenBenchmarks benchmarks(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    const veltram::test::ScopedFakeSecureStore store;
    veltram::SideBySideReporter reporter;
    benchmarks.run(reporter);
    reporter.printTable();
}
