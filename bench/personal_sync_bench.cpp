// Personal sync over 100, 1,000, 2,000 and 5,000 workouts against the local service: a run with
// nothing changed since the last agreement (`nothingChanged`), one after a single workout was
// added on the device (`afterEdit`) and one after another device added one to the cloud
// (`afterCloudEdit`, which imports it), each until the exchange has finished, with the longest
// stall of the UI thread meanwhile and the memory it added. The local service answers on a thread
// of its own, as the real one answers elsewhere: the stall is the client's alone. Each workout has
// two exercises of four sets, so that 5,000 of them stay under the service's 8 MB.

#include "backend/app_backend.h"
#include "bench/screen_probes.h"
#include "bench/service_thread.h"
#include "bench/workout_journal_sample.h"
#include "data/browser_records.h"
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

/// One device signed in to the local service, its journal of that many workouts agreed with the
/// cloud once.
class Device {
public:
    explicit Device(int count) {
        clearSyncJournals();
        addSyncJournal(std::make_shared<WorkoutSyncJournal>());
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
                        count, std::nullopt, smallWorkout);
        m_last = test::await(exchange());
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
    WorkoutJournal& journal() { return *m_journal; }

private:
    test::ScopedRecordScope m_scope{""};
    test::ScopedFakeSecureStore m_store;
    platform::ScopedService<WorkoutJournal> m_journal;
    test::PersonalSyncService m_cloud;
    ServiceThread m_service;
    std::optional<AppBackend> m_backend;
    std::optional<SyncResult> m_last;
};

/// Times one exchange per iteration; `edit` runs untimed before each.
template <typename Edit>
void timeExchanges(benchmark::State& state, Edit edit) {
    const test::TemporaryAppPaths paths;
    Device device(int(state.range(0)));
    settle();
    std::optional<Task<SyncResult>> running;
    int edits = 0;
    timeScreen(
        state, [&] { edit(device, edits++); }, [&] { running.emplace(device.exchange()); },
        [&] { return running->isDone(); },
        [&] {
            device.agreed(running->result());
            running.reset();
        });
}

void nothingChanged(benchmark::State& state) {
    timeExchanges(state, [](Device&, int) {});
}

void afterEdit(benchmark::State& state) {
    timeExchanges(state, [](Device& device, int edit) {
        test::await(device.journal().restoreEntry(smallWorkout(100'000 + edit)));
    });
}

void afterCloudEdit(benchmark::State& state) {
    timeExchanges(
        state, [](Device& device, int edit) { device.addToCloud(smallWorkout(200'000 + edit)); });
}

BENCHMARK(nothingChanged)->Apply(overHistorySizes);
BENCHMARK(afterEdit)->Apply(overHistorySizes);
BENCHMARK(afterCloudEdit)->Apply(overHistorySizes);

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
