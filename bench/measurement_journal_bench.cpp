// Ten years of daily body measurements (3,652 records, about 0.9 MB) through a round trip: the
// backup written and read back, and on the real encrypted store behind its channel the journal's
// change written and read back, by the application's journal and by one that reads the document
// for the first time; and that first read over 100 to 10,000 days, with the main thread's longest
// stretch meanwhile.

#include "bench/screen_probes.h"
#include "body/measurement_backup.h"
#include "body/measurement_journal.h"
#include "engine/channels/messenger_pair.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/await.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

const QDate firstDay(2015, 1, 1);
const QDate lastDay(2024, 12, 31);

/// One a day from `first` to the last day, with girths and an RFM estimate every third day,
/// newest first.
QList<BodyMeasurement> dailyFrom(QDate first) {
    QList<BodyMeasurement> records;
    qint64 id = 1;
    for (QDate day = first; day <= lastDay; day = day.addDays(1), ++id) {
        const double weight = 80 + double(id % 97) / 10;
        BodyValues values = {{BodyMetric::weight, weight}, {BodyMetric::height, 181.5}};
        std::optional<double> fat;
        if (id % 3 == 0) {
            const double waist = 84 + double(id % 31) / 4;
            values.set(BodyMetric::waist, waist);
            values.set(BodyMetric::chest, 102.5);
            fat = estimateRelativeFatMass(RfmSex::male, 181.5, waist);
        }
        records.append(BodyMeasurement({
            .id = id,
            .date = day,
            .createdMicros = 1'420'000'000'000'000 + id * 86'400'000'000,
            .values = values,
            .bodyFat = fat,
            .bodyFatMethod = fat ? std::optional(BodyFatMethod::rfm) : std::nullopt,
            .sex = RfmSex::male,
        }));
    }
    sortNewestFirst(records);
    measurement_journal::fillIdentities(records);
    return records;
}

QList<BodyMeasurement> tenYears() {
    return dailyFrom(firstDay);
}

void encodeBackup(benchmark::State& state) {
    const QList<BodyMeasurement> records = tenYears();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(encodeMeasurementBackup(records).size());
    state.counters["bytes"] = double(encodeMeasurementBackup(records).size());
}
BENCHMARK(encodeBackup);

void decodeBackup(benchmark::State& state) {
    const QByteArray file = encodeMeasurementBackup(tenYears());
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(decodeMeasurementBackup(file).size());
}
BENCHMARK(decodeBackup);

/// The records to a backup's bytes and back.
void backupRoundTrip(benchmark::State& state) {
    const QList<BodyMeasurement> records = tenYears();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(decodeMeasurementBackup(encodeMeasurementBackup(records)).size());
}
BENCHMARK(backupRoundTrip);

/// The journal as the sync and the backups leave it: every record with its identity.
void storeTenYears() {
    MeasurementJournal journal;
    test::await(journal.importRecords(tenYears()));
}

const MeasurementInput today = {
    .values = {{BodyMetric::weight, 79.5}, {BodyMetric::height, 181.5}},
    .date = lastDay,
};

// "Time" is what the user waits for; "CPU" is the share of the UI thread.

/// A measurement added and the journal read again, as the measurements screen and then the diary
/// do, by the one journal of the application, which has read the document before.
void addAndLoad(benchmark::State& state) {
    storeTenYears();
    MeasurementJournal journal;
    test::await(journal.load());
    for ([[maybe_unused]] auto _ : state) {
        const QList<BodyMeasurement> written = test::await(journal.add(today));
        benchmark::DoNotOptimize(test::await(journal.load()).size());
        state.PauseTiming();
        test::await(journal.deleteEntry(written.first()));
        state.ResumeTiming();
    }
}
BENCHMARK(addAndLoad)->UseRealTime();

/// The first read of the process, or one after another program changed the journal.
void firstLoad(benchmark::State& state) {
    storeTenYears();
    for ([[maybe_unused]] auto _ : state) {
        MeasurementJournal journal;
        benchmark::DoNotOptimize(test::await(journal.load()).size());
    }
}
BENCHMARK(firstLoad)->UseRealTime();

/// The first read of the process over 100 to 10,000 days of measurements, until the records are
/// there, with the longest stretch of the main thread meanwhile ("busy"): the store decrypts and
/// the journal parses off it.
void firstLoadOverHistory(benchmark::State& state) {
    const int days = int(state.range(0));
    // The journal starts empty with each size, whatever ran before.
    test::await(SecureMeasurementStorage().write(R"({"version":1,"nextId":1,"records":[]})"));
    test::await(MeasurementJournal().importRecords(dailyFrom(lastDay.addDays(1 - days))),
                std::chrono::minutes(5));
    std::unique_ptr<MeasurementJournal> journal;
    std::optional<Task<QList<BodyMeasurement>>> loading;
    timeScreen(
        state, [&] { journal = std::make_unique<MeasurementJournal>(); },
        [&] { loading = journal->load(); }, [&] { return loading->isDone(); },
        [&] {
            if (loading->result().size() != days)
                state.SkipWithError("not every record was read");
            loading.reset();
            journal.reset();
        });
}
BENCHMARK(firstLoadOverHistory)->Apply(overHistorySizes);

void runBenchmarks() {
    const test::TemporaryAppPaths paths;
    platform::EncryptedStore store(paths->applicationSupport);
    const engine::MessengerPair ends;
    platform::serveSecureStore(*ends.host, store);
    const platform::ScopedService<platform::SecureStore> client(
        std::make_shared<platform::ChannelSecureStore>(*ends.app));
    const test::ScopedRecordScope scope;
    SideBySideReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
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
