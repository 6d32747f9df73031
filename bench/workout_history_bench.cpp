// The workout history as the screens read it, over 100, 1,000, 2,000, 5,000 and 10,000 workouts:
// the first read of a journal, which decodes every file, against a second screen's read of the same
// history, which decodes none of it again; and the journal page's first 40 rows, the first time
// and on a return; and a day's screen's read of two days, the first time and again. Each also
// gives the longest stall of the UI thread meanwhile ("stall") and the memory the process holds
// with the history read ("rss"); of a first read, the memory in use that the journal keeps
// ("held", in MB), for the sample and for workouts that a program's days gave, each with the
// day's plan. The table at the end puts the sizes side by side.

#include "bench/screen_probes.h"
#include "bench/workout_journal_sample.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <malloc.h>

namespace veltram {
namespace {

QString journalFolder() {
    return platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1";
}

/// The memory that the program's allocations hold now, on every thread, however the allocator
/// keeps it from the system.
double allocatedMegabytes() {
    const struct mallinfo2 use = mallinfo2();
    return double(use.uordblks + use.hblkhd) / (1024.0 * 1024.0);
}

/// Runs the event loop until the task is done, and gives its value.
template <typename T>
T finish(const Task<T>& task) {
    while (!task.isDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return task.result();
}

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// Times `read` over a journal of the benchmark's size; `fresh` gives each read a new journal,
/// as the first screen after a start has, and otherwise every read after an untimed first one
/// uses the same. `read` gives the time that counts, none when it did not read everything.
template <typename Read>
void timeReads(benchmark::State& state, bool fresh, Read read,
               const std::function<WorkoutSession(int)>& generate = {}) {
    const int count = int(state.range(0));
    generateJournal(journalFolder(), count, std::nullopt, generate);
    std::optional<WorkoutJournal> journal(std::in_place);
    // A fresh journal reads the folder as an earlier run of the program left it, with what that
    // run kept beside the records: the starts index that the day's screen wrote at its start.
    if (!read(*journal, count))
        state.SkipWithError("The history is incomplete");
    finish(journal->readDays(QDate(2015, 1, 1), QDate(2015, 1, 2)));
    // Written behind the read.
    QThreadPool::globalInstance()->waitForDone();
    settle();
    const double before = residentMegabytes();
    double stall = 0;
    double busy = 0;
    double rss = 0;
    double held = 0;
    for ([[maybe_unused]] auto iteration : state) {
        if (fresh)
            journal.emplace();
        StallProbe watch;
        watch.start();
        const std::optional<Seconds> elapsed = read(*journal, count);
        if (!elapsed) {
            state.SkipWithError("The history is incomplete");
            break;
        }
        state.SetIterationTime(elapsed->count());
        stall = std::max(stall, watch.stop().count());
        busy = std::max(busy, watch.busiest().count());
        rss = std::max(rss, residentMegabytes() - before);
        state.PauseTiming();
        if (fresh) {
            // What the journal keeps of what it read: the memory in use that goes with it.
            const double holding = allocatedMegabytes();
            journal.reset();
            settle();
            held = std::max(held, holding - allocatedMegabytes());
        }
        settle();
        state.ResumeTiming();
    }
    state.counters["stall"] = stall;
    state.counters["busy"] = busy;
    state.counters["rss"] = rss;
    if (fresh)
        state.counters["held"] = held;
}

std::optional<Seconds> wholeHistory(WorkoutJournal& journal, int count) {
    const auto start = Clock::now();
    if (finish(journal.readHistory()).sessions.size() != count)
        return std::nullopt;
    return Clock::now() - start;
}

/// The journal page's first step, the newest 40; the second, which the page takes after its
/// first frame, is not timed.
std::optional<Seconds> firstRows(WorkoutJournal& journal, int count) {
    const auto begin = Clock::now();
    const HistoryStart start = finish(journal.readHistoryStart(40));
    const Seconds elapsed = Clock::now() - begin;
    if (start.newest.size() != std::min(40, count)
        || finish(WorkoutJournal::readHistoryRest(start)).sessions.size() != count)
        return std::nullopt;
    return elapsed;
}

/// The two days a day's screen reads first, the sample's newest: its last workout among them.
std::optional<Seconds> lastDays(WorkoutJournal& journal, int count) {
    const QDate last = QDate(2015, 1, 1).addDays((count - 1) * 2);
    const auto begin = Clock::now();
    const WorkoutHistory days = finish(journal.readDays(last.addDays(-1), last));
    const Seconds elapsed = Clock::now() - begin;
    if (days.sessions.size() != 1 || days.unreadable > 0)
        return std::nullopt;
    return elapsed;
}

void firstRead(benchmark::State& state) {
    timeReads(state, true, wholeHistory);
}

/// The sample's workout `number` as one of a four-day program's days gives it, with the day's plan.
WorkoutSession programWorkout(int number) {
    const int day = number % 4 + 1;
    const QString plan =
        QStringLiteral("День %1\nЖим штанги лёжа — 4×6–8, отдых 2–3 мин\n"
                       "Жим гантелей на наклонной скамье — 3×8–10\nРазводка гантелей лёжа — "
                       "3×12\nОтжимания на брусьях — 3×8–12\nФранцузский жим лёжа — 3×10–12\n"
                       "Разгибания рук на блоке — 3×12–15\nПланка — 3×45 с\nВ последнем "
                       "подходе оставляйте 1–2 повтора в запасе.")
            .arg(day);
    const WorkoutSession sample = generateWorkout(number);
    return WorkoutSession::start(
               {.title = QStringLiteral("День %1").arg(day),
                .source = WorkoutSource{.programId = "program-strength",
                                        .dayId = QStringLiteral("day-%1").arg(day),
                                        .programTitle = "Сила за 12 недель",
                                        .dayTitle = QStringLiteral("День %1").arg(day),
                                        .text = plan},
                .now = sample.startedAt(),
                .exercises = sample.exercises()})
        .copyWith({.finishedAt = *sample.finishedAt()});
}

/// A first read of workouts that a program's days gave, each with the day's plan.
void firstReadFromProgram(benchmark::State& state) {
    timeReads(state, true, wholeHistory, programWorkout);
}

void readAgain(benchmark::State& state) {
    timeReads(state, false, wholeHistory);
}

void firstRowsFirstTime(benchmark::State& state) {
    timeReads(state, true, firstRows);
}

void firstRowsAgain(benchmark::State& state) {
    timeReads(state, false, firstRows);
}

void daysFirstTime(benchmark::State& state) {
    timeReads(state, true, lastDays);
}

void daysAgain(benchmark::State& state) {
    timeReads(state, false, lastDays);
}

BENCHMARK(firstRead)->Apply(overHistorySizes);
BENCHMARK(firstReadFromProgram)->Apply(overHistorySizes);
BENCHMARK(readAgain)->Apply(overHistorySizes);
BENCHMARK(firstRowsFirstTime)->Apply(overHistorySizes);
BENCHMARK(firstRowsAgain)->Apply(overHistorySizes);
BENCHMARK(daysFirstTime)->Apply(overHistorySizes);
BENCHMARK(daysAgain)->Apply(overHistorySizes);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    veltram::SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
}
