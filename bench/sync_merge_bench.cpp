// A profile of 20,000 records, ten years of workouts and a day's worth of everything else, put
// into the record map and merged three ways with the cloud's copy, as every exchange does.

#include "bench/workout_journal_sample.h"
#include "sync/sync_merge.h"
#include "workouts/workout_sync_journal.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

constexpr int recordCount = 20'000;

/// The journal values of the device, by key: workouts, then measurement-sized records.
QList<std::pair<QString, Json>> deviceValues() {
    QList<std::pair<QString, Json>> values;
    for (int number = 0; number < workoutCount; ++number) {
        const WorkoutSession workout = generateWorkout(number);
        values.append({WorkoutSyncJournal::key(workout.id()), workout.toJson()});
    }
    for (int number = workoutCount; number < recordCount; ++number) {
        Json record = Json::object();
        record["date"] = QDate(2015, 1, 1).addDays(number / 5).toString(Qt::ISODate);
        record["createdMicros"] = qint64(1'420'070'400'000'000) + number;
        record["values"] = {{"weight", 80.0 + number % 70 / 10.0}, {"waist", 84.5}};
        record["bodyFat"] = 18.5;
        values.append({QStringLiteral("measure:%1").arg(number, 64, 16, QChar(u'0')), record});
    }
    return values;
}

void mapAndMerge(benchmark::State& state) {
    const QList<std::pair<QString, Json>> values = deviceValues();
    SyncRecordMap agreed;
    for (const auto& [key, value] : values)
        agreed.insert(key, canonicalSyncJson(value));
    SyncBase base;
    for (const auto& [key, fingerprint] : syncFingerprints(agreed))
        base.insert(key, fingerprint);
    // The cloud: another device changed every 20th record and added 500.
    SyncRecordMap cloud;
    int index = 0;
    for (const auto& [key, text] : agreed) {
        cloud.insert(key, index++ % 20 == 7 ? text + QStringLiteral(" ") : text);
    }
    for (int number = 0; number < 500; ++number)
        cloud.insert(QStringLiteral("recovery:%1").arg(number), R"({"version":1})");
    // This device changed every 20th record too, others than those.
    QList<std::pair<QString, Json>> edited = values;
    for (qsizetype at = 3; at < edited.size(); at += 20)
        edited[at].second["bodyFat"] = 19.5;

    for ([[maybe_unused]] auto _ : state) {
        SyncRecordMap device;
        for (const auto& [key, value] : edited)
            device.insert(key, canonicalSyncJson(value));
        const SyncMerge merge(base, device, cloud);
        benchmark::DoNotOptimize(syncFingerprints(merge.next()));
        if (!merge.conflicts().isEmpty() || merge.next().size() != recordCount + 500)
            state.SkipWithError("The merge did not take both sides' changes");
    }
    state.counters["records"] = recordCount;
}
BENCHMARK(mapAndMerge)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
