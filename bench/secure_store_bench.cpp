// The encrypted store as the application reaches it: through its channel, with the key in a file.

#include "engine/channels/messenger_pair.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/await.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace veltram::platform {
namespace {

using test::await;

constexpr int groups = 10;
constexpr int recordsPerGroup = 365;

QString recordText() {
    return QString(1000, 'x');
}

/// A store with ten years of daily records, filled once for all measurements.
QString filledFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir created;
        EncryptedStore store(created.path());
        for (int index = 0; index < groups * recordsPerGroup; ++index)
            await(store.write(QString("%1.%2").arg(index % groups).arg(index), recordText()));
        return created;
    }();
    return folder.path();
}

struct ServedStore {
    ServedStore() { serveSecureStore(*ends.host, served); }

    EncryptedStore served{filledFolder()};
    engine::MessengerPair ends;
    ChannelSecureStore client{*ends.app};
};

void openAndRead(benchmark::State& state) {
    filledFolder();
    for (auto _ : state) {
        ServedStore store;
        await(store.client.read("0.0"));
    }
}

template <typename F>
void onOpenStore(benchmark::State& state, F operation) {
    ServedStore store;
    await(store.client.read("0.0"));
    for (auto _ : state)
        await(operation(store.client));
}

BENCHMARK(openAndRead)->UseRealTime();
BENCHMARK_CAPTURE(onOpenStore, read, [](SecureStore& store) {
    return store.read("5.1825");
})->UseRealTime();
BENCHMARK_CAPTURE(onOpenStore, write, [](SecureStore& store) {
    return store.write("5.1825", recordText());
})->UseRealTime();
BENCHMARK_CAPTURE(onOpenStore, listYear, [](SecureStore& store) {
    return store.list("5.");
})->UseRealTime();

} // namespace
} // namespace veltram::platform

int main(int argc, char** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // keeps the user's keyring out of it
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
}
