// The machine book and the workout journal shared with a second copy of the application.

#include "gym/machine_book.h"

#include "data/browser_records.h"
#include "engine/runtime/async.h"
#include "tests/support/await.h"
#include "tests/support/second_process.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_journal.h"

#include <cstdio>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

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

class MachineProcessesTest : public SecondProcessTest {
protected:
    static JournalDocuments folder() { return {browserRecordKey(MachineBook::folderName), true}; }

    /// The book of the folders in force at the call.
    static MachineBook book() { return MachineBook(); }

    WorkoutJournal journal;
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
    ASSERT_TRUE(waitForSecondProcess(60s));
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
    ASSERT_TRUE(waitForSecondProcess(60s));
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
