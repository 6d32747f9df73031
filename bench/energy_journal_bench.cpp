// The energy diary of a quarter on the real encrypted store behind its channel: the days read
// back as the week card, the observations and the body report read them, one date after another.

#include "energy/daily_energy_journal.h"
#include "engine/channels/messenger_pair.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

const QDate first(2024, 4, 1);
/// April to June.
constexpr int quarterDays = 91;

EnergyDay dayNumber(int number) {
    using Kind = EnergyActivityKind;
    const auto activity = [](Kind kind, qint64 minutes) {
        return EnergyActivity({.kind = kind, .minutes = minutes});
    };
    return EnergyDay(EnergyDay::Fields{
        .date = first.addDays(number),
        .intakeKcal = 1800 + number * 7.5,
        .weightKg = 80 - number * 0.05,
        .activities = {activity(Kind::sleep, 450 + number % 60), activity(Kind::walking, 40),
                       activity(Kind::strength, 60)},
        .walkingSteps = 6000 + number * 31,
        .workoutOverrides = {{QStringLiteral("%1").arg(number, 32, 16, QChar(u'0')),
                              WorkoutEnergyOverride({.intensity = EnergyIntensity::vigorous})}},
        .isComplete = number % 3 != 0,
    });
}

void fillQuarter(DailyEnergyJournal& journal) {
    for (int number = 0; number < quarterDays; ++number)
        test::await(journal.replaceDay(EnergyDay(first.addDays(number)), dayNumber(number)));
}

// "Time" is what a screen waits for the days; "CPU" is the share of the UI thread.
void readQuarter(benchmark::State& state) {
    DailyEnergyJournal journal;
    const QDate last = first.addDays(quarterDays - 1);
    for ([[maybe_unused]] auto _ : state) {
        const QList<EnergyDay> days = test::await(journal.readDays(first, last));
        if (days.size() != quarterDays) {
            state.SkipWithError("The quarter was not stored");
            break;
        }
    }
}
BENCHMARK(readQuarter)->UseRealTime();

// A quarter and the one before it, as the body report reads them; only the first is stored.
void readTwoQuarters(benchmark::State& state) {
    DailyEnergyJournal journal;
    const QDate last = first.addDays(quarterDays - 1);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(test::await(journal.readDays(first.addDays(-quarterDays), last)));
}
BENCHMARK(readTwoQuarters)->UseRealTime();

void replaceDay(benchmark::State& state) {
    DailyEnergyJournal journal;
    EnergyDay stored = test::await(journal.readDay(first.addDays(10))).value();
    int number = 0;
    for ([[maybe_unused]] auto _ : state) {
        const EnergyDay next = stored.copyWith({.intakeKcal = 1500.0 + number++});
        test::await(journal.replaceDay(stored, next));
        stored = next;
    }
}
BENCHMARK(replaceDay)->UseRealTime();

void runBenchmarks() {
    const test::TemporaryAppPaths paths;
    platform::EncryptedStore store(paths->applicationSupport);
    const engine::MessengerPair ends;
    platform::serveSecureStore(*ends.host, store);
    const platform::ScopedService<platform::SecureStore> client(
        std::make_shared<platform::ChannelSecureStore>(*ends.app));
    DailyEnergyJournal journal;
    fillQuarter(journal);
    benchmark::RunSpecifiedBenchmarks();
}

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // keeps the user's keyring out of it
    const QCoreApplication application(argc, argv);
    benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    veltram::runBenchmarks();
}
