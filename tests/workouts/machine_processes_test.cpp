// The machine book and the workout journal shared with a second copy of the application.

#include "workouts/machine_book.h"

#include "data/browser_records.h"
#include "engine/runtime/async.h"
#include "tests/support/await.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_journal.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

constexpr auto sharedFolderVariable = "VELTRAM_TEST_SHARED_FOLDER";
constexpr auto press = "external:жим ногами";

MachineStamp stamp(QString id, QString gym = "Дом") {
    return MachineStamp({.id = id, .gym = gym, .name = "Платформа " + id});
}

QStringList idsOf(const QList<MachineStamp>& machines) {
    QStringList ids;
    for (const MachineStamp& machine : machines)
        ids.append(machine.id());
    return ids;
}

/// Each test starts itself again as the second process, which takes the `isSecondProcess` branch.
class MachineProcessesTest : public testing::Test {
protected:
    MachineProcessesTest() {
        if (isSecondProcess())
            platform::service<platform::AppPaths>().applicationSupport =
                qEnvironmentVariable(sharedFolderVariable);
    }

    static bool isSecondProcess() { return qEnvironmentVariableIsSet(sharedFolderVariable); }
    static JournalDocuments folder() { return {browserRecordKey(MachineBook::folderName), true}; }

    void startSecondProcess() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(sharedFolderVariable, m_paths->applicationSupport);
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(),
                     {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    }

    [[nodiscard]] bool waitForSecondProcess() {
        return waitUntil([&] { return second.state() == QProcess::NotRunning; }, 60s);
    }

    /// The book of the folders in force now: the second process points them at the shared one
    /// only once the fixture's members exist.
    static MachineBook book() { return MachineBook(); }

    QProcess second;
    WorkoutJournal journal;

private:
    TemporaryAppPaths m_paths;
};

TEST_F(MachineProcessesTest, APutWaitsForTheOtherCopyAndKeepsWhatItSaved) {
    if (isSecondProcess()) {
        // The other copy, between reading the book and writing its machine.
        await(folder().exclusive([]() -> Task<> {
            MachineLists book;
            book.listOf(press).append(stamp("theirs"));
            co_await folder().write(MachineBook::fileName, encodeJson(book.toJson()));
            std::getchar();
        }));
        return;
    }
    startSecondProcess();
    ASSERT_TRUE(waitUntil([] { return await(folder().exists(MachineBook::fileName)); }));

    const Task<> mine = book().put(press, stamp("mine"));
    // The workouts have a lock of their own: the journal goes on meanwhile.
    const WorkoutSession draft =
        workout({exercise("Жим ногами").copyWith({.machine = stamp("x")})});
    await(journal.saveDraft(draft));
    EXPECT_FALSE(mine.isDone());

    second.closeWriteChannel();
    await(mine);
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);
    // Read under the lock after the other's write: both machines stay, the newest first.
    EXPECT_EQ(idsOf(await(book().read()).of(press)), (QStringList{"mine", "theirs"}));
    EXPECT_EQ(textOf(*await(journal.draft())), textOf(draft));
}

TEST_F(MachineProcessesTest, TwoCopiesSavingMachinesAndWorkoutsAtOnceLoseNothing) {
    constexpr int rounds = 15;
    if (isSecondProcess()) {
        // The other copy saves machines of one exercise as fast as it can.
        for (int i = 0; i < rounds; ++i)
            await(book().put(press, stamp("b" + QString::number(i), "Север")));
        return;
    }
    startSecondProcess();
    // This one saves machines of another exercise between the workouts it records on them.
    for (int i = 0; i < rounds; ++i) {
        const QString id = "a" + QString::number(i);
        await(book().put("external:тяга", stamp(id)));
        const WorkoutSession session = WorkoutSession::start(
            {.now = platform::now() - std::chrono::hours(i),
             .exercises = {exercise("Присед", {doneSet()}).copyWith({.machine = stamp(id)})}});
        await(journal.saveDraft(session));
        await(journal.finish(session));
    }
    ASSERT_TRUE(waitForSecondProcess());
    EXPECT_EQ(second.exitCode(), 0);

    const MachineLists stored = await(book().read());
    EXPECT_EQ(stored.of(press).size(), rounds);
    EXPECT_EQ(stored.of("external:тяга").size(), rounds);
    const WorkoutHistory history = await(journal.readHistory());
    EXPECT_EQ(history.unreadable, 0);
    ASSERT_EQ(history.sessions.size(), rounds);
    // The squats' machines are known only from the workouts, newest first.
    const QList<MachineStamp> squats = await(book().load(history.sessions)).of("external:присед");
    ASSERT_EQ(squats.size(), rounds);
    EXPECT_EQ(squats.first().id(), "a0");
}

} // namespace
} // namespace veltram::test
