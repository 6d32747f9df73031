// Personal sync over 100, 1,000, 2,000 and 5,000 workouts against the local service: a run with
// nothing changed since the last agreement (`nothingChanged`), one after a single workout was
// added on the device (`afterEdit`) and one after another device added one to the cloud
// (`afterCloudEdit`, which imports it), each until the exchange has finished, with the longest
// stall of the UI thread meanwhile and the memory it added. The local service answers on a thread
// of its own, as the real one answers elsewhere: the stall is the client's alone. Each workout has
// two exercises of four sets, so that 5,000 of them stay under the service's 8 MB.
//
// Beside them, the same over 1,000 and 2,000 workouts with 5,000 days of the energy diary and of
// body measurements (`…WithDays`; `afterDayEdit` changes a day of each), and a history that can
// never fit, 5,000 and 10,000 workouts of the journal's sample with those days: the run refused
// after a workout was added (`refusedAfterEdit`) and the user's "Повторить" with nothing changed
// (`refusedAgain`), whose memory must not grow from one to the next. `firstRunWithDays` and
// `firstRunRefused` are the run at start with sync on: journals that have read nothing yet.
// `idleAfterRefused` is the memory of such a device at rest: with sync off ("off", in MB), what
// the run at start left held beside that ("held"), and what five more runs added ("growth").

#include "backend/app_backend.h"
#include "bench/screen_probes.h"
#include "bench/service_thread.h"
#include "bench/workout_journal_sample.h"
#include "body/measurement_journal.h"
#include "body/measurement_sync_journal.h"
#include "data/browser_records.h"
#include "energy/daily_energy_journal.h"
#include "energy/energy_sync_journal.h"
#include "sync/sync_exchange.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/sync_service.h"
#include "tests/support/temporary_app_paths.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_sync_journal.h"
#include "workspace/personal_workspace.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace veltram {
namespace {

WorkoutSession smallWorkout(int number) {
    const Instant start = Instant::fromLocal(QDate(2015, 1, 1).addDays(number), QTime(18, 30));
    QList<WorkoutExercise> exercises;
    for (int exercise = 0; exercise < 2; ++exercise) {
        QList<WorkoutSet> sets;
        for (int set = 0; set < 4; ++set)
            sets.append(WorkoutSet({.kg = 40 + 2.5 * set, .reps = 10 - set, .done = true}));
        exercises.append(WorkoutExercise(
            {.name = QStringLiteral("Присед %1").arg((number + exercise) % 40), .sets = sets}));
    }
    return WorkoutSession::start({.now = start, .exercises = exercises})
        .copyWith({.finishedAt = start + std::chrono::minutes(60)});
}

const QDate firstDay(2012, 1, 1);

/// A day of the diary: the night, a walk and the workout, the intake and the steps.
EnergyDay energyDay(int number) {
    using Kind = EnergyActivityKind;
    const auto activity = [](Kind kind, qint64 minutes) {
        return EnergyActivity({.kind = kind, .minutes = minutes});
    };
    return EnergyDay(EnergyDay::Fields{
        .date = firstDay.addDays(number),
        .intakeKcal = 1800 + (number % 400) * 2.5,
        .weightKg = 80 - (number % 90) * 0.1,
        .activities = {activity(Kind::sleep, 420 + number % 60), activity(Kind::walking, 40)},
        .walkingSteps = 6000 + (number * 31) % 5000,
        .workoutOverrides = {{QStringLiteral("%1").arg(number, 32, 16, QChar(u'0')),
                              WorkoutEnergyOverride({.intensity = EnergyIntensity::vigorous})}},
        .isComplete = number % 3 != 0,
    });
}

/// That many days of the diary and of measurements, one a day.
void writeDays(int days) {
    EnergyRecords diary;
    for (int number = 0; number < days; ++number) {
        diary.emplace(DailyEnergyJournal::dayKey(firstDay.addDays(number)),
                      DailyEnergyJournal::encodeRecord(energyDay(number).toJson()));
    }
    test::await(platform::service<DailyEnergyJournal>().applySynced({}, std::move(diary)),
                std::chrono::minutes(5));
    QList<BodyMeasurement> records;
    for (int number = 0; number < days; ++number) {
        records.append(BodyMeasurement({
            .id = number + 1,
            .date = firstDay.addDays(number),
            .createdMicros = 1'325'000'000'000'000 + qint64(number) * 86'400'000'000,
            .values = {{BodyMetric::weight, 80 + double(number % 97) / 10},
                       {BodyMetric::height, 181.5},
                       {BodyMetric::waist, 84 + double(number % 31) / 10}},
            .sex = RfmSex::male,
        }));
    }
    sortNewestFirst(records);
    measurement_journal::fillIdentities(records);
    test::await(platform::service<MeasurementJournal>().importRecords(records),
                std::chrono::minutes(5));
}

/// What a device holds besides its workouts, and which workouts.
struct History {
    int workouts = 0;
    int days = 0;
    /// The journal's sample, which soon passes the service's 8 MB, rather than small workouts.
    bool full = false;
};

/// One device signed in to the local service, its journal of that many workouts agreed with the
/// cloud once (or refused, if it can never fit).
class Device {
public:
    explicit Device(History history, bool agree = true) {
        clearSyncJournals();
        addSyncJournal(std::make_shared<EnergySyncJournal>());
        addSyncJournal(std::make_shared<WorkoutSyncJournal>());
        addSyncJournal(std::make_shared<MeasurementSyncJournal>());
        m_service.on([this] {
            test::TestService& service = m_service.service();
            service.handle("/v1/personal/sync", [this](const test::ServiceCall& call) {
                m_cloud.serve(call, "i", decodeJson(call.body));
            });
            const Json account = {{"login", "r"}, {"id", "i"}};
            service.answer("/v1/auth/login", {{"token", "t"}, {"account", account}});
            service.answer("/v1/me", {{"account", account}});
        });
        m_backend.emplace(m_service.service().endpoint());
        test::await(m_backend->authenticate(AuthAction::login, "r", "password", {}, {}));
        generateJournal(platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1",
                        history.workouts, std::nullopt,
                        history.full ? std::function<WorkoutSession(int)>() : smallWorkout);
        writeDays(history.days);
        if (!agree)
            return;
        try {
            m_last = test::await(exchange(), std::chrono::minutes(5));
        } catch (const SyncTooLarge&) {
        }
    }

    ~Device() {
        m_backend.reset();
        clearSyncJournals();
    }

    Task<SyncResult> exchange() {
        const SyncExchange run(*m_backend, "i", ProfileRecords(m_backend->origin(), "i"),
                               SyncLedger(readerHash(m_backend->origin(), "i")),
                               [] { return true; });
        Task<SyncResult> running = run.run(false, m_last, std::nullopt, std::nullopt);
        co_return co_await running;
    }

    /// Another device's write of the cloud's records and this workout.
    void addToCloud(const WorkoutSession& workout) {
        m_service.on([&] {
            Json records = m_cloud.records("i");
            records[WorkoutSyncJournal::key(workout.id()).toStdString()] =
                canonicalSyncJson(workout.toJson());
            const Json body = {{"accountId", "i"},
                               {"action", "write"},
                               {"view", "video-v2"},
                               {"revision", m_cloud.revision("i")},
                               {"records", std::move(records)}};
            if (m_cloud.reply("i", body).first != 200)
                throw std::runtime_error("The cloud refused the other device's write");
        });
    }

    void agreed(SyncResult result) { m_last = std::move(result); }

    /// Journals and sync journals that have read nothing yet, as a program's just started: the
    /// run at start with sync on.
    void forget() {
        platform::installService<WorkoutJournal>(std::make_shared<WorkoutJournal>());
        platform::installService<DailyEnergyJournal>(std::make_shared<DailyEnergyJournal>());
        platform::installService<MeasurementJournal>(std::make_shared<MeasurementJournal>());
        addSyncJournal(std::make_shared<EnergySyncJournal>());
        addSyncJournal(std::make_shared<WorkoutSyncJournal>());
        addSyncJournal(std::make_shared<MeasurementSyncJournal>());
        m_last.reset();
    }
    WorkoutJournal& journal() { return *m_journal; }

    /// One more calorie on a day of the diary and a millimetre on a measurement.
    void editDays(int edit) {
        const QDate date = firstDay.addDays(edit % 365);
        const std::optional<EnergyDay> day = test::await(m_energy->readDay(date));
        if (day)
            test::await(m_energy->replaceDay(
                *day, day->copyWith({.intakeKcal = day->intakeKcal().value_or(0) + 1})));
        const QList<BodyMeasurement> records = test::await(m_measurements->load());
        if (records.isEmpty())
            return;
        const BodyMeasurement& seen = records.at(edit % records.size());
        BodyValues values = seen.values();
        values.set(BodyMetric::waist, values.value(BodyMetric::waist).value_or(80) + 0.1);
        test::await(m_measurements->replace(
            seen, {.values = values, .date = seen.date(), .sex = seen.sex()}));
    }

private:
    test::ScopedRecordScope m_scope{""};
    test::ScopedFakeSecureStore m_store;
    platform::ScopedService<WorkoutJournal> m_journal;
    platform::ScopedService<DailyEnergyJournal> m_energy;
    platform::ScopedService<MeasurementJournal> m_measurements;
    test::PersonalSyncService m_cloud;
    ServiceThread m_service;
    std::optional<AppBackend> m_backend;
    std::optional<SyncResult> m_last;
};

/// Times one exchange per iteration; `edit` runs untimed before each. A refused exchange counts
/// as ended.
template <typename Edit>
void timeExchanges(benchmark::State& state, Edit edit, History history) {
    const test::TemporaryAppPaths paths;
    Device device(history);
    settle();
    std::optional<Task<SyncResult>> running;
    int edits = 0;
    int refused = 0;
    timeScreen(
        state, [&] { edit(device, edits++); }, [&] { running.emplace(device.exchange()); },
        [&] { return running->isDone(); },
        [&] {
            try {
                device.agreed(running->result());
            } catch (const SyncTooLarge&) {
                ++refused;
            }
            running.reset();
        });
    state.counters["refused"] = refused;
}

template <typename Edit>
void timeExchanges(benchmark::State& state, Edit edit) {
    timeExchanges(state, edit, {.workouts = int(state.range(0))});
}

History withDays(const benchmark::State& state) {
    return {.workouts = int(state.range(0)), .days = 5000};
}

History fullWithDays(const benchmark::State& state) {
    return {.workouts = int(state.range(0)), .days = 5000, .full = true};
}

void nothingChanged(benchmark::State& state) {
    timeExchanges(state, [](Device&, int) {});
}

void addWorkout(Device& device, int edit);

void afterEdit(benchmark::State& state) {
    timeExchanges(state, addWorkout);
}

void afterCloudEdit(benchmark::State& state) {
    timeExchanges(
        state, [](Device& device, int edit) { device.addToCloud(smallWorkout(200'000 + edit)); });
}

void addWorkout(Device& device, int edit) {
    test::await(device.journal().restoreEntry(smallWorkout(100'000 + edit)));
}

void nothingChangedWithDays(benchmark::State& state) {
    timeExchanges(
        state, [](Device&, int) {}, withDays(state));
}

void afterEditWithDays(benchmark::State& state) {
    timeExchanges(state, addWorkout, withDays(state));
}

void afterDayEdit(benchmark::State& state) {
    timeExchanges(
        state, [](Device& device, int edit) { device.editDays(edit); }, withDays(state));
}

void firstRunWithDays(benchmark::State& state) {
    timeExchanges(
        state, [](Device& device, int) { device.forget(); }, withDays(state));
}

void firstRunRefused(benchmark::State& state) {
    timeExchanges(
        state, [](Device& device, int) { device.forget(); }, fullWithDays(state));
}

void refusedAfterEdit(benchmark::State& state) {
    timeExchanges(state, addWorkout, fullWithDays(state));
}

void refusedAgain(benchmark::State& state) {
    timeExchanges(
        state, [](Device&, int) {}, fullWithDays(state));
}

/// Runs one exchange to its end, refused or not.
void runOnce(Device& device) {
    try {
        device.agreed(test::await(device.exchange(), std::chrono::minutes(5)));
    } catch (const SyncTooLarge&) {
    }
    settle();
}

void idleAfterRefused(benchmark::State& state) {
    const test::TemporaryAppPaths paths;
    Device device(fullWithDays(state), false);
    double off = 0;
    double held = 0;
    double growth = 0;
    for ([[maybe_unused]] auto iteration : state) {
        state.PauseTiming();
        device.forget();
        settle();
        off = residentMegabytes();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        runOnce(device);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        state.PauseTiming();
        const double on = residentMegabytes();
        for (int again = 0; again < 5; ++again)
            runOnce(device);
        held = on - off;
        growth = residentMegabytes() - on;
        state.ResumeTiming();
    }
    state.counters["off"] = off;
    state.counters["held"] = held;
    state.counters["growth"] = growth;
}

/// 1,000 and 2,000 workouts beside 5,000 days stay under the service's 8 MB.
void besideDays(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

void neverFitting(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(nothingChanged)->Apply(overSizesTo5000);
BENCHMARK(afterEdit)->Apply(overSizesTo5000);
BENCHMARK(afterCloudEdit)->Apply(overSizesTo5000);
BENCHMARK(nothingChangedWithDays)->Apply(besideDays);
BENCHMARK(afterEditWithDays)->Apply(besideDays);
BENCHMARK(afterDayEdit)->Apply(besideDays);
BENCHMARK(firstRunWithDays)->Apply(besideDays);
BENCHMARK(firstRunRefused)->Apply(neverFitting);
BENCHMARK(refusedAfterEdit)->Apply(neverFitting);
BENCHMARK(refusedAgain)->Apply(neverFitting);
BENCHMARK(idleAfterRefused)->Apply(neverFitting)->Iterations(1);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    veltram::SlowEventsApplication<QCoreApplication> application(argc, argv);
    qputenv("no_proxy", "*");
    veltram::SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
}
