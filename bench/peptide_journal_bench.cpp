// A medication journal whose plan has the largest schedule it may have: 10,000 planned dates,
// with a few more plans and a year of doses beside it.

#include "medications/peptide_curve.h"
#include "medications/peptide_journal.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using namespace std::chrono;

// Two dates a day make this 5,000 days of schedule, so the dates end on day 4,999 counted from
// zero.
constexpr int plannedDates = 10'000;

Instant day(int number, int hour = 8) {
    return Instant::fromLocal(QDate(2024, 1, 1).addDays(number), QTime(hour, 0));
}

// Builds the plan in memory only; nothing reaches the journal until a caller saves it. The id is
// fixed at 1, so a caller that wants another plan must change it.
PeptidePlan largestSchedule() {
    QList<Instant> dates;
    // Dates rise in order, two to a day: 0 is 1 January 2024 at 08:00, 1 is the same day at 20:00,
    // 2 is 2 January at 08:00. The plan's start is taken from the first, so it relies on this
    // order.
    for (int number = 0; number < plannedDates; ++number)
        dates.append(day(number / 2, number % 2 == 0 ? 8 : 20));
    QList<PeptideDose> records;
    for (int number = 0; number < 365; ++number)
        records.append(PeptideDose({.at = day(number), .amount = 125, .unit = PeptideUnit::mg}));
    return PeptidePlan({.id = 1,
                        .name = "Тестостерон · Энантат",
                        .kind = TrackerKind::medication,
                        .profileId = "medication:Тестостерон/Энантат",
                        .halfLifeHours = 120,
                        .dose = 125,
                        .start = dates.first(),
                        .plannedDates = dates,
                        .scheduleLabel = "Дважды в день · внутрь",
                        .records = records});
}

PeptideJournal& journal() {
    return platform::service<PeptideJournal>();
}

// "Time" is what the user waits for; "CPU" is the share of the UI thread.

void loadJournal(benchmark::State& state) {
    // Four is the plan with id 1 and the copies with ids 2 to 4 that fillJournal writes; change
    // the two together.
    for ([[maybe_unused]] auto _ : state) {
        if (test::await(journal().load()).size() != 4)
            state.SkipWithError("The journal is incomplete");
    }
}
BENCHMARK(loadJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

void saveThePlan(benchmark::State& state) {
    // Built before the loop, so that making 10,000 dates is not counted as saving.
    const PeptidePlan plan = largestSchedule();
    for ([[maybe_unused]] auto _ : state)
        test::await(journal().savePlan(plan));
}
BENCHMARK(saveThePlan)->Unit(benchmark::kMillisecond)->UseRealTime();

void encodeThePlan(benchmark::State& state) {
    const PeptidePlan plan = largestSchedule();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(jsonTextOf(plan).size());
}
BENCHMARK(encodeThePlan)->Unit(benchmark::kMillisecond);

void decodeAndValidateThePlan(benchmark::State& state) {
    // The text is parsed once here, so the loop times only building the plan from Json and
    // validating it.
    const Json json = decodeJson(jsonTextOf(largestSchedule()));
    for ([[maybe_unused]] auto _ : state)
        PeptidePlan::fromJson(json).validate();
}
BENCHMARK(decodeAndValidateThePlan)->Unit(benchmark::kMillisecond);

// What a chart of a month asks for, on the UI thread.
void curveOfAMonth(benchmark::State& state) {
    const PeptidePlan plan = largestSchedule();
    // Noon of day 5,000 is 16 hours after the last planned date, so planned dates fall only in the
    // half of the month before now.
    const Instant now = day(5000, 12);
    for ([[maybe_unused]] auto _ : state) {
        const auto curve = peptideCurve(plan, ClockTime::local(now + days(15)), now,
                                        ClockTime::local(now - days(15)));
        benchmark::DoNotOptimize(curve.size());
    }
}
BENCHMARK(curveOfAMonth)->Unit(benchmark::kMillisecond);

void fillJournal() {
    test::await(journal().savePlan(largestSchedule()));
    for (qint64 id = 2; id <= 4; ++id) {
        // The copies keep the year of doses but only the first 10 dates, five days' worth.
        PeptidePlan::Fields fields = largestSchedule().fields();
        fields.id = id;
        fields.plannedDates = fields.plannedDates->first(10);
        test::await(journal().savePlan(PeptidePlan(fields)));
    }
}

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    // Takes the benchmark flags out of the arguments before Qt reads them.
    benchmark::Initialize(&argc, argv);
    const QCoreApplication application(argc, argv);
    const veltram::test::TemporaryAppPaths paths;
    // Runs after the temporary paths are set up and before any timing, as loadJournal expects a
    // filled journal.
    veltram::fillJournal();
    benchmark::RunSpecifiedBenchmarks();
}
