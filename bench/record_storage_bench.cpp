// Records and journal documents as the stores use them: one awaited operation after another, on
// the real encrypted store behind its channel. Each figure is the time of one operation.

#include "data/browser_records_native.h"
#include "data/journal_documents_native.h"
#include "engine/channels/messenger_pair.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

using test::await;

constexpr int recordCount = 10'000;
constexpr int documentCount = 1'000;
constexpr auto storage = ProfileSecureStorage::scoped();

QString recordKey(int index) {
    return QStringLiteral("veltram.energy.day.%1").arg(index);
}

QString documentName(int index) {
    return QStringLiteral("session-%1.json").arg(index);
}

JournalDocuments journal() {
    return {browserRecordKey("workouts-v1"), true};
}

Task<> writeRecord(int index) {
    return storage.write(recordKey(index), QString(500, u'ж'));
}

Task<bool> readRecord(int index) {
    const std::optional<QString> text = co_await storage.read(recordKey(index));
    co_return text.has_value();
}

Task<bool> listRecords(int) {
    const auto records = co_await SyncStorage::matching(storage, [](const auto&) { return true; });
    co_return records.records.size() == recordCount;
}

Task<> writeDocument(int index) {
    return journal().exclusive(
        [index] { return journal().write(documentName(index), QString(2'000, u'ж')); });
}

Task<bool> readDocument(int index) {
    const std::optional<QString> text = co_await journal().read(documentName(index));
    co_return text.has_value();
}

void write(benchmark::State& state, Task<> (*operation)(int)) {
    int index = 0;
    for ([[maybe_unused]] auto iteration : state)
        await(operation(index++));
}

void read(benchmark::State& state, Task<bool> (*finds)(int)) {
    int index = 0;
    for ([[maybe_unused]] auto iteration : state) {
        if (!await(finds(index++))) {
            state.SkipWithError("Nothing to read: run it together with the writing benchmark");
            break;
        }
    }
}

BENCHMARK_CAPTURE(write, record, writeRecord)->Iterations(recordCount)->UseRealTime();
BENCHMARK_CAPTURE(read, record, readRecord)->Iterations(recordCount)->UseRealTime();
BENCHMARK_CAPTURE(read, recordsOfTheScope, listRecords)->UseRealTime();
BENCHMARK_CAPTURE(write, document, writeDocument)->Iterations(documentCount)->UseRealTime();
BENCHMARK_CAPTURE(read, document, readDocument)->Iterations(documentCount)->UseRealTime();

void runBenchmarks() {
    const test::TemporaryAppPaths paths;
    platform::EncryptedStore store(paths->applicationSupport);
    const engine::MessengerPair ends;
    platform::serveSecureStore(*ends.host, store);
    const platform::ScopedService<platform::SecureStore> client(
        std::make_shared<platform::ChannelSecureStore>(*ends.app));
    setActiveRecordScope(QString(64, u'a'));
    benchmark::RunSpecifiedBenchmarks();
}

} // namespace
} // namespace veltram

int main(int argc, char** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // keeps the user's keyring out of it
    const QCoreApplication application(argc, argv);
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    veltram::runBenchmarks();
}
