/*
 * Checks that sport goals survive the trip between devices as sync records, texts keyed by
 * "sport:" and the goal's id. One journal stores goals; the other reads them out as a record map
 * and applies the difference between a before map and an after map. Devices are played by record
 * scopes over shared scratch folders, and a helper enters a scope, does one step and leaves it.
 * The tests follow a full round trip, then edits made between a read and an apply, then records
 * whose text is not exactly the one the code writes itself.
 */
#include "day/goal_sync_journal.h"

#include "data/browser_records.h"
#include "engine/runtime/errors.h"
#include "tests/support/await.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace veltram::test {
namespace {

const QString benchId = "0123456789abcdef0123456789abcdef";
const QString countId = "fedcba9876543210fedcba9876543210";
const QString tonnageId = "00000000000000000000000000000001";

// The name holds quotes and a line break and the gym has guillemets, so the record text has to get
// its escaping right. A weight goal also needs its minimum and its exercise to be accepted at all.
SportGoal bench(double target = 100) {
    const MachineStamp rack({.id = "m1", .gym = "Зал «Север»", .name = "Рама", .seat = "3"});
    return SportGoal(
        {.id = benchId,
         .metric = SportMetric::weight,
         .target = target,
         .minimum = 5,
         .start = QDate(2026, 3, 1),
         .due = QDate(2026, 5, 31),
         .exercise = WorkoutExercise(
             {.name = "Жим \"лёжа\"\n", .kind = LoadKind::external, .machine = rack})});
}

SportGoal count(double target = 12) {
    return SportGoal({.id = countId,
                      .metric = SportMetric::attendance,
                      .target = target,
                      .start = QDate(2026, 3, 1),
                      .due = QDate(2026, 3, 28)});
}

SportGoal tonnage() {
    return SportGoal({.id = tonnageId,
                      .metric = SportMetric::volume,
                      .target = 2500.5,
                      .start = QDate(2026, 3, 2),
                      .due = QDate(2026, 4, 30)});
}

// Goals are compared by their encoded text, which covers each value toJson() writes and keeps the
// order of the list.
QStringList goalTexts(const QList<SportGoal>& goals) {
    QStringList texts;
    for (const SportGoal& goal : goals)
        texts.append(encodeJson(goal.toJson()));
    return texts;
}

/// Every file under the scratch folders, to see that a refused record wrote nothing anywhere.
QStringList filesUnder(const QString& root) {
    QStringList files;
    // Hidden files are included, so a leftover temporary file with a dotted name would show too.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // The iterator promises no order, and two listings are compared as plain lists.
    files.sort();
    return files;
}

class GoalSyncJournalTest : public testing::Test {
protected:
    /// The goal journal of one device: a record scope of its own in the same scratch folders.
    QList<SportGoal> loadOn(const QString& device) {
        // The load is awaited before this scope ends, so the whole read runs under the given
        // device.
        const ScopedRecordScope on(device);
        return await(goals.load());
    }
    SyncRecordMap readOn(const QString& device) {
        const ScopedRecordScope on(device);
        return await(sync.read());
    }
    void applyOn(const QString& device, const SyncRecordMap& before, const SyncRecordMap& after) {
        const ScopedRecordScope on(device);
        // importingRecords marks these writes as sync's own, and the first test checks that they
        // leave personalWrites alone. Capturing by reference holds because await finishes before
        // this method returns.
        await(importingRecords([&]() -> Task<> { co_await sync.apply(before, after); }));
    }

    // The parent of the application support folder, so that a file written beside that folder is
    // seen as well.
    QString root() const { return QFileInfo(paths->applicationSupport).absolutePath(); }

    TemporaryAppPaths paths;
    // Declared after the paths and so destroyed before them: the scope does not outlive its
    // scratch folders. Calls outside the helpers run as device-a.
    ScopedRecordScope scope{"device-a"};
    GoalJournal goals;
    GoalSyncJournal sync;
};

TEST_F(GoalSyncJournalTest, AGoalTravelsToAnotherDeviceAndBackExactly) {
    await(goals.save(bench()));
    await(goals.save(count()));
    await(goals.save(tonnage()));
    const SyncRecordMap sent = readOn("device-a");
    EXPECT_EQ(sync.family(), "sport");
    EXPECT_TRUE(sync.athlete());
    // One record per goal by due date, whole values written as integers.
    ASSERT_EQ(sent.size(), 3);
    // As text, countId sorts after both other ids, and it was saved second. Its first place comes
    // from its due date, 28 March, ahead of 30 April and 31 May.
    EXPECT_EQ(sent.entries().at(0).first, "sport:" + countId);
    EXPECT_EQ(
        sent.value("sport:" + countId),
        R"({"version":1,"id":"fedcba9876543210fedcba9876543210","metric":"attendance","target":12,"minimum":0,"start":"2026-03-01","due":"2026-03-28"})");
    EXPECT_EQ(
        sent.value("sport:" + benchId),
        R"({"version":1,"id":"0123456789abcdef0123456789abcdef","metric":"weight","target":100,"minimum":5,"start":"2026-03-01","due":"2026-05-31","name":"Жим \"лёжа\"\n","kind":"external","machine":)"
            + canonicalSyncJson(bench().exercise()->machine()->toJson()) + "}");
    EXPECT_TRUE(sent.value("sport:" + tonnageId)->contains(R"("target":2500.5,)"));
    sync.validate(sent);

    // The saves above are personal writes themselves, so the import is judged by the difference
    // and not by the counter's value.
    const int writes = personalWrites().value();
    // An empty before map means that nothing was known on this device yet, so all three records
    // count as added.
    applyOn("device-b", {}, sent);
    EXPECT_EQ(personalWrites().value(), writes) << "an import is no personal write";
    EXPECT_EQ(goalTexts(loadOn("device-b")), goalTexts(loadOn("device-a")));
    EXPECT_TRUE(readOn("device-b") == sent);

    // A change and a deletion made on the second device come back to the first.
    SyncRecordMap changed;
    // The bench goal is left out on purpose: a key that stands in the before map and is missing
    // from the after map is a deletion.
    changed.insert(GoalSyncJournal::key(count(20)), GoalSyncJournal::text(count(20)));
    changed.insert(GoalSyncJournal::key(tonnage()), GoalSyncJournal::text(tonnage()));
    applyOn("device-b", sent, changed);
    // Device A still holds what it sent, so the before map matches its journal and both the new
    // target and the deletion go through.
    applyOn("device-a", sent, readOn("device-b"));
    const QList<SportGoal> back = loadOn("device-a");
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(0).target(), 20);
    EXPECT_EQ(back.at(1).id(), tonnageId);
    EXPECT_TRUE(readOn("device-a") == readOn("device-b"));
}

TEST_F(GoalSyncJournalTest, AGoalChangedHereAfterTheReadIsNeverOverwritten) {
    await(goals.save(count()));
    await(goals.save(bench()));
    const SyncRecordMap before = readOn("device-a");

    // The other device raised the count and removed the bench goal; this one's user edited both
    // after sync read them.
    SyncRecordMap remote;
    remote.insert(GoalSyncJournal::key(count(20)), GoalSyncJournal::text(count(20)));
    // The second argument is the stored version being replaced. The journal now holds 15, while
    // sync read 12 and wants to write 20.
    await(goals.save(count(15), count()));
    EXPECT_EQ(failureOf<StateError>(sync.apply(before, remote)), GoalJournal::changed);
    // Replacing the goal with target 100 needs it to be stored still, so this also shows that the
    // refused apply did not remove it halfway.
    await(goals.save(bench(110), bench()));
    SyncRecordMap withoutBench;
    // The count record is the same in both maps, so the bench removal is the one change asked for.
    // It meets 110 where sync read 100 and is refused.
    withoutBench.insert(GoalSyncJournal::key(count()), GoalSyncJournal::text(count()));
    EXPECT_EQ(failureOf<StateError>(sync.apply(before, withoutBench)), GoalJournal::changed);
    EXPECT_EQ(goalTexts(loadOn("device-a")), goalTexts({count(15), bench(110)}));

    // A goal the other device made, while this one made a goal of the same id meanwhile.
    SyncRecordMap added = readOn("device-a");
    const SyncRecordMap current = added;
    const SportGoal theirs(SportGoal::Fields{.id = tonnageId,
                                             .metric = SportMetric::volume,
                                             .target = 9000,
                                             .start = QDate(2026, 3, 2),
                                             .due = QDate(2026, 4, 30)});
    added.insert(GoalSyncJournal::key(theirs), GoalSyncJournal::text(theirs));
    await(goals.save(tonnage()));
    // The id is missing from the before map, but the journal holds it by now with 2500.5. Adding
    // the other device's 9000 would overwrite that goal.
    EXPECT_EQ(failureOf<StateError>(sync.apply(current, added)), GoalJournal::changed);
    EXPECT_EQ(goalTexts(loadOn("device-a")), goalTexts({count(15), tonnage(), bench(110)}));
}

TEST_F(GoalSyncJournalTest, ARecordThatIsNotAGoalInItsOwnTextIsRefusedAndWritesNothing) {
    await(goals.save(count()));
    const SyncRecordMap stored = readOn("device-a");
    const QString text = GoalSyncJournal::text(bench());
    const auto replaced = [&](const QString& from, const QString& to) {
        QString changed = text;
        changed.replace(from, to);
        return changed;
    };
    const QString key = "sport:" + benchId;
    struct Case {
        const char* name;
        QString key;
        QString text;
    };
    // Several of these texts still describe a valid goal, such as 100.0 for 100, another member
    // order or added spaces. They are refused for the text alone: records are compared as text, so
    // one goal must have one spelling or it would look changed.
    const Case cases[] = {
        {"an id that is a path", "sport:../../x", text},
        {"an id of upper-case digits", "sport:" + benchId.toUpper(), text},
        {"an id of another family", "task:" + benchId, text},
        {"the key of another goal", "sport:" + countId, text},
        {"a whole value with its fraction", key, replaced(R"("target":100)", R"("target":100.0)")},
        {"another member order", key,
         replaced(R"("version":1,"id":")" + benchId + '"',
                  R"("id":")" + benchId + R"(","version":1)")},
        {"white space", key, replaced(",", ", ")},
        {"an escaped slash", key, replaced("Рама", "Ра\\/ма")},
        {"an unknown version", key, replaced(R"("version":1)", R"("version":2)")},
        {"a day that does not exist", key, replaced("2026-05-31", "2026-02-30")},
        {"a target out of range", key, replaced(R"("target":100)", R"("target":1000000000)")},
        {"an unknown metric", key, replaced("weight", "speed")},
        {"a list", key, "[" + text + "]"},
        {"no JSON", key, "{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList files = filesUnder(root());
        SyncRecordMap remote = stored;
        remote.insert(c.key, c.text);
        EXPECT_EQ(failureOf<FormatError>([&] { sync.validate(remote); }), GoalSyncJournal::refused);
        EXPECT_EQ(failureOf<FormatError>(sync.apply(stored, remote)), GoalSyncJournal::refused);
        // A bad before map is refused as well, before anything is written.
        EXPECT_EQ(failureOf<FormatError>(sync.apply(remote, stored)), GoalSyncJournal::refused);
        // The file listing holds paths without contents, so the stored text is compared on its
        // own.
        EXPECT_TRUE(readOn("device-a") == stored);
        EXPECT_EQ(filesUnder(root()), files);
    }
    // The same record in its own text passes.
    SyncRecordMap good = stored;
    good.insert(key, text);
    sync.validate(good);
}

} // namespace
} // namespace veltram::test
