// The reading record of an account with 1,000 marks, each with a note, on the real encrypted store
// behind its channel: a mark put, as the marks sheet does it, and the record's own coding.

#include "engine/channels/messenger_pair.h"
#include "library/reading_places.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace veltram {
namespace {

constexpr int markCount = 1'000;

ReadingMark markNumber(int number) {
    return ReadingMark(
        {.key = QString::number(1'700'000'000'000'000LL + number),
         .id = QStringLiteral("material-%1").arg(number % 40),
         .note = QStringLiteral("Заметка о месте %1 с парой фраз для объёма").arg(number),
         .at = (number % 100) / 100.0,
         .block = number % 300,
         .offset = number % 57});
}

ReadingPlaces placesWithMarks() {
    ReadingPlaces places;
    for (int number = 0; number < markCount; ++number)
        places.marks.append(markNumber(number));
    return places;
}

void encodeRecord(benchmark::State& state) {
    const ReadingPlaces places = placesWithMarks();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(places.encode().size());
}
BENCHMARK(encodeRecord);

void decodeRecord(benchmark::State& state) {
    const QString text = placesWithMarks().encode();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(ReadingPlaces::decode(text).marks.size());
}
BENCHMARK(decodeRecord);

// "Time" is what the user waits for the mark; "CPU" is the share of the UI thread.
void putMark(benchmark::State& state) {
    const ReadingPlaceStore store("account");
    test::await(platform::service<platform::SecureStore>().write(store.recordKey(),
                                                                 placesWithMarks().encode()));
    int number = 0;
    for ([[maybe_unused]] auto _ : state)
        test::await(store.putMark(markNumber(number++ % markCount)));
}
BENCHMARK(putMark)->UseRealTime();

void runBenchmarks() {
    const test::TemporaryAppPaths paths;
    platform::EncryptedStore store(paths->applicationSupport);
    const engine::MessengerPair ends;
    platform::serveSecureStore(*ends.host, store);
    const platform::ScopedService<platform::SecureStore> client(
        std::make_shared<platform::ChannelSecureStore>(*ends.app));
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
