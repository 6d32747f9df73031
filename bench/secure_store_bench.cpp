// The encrypted store as the application reaches it, through its channel with the key in a file,
// beside a plain SQLite database of the same rows that is used as directly as SQLite allows. The
// table at the end gives the store's time as a multiple of SQLite's.

#include "engine/channels/messenger_pair.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "platform/encrypted_store/record_cipher.h"
#include "tests/support/await.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace veltram::platform {
namespace {

using test::await;

constexpr int groups = 10;
constexpr int recordsPerGroup = 365;

QString recordText() {
    return QString(1000, 'x');
}

/// SQLite leaves a page untouched when a row is written as it was, so each write changes it.
QString changedText() {
    static int writes = 0;
    QString text = recordText();
    text[0] = QChar('a' + writes++ % 26);
    return text;
}

QString recordName(int index) {
    return QString("%1.%2").arg(index % groups).arg(index);
}

/// A store with ten years of daily records, filled once for all measurements.
QString filledFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir created;
        EncryptedStore store(created.path());
        for (int index = 0; index < groups * recordsPerGroup; ++index)
            await(store.write(recordName(index), recordText()));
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

/// The same rows in a plain database with the store's durability: WAL, synchronous FULL.
class PlainDatabase {
public:
    PlainDatabase() {
        open();
        sqlite3_exec(m_handle, "BEGIN", nullptr, nullptr, nullptr);
        for (int index = 0; index < groups * recordsPerGroup; ++index)
            write(recordName(index), recordText());
        sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr);
        // Closed and opened again, as the store is before each measurement: the last connection
        // takes the log away, and the first commits make it grow again on either side.
        close();
        open();
    }

    ~PlainDatabase() { close(); }

    std::optional<QString> read(const QString& name) {
        const QByteArray key = name.toUtf8();
        sqlite3_bind_text(m_read, 1, key.data(), int(key.size()), SQLITE_STATIC);
        std::optional<QString> value;
        if (sqlite3_step(m_read) == SQLITE_ROW)
            value = textOf(m_read, 0);
        sqlite3_reset(m_read);
        return value;
    }

    std::map<QString, QString> list(const QString& prefix) {
        const QByteArray first = prefix.toUtf8();
        const QByteArray last = first + '\xff';
        sqlite3_bind_text(m_list, 1, first.data(), int(first.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_list, 2, last.data(), int(last.size()), SQLITE_STATIC);
        std::map<QString, QString> records;
        while (sqlite3_step(m_list) == SQLITE_ROW)
            records.emplace_hint(records.end(), textOf(m_list, 0), textOf(m_list, 1));
        sqlite3_reset(m_list);
        return records;
    }

    void write(const QString& name, const QString& value) {
        const QByteArray key = name.toUtf8();
        const QByteArray text = value.toUtf8();
        sqlite3_bind_text(m_write, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_write, 2, text.data(), int(text.size()), SQLITE_STATIC);
        if (sqlite3_step(m_write) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(m_write);
    }

private:
    void open() {
        sqlite3_open(qUtf8Printable(m_folder.filePath("plain.db")), &m_handle);
        sqlite3_exec(m_handle,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE IF NOT EXISTS records(name TEXT PRIMARY KEY, value TEXT);",
                     nullptr, nullptr, nullptr);
        m_read = prepare("SELECT value FROM records WHERE name = ?");
        m_list = prepare("SELECT name, value FROM records WHERE name >= ? AND name < ?");
        m_write = prepare("INSERT INTO records VALUES (?1, ?2) "
                          "ON CONFLICT(name) DO UPDATE SET value = ?2");
    }

    void close() {
        for (sqlite3_stmt* statement : {m_read, m_list, m_write})
            sqlite3_finalize(statement);
        sqlite3_close(m_handle);
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v3(m_handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return statement;
    }

    static QString textOf(sqlite3_stmt* statement, int column) {
        return QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }

    QTemporaryDir m_folder;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_read = nullptr;
    sqlite3_stmt* m_list = nullptr;
    sqlite3_stmt* m_write = nullptr;
};

/// One operation on the store, through its channel, and on the plain database in turns, so that
/// whatever else the machine does weighs on both alike. The time is the store's; the counter
/// "sqlite" is the plain database's, per operation.
template <typename OnStore, typename OnPlain>
void compare(benchmark::State& state, OnStore onStore, OnPlain onPlain) {
    using Clock = std::chrono::steady_clock;
    ServedStore store;
    await(store.client.read("0.0"));
    PlainDatabase plain;
    Clock::duration plainTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(onPlain(plain));
        const Clock::time_point middle = Clock::now();
        await(onStore(store.client));
        plainTime += middle - start;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - middle).count());
    }
    state.counters["sqlite"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(plainTime).count(),
                           benchmark::Counter::kAvgIterations);
}

/// What no listing of a year can do without: opening its sealed values.
void unsealYear(benchmark::State& state) {
    const RecordCipher cipher(RecordCipher::generateKey());
    std::vector<std::pair<QByteArray, QByteArray>> year;
    for (int day = 0; day < recordsPerGroup; ++day) {
        const QByteArray name = recordName(5 + day * groups).toUtf8();
        year.emplace_back(name, cipher.seal(name, recordText().toUtf8()));
    }
    QByteArray value;
    for (auto _ : state) {
        for (const auto& [name, sealed] : year)
            benchmark::DoNotOptimize(cipher.open(name, sealed, value));
    }
}

BENCHMARK(openAndRead)->UseRealTime();
BENCHMARK_CAPTURE(
    compare, read, [](SecureStore& store) { return store.read("5.1825"); },
    [](PlainDatabase& database) { return database.read("5.1825"); })
    ->UseManualTime();
BENCHMARK_CAPTURE(
    compare, list, [](SecureStore& store) { return store.list("5."); },
    [](PlainDatabase& database) { return database.list("5."); })
    ->UseManualTime();
BENCHMARK(unsealYear)->UseRealTime();
BENCHMARK_CAPTURE(
    compare, write, [](SecureStore& store) { return store.write("5.1825", changedText()); },
    [](PlainDatabase& database) {
        database.write("5.1825", changedText());
        return 0;
    })
    ->UseManualTime();

/// Prints the usual lines and keeps the times, for the table of ratios at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            m_store[name.substr(0, name.find('/', name.find('/') + 1))] = run.GetAdjustedRealTime();
            if (const auto plain = run.counters.find("sqlite"); plain != run.counters.end())
                m_plain[name.substr(0, name.find('/', name.find('/') + 1))] = plain->second;
        }
    }

    void printRatios() const {
        std::printf("\n%-8s %14s %14s %8s\n", "", "SQLite (us)", "store (us)", "ratio");
        for (const char* operation : {"read", "list", "write"}) {
            const std::string name = std::string("compare/") + operation;
            if (!m_plain.contains(name))
                continue;
            std::printf("%-8s %14.1f %14.1f %7.1fx\n", operation, m_plain.at(name),
                        m_store.at(name), m_store.at(name) / m_plain.at(name));
        }
        if (m_plain.contains("compare/list") && m_store.contains("unsealYear/real_time")) {
            const double floor = m_plain.at("compare/list") + m_store.at("unsealYear/real_time");
            std::printf("list, SQLite's and the unsealing on one thread: %.1f us, the store takes "
                        "%.1fx that\n",
                        floor, m_store.at("compare/list") / floor);
        }
    }

private:
    std::map<std::string, double> m_store;
    std::map<std::string, double> m_plain;
};

} // namespace
} // namespace veltram::platform

int main(int argc, char** argv) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // keeps the user's keyring out of it
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::SetDefaultTimeUnit(benchmark::kMicrosecond);
    veltram::platform::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
}
