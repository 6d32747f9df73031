// Two copies of the application that change the journals of one data folder at the same time.

#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "gym/plate_kit_storage.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "programs/training_progress.h"

#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

#include <array>
#include <cstdio>

namespace veltram::test {
namespace {

constexpr auto sharedFolderVariable = "VELTRAM_TEST_SHARED_FOLDER";
constexpr auto writerVariable = "VELTRAM_TEST_WRITER";
/// Changes of each journal by each copy: enough for the two to meet many times.
constexpr int rounds = 40;
constexpr std::array writers = {"a", "b"};
constexpr auto programId = "shared-program";

QDate energyDateOf(int round) {
    return QDate(2024, 5, 1).addDays(round % 3);
}

/// A copy's change of a measurement: its own weight, so that the survivors tell who wrote them.
double weightOf(int writer, int round) {
    return 60 + writer * 50 + round * 0.5;
}

QString overrideKey(const QString& writer, int round) {
    return writer + QString::number(round);
}

/// The real store in the shared folder, as the program opens it.
class SharedStore {
public:
    SharedStore()
        : m_store(std::make_shared<platform::EncryptedStore>(
            folder() + "/secure-store",
            std::make_shared<platform::FileKeyStore>(folder() + "/keys"))) {}

    static QString folder() { return platform::service<platform::AppPaths>().applicationSupport; }

private:
    platform::ScopedService<platform::SecureStore, platform::EncryptedStore> m_store;
};

/// Each test starts itself twice more as the two copies, which take the `writer()` branch.
class TwoCopiesTest : public testing::Test {
protected:
    TwoCopiesTest() {
        if (!writer().isEmpty())
            platform::service<platform::AppPaths>().applicationSupport =
                qEnvironmentVariable(sharedFolderVariable);
        store.emplace();
    }

    static QString writer() { return qEnvironmentVariable(writerVariable); }

    /// Starts both copies, lets them go at the same moment and waits for them to end well.
    void runCopies() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        for (int index = 0; index < int(copies.size()); ++index) {
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert(sharedFolderVariable, SharedStore::folder());
            environment.insert(writerVariable, writers[index]);
            copies[index].setProcessEnvironment(environment);
            copies[index].setProcessChannelMode(QProcess::MergedChannels);
            copies[index].start(
                QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
            ASSERT_TRUE(copies[index].waitForStarted());
        }
        for (QProcess& copy : copies) {
            copy.write("\n");
            copy.closeWriteChannel();
        }
        for (QProcess& copy : copies) {
            ASSERT_TRUE(waitUntil([&] { return copy.state() == QProcess::NotRunning; }));
            EXPECT_EQ(copy.exitCode(), 0) << copy.readAll().toStdString();
        }
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    std::optional<SharedStore> store;
    std::array<QProcess, 2> copies;
};

/// Adds a workout's correction to a day that the other copy changes too, again after every
/// refusal: the journal refuses a day that changed since it was read, and never loses it.
Task<> addToDay(DailyEnergyJournal& journal, QDate date, QString key) {
    while (true) {
        const std::optional<EnergyDay> seen = co_await journal.readDay(date);
        const EnergyDay previous = seen.value_or(EnergyDay(date));
        WorkoutEnergyOverrides overrides = previous.workoutOverrides();
        overrides.emplace(key, WorkoutEnergyOverride({.excluded = true}));
        const EnergyDay next = previous.copyWith({.workoutOverrides = overrides});
        try {
            const Task<> replaced = journal.replaceDay(previous, next);
            co_await replaced;
            co_return;
        } catch (const EnergyDayChanged&) {
        }
    }
}

TEST_F(TwoCopiesTest, StoreJournalsKeepEveryChangeOfBoth) {
    MeasurementJournal measurements(std::make_shared<SecureMeasurementStorage>());
    DailyEnergyJournal energy;
    const TrainingProgressStore progress;
    if (!writer().isEmpty()) {
        std::getchar();
        const int index = writer() == writers[0] ? 0 : 1;
        for (int round = 0; round < rounds; ++round) {
            await(measurements.add({.values = {{BodyMetric::weight, weightOf(index, round)},
                                               {BodyMetric::height, 180}},
                                    .date = QDate(2024, 3, 1).addDays(round)}));
            await(addToDay(energy, energyDateOf(round), overrideKey(writer(), round)));
            await(progress.mark(programId, overrideKey(writer(), round), true));
        }
        return;
    }
    // Made before the copies start, as a program that has run before leaves it.
    await(platform::service<platform::SecureStore>().write("started", "1"));
    runCopies();

    QSet<double> weights;
    for (const BodyMeasurement& record : await(measurements.load()))
        weights.insert(*record.values().value(BodyMetric::weight));
    QSet<QString> overrides;
    for (int round = 0; round < 3; ++round) {
        const QDate date = energyDateOf(round);
        const EnergyDay day = await(energy.readDay(date)).value_or(EnergyDay(date));
        for (const auto& [key, value] : day.workoutOverrides())
            overrides.insert(key);
    }
    const QStringList done = await(progress.completed(programId));
    const QSet<QString> days(done.begin(), done.end());

    for (int index = 0; index < int(writers.size()); ++index) {
        for (int round = 0; round < rounds; ++round) {
            const QString key = overrideKey(writers[index], round);
            EXPECT_TRUE(weights.contains(weightOf(index, round))) << "measurement " << key;
            EXPECT_TRUE(overrides.contains(key)) << "energy day " << key;
            EXPECT_TRUE(days.contains(key)) << "training day " << key;
        }
    }
    EXPECT_EQ(weights.size(), 2 * rounds);
    EXPECT_EQ(overrides.size(), 2 * rounds);
    EXPECT_EQ(days.size(), 2 * rounds);
}

/// The pairs of the plate size a copy changes, round after round: 1 to 20 and again.
int pairsOf(int round) {
    return round % PlateKit::maxPairs + 1;
}

TEST_F(TwoCopiesTest, ThePlateKitKeepsWhatEachCopyChanged) {
    // Each copy edits its own size of a kit it read once, as its settings page does, and goes on
    // from the kit each save wrote.
    const std::array sizes = {25'000, 1'250};
    const PlateKitStorage storage;
    if (!writer().isEmpty()) {
        std::getchar();
        const int size = sizes[writer() == writers[0] ? 0 : 1];
        PlateKit seen = await(storage.read());
        for (int round = 0; round < rounds; ++round) {
            PlatePairs pairs = seen.pairs();
            pairs[size] = pairsOf(round);
            seen = await(storage.save(PlateKit(seen.bar(), pairs), seen));
        }
        return;
    }
    await(platform::service<platform::SecureStore>().write("started", "1"));
    runCopies();

    const PlateKit kit = await(storage.read());
    for (const int size : sizes)
        EXPECT_EQ(kit.pairs().at(size), pairsOf(rounds - 1)) << size;
    EXPECT_EQ(kit.bar(), PlateKit::standard().bar());
}

} // namespace
} // namespace veltram::test
