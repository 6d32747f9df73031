/*
 * Checks how a workout journal replaces its history through applySynced, which takes the records
 * the caller believes are stored and the records that should be there afterwards. The fixture
 * stores two finished workouts and keeps a third aside as the one arriving. The tests follow a
 * call from the comparison with the stored files, through refusals that must leave every file as
 * it was, to the writes and removals it ends with. File contents, the history text and the change
 * counters together show what was really written.
 */
#include "tests/workouts/workout_journal_fixture.h"

namespace veltram::test {
namespace {

constexpr auto historyChanged = "История тренировок изменилась";

// Keys each session by its id, the form applySynced takes. With emplace the first of two sessions
// sharing an id would win.
WorkoutsById byId(const QList<WorkoutSession>& sessions) {
    WorkoutsById map;
    for (const WorkoutSession& session : sessions)
        map.emplace(session.id(), session);
    return map;
}

class WorkoutJournalSyncTest : public WorkoutJournalTest {
protected:
    Task<> sync(const QList<WorkoutSession>& expected, const QList<WorkoutSession>& next) {
        return journal->applySynced(byId(expected), byId(next));
    }

    // Both are stored before each test body runs, so a sync that expects anything but these two
    // has to account for the difference itself.
    const WorkoutSession first = put(finishedWorkout("2025-02-01T10:00Z"));
    const WorkoutSession second = put(finishedWorkout("2025-02-02T10:00Z"));
    // Built but not stored, so naming it in the expected list makes that list wrong.
    const WorkoutSession received = finishedWorkout("2025-02-03T10:00Z");
};

TEST_F(WorkoutJournalSyncTest, WritesWhatIsNewOrChangedAndRemovesWhatIsGone) {
    const WorkoutSession gone = put(finishedWorkout());
    const WorkoutSession renamed = second.copyWith({.title = "Спина"});
    const WorkoutSession draft = workout();
    await(journal->saveDraft(draft));

    // The copy of first has equal values and needs no write. That leaves three changes: renamed is
    // rewritten, received is added and gone is removed.
    await(sync({first, second, gone}, {first.copyWith({}), renamed, received}));

    EXPECT_EQ(historyText(), textOf(QList{received, renamed, first}));
    EXPECT_EQ(personalChanges(), 3);
    EXPECT_EQ(draftText(), textOf(draft));
    EXPECT_EQ(draftChanges(), 1);
}

TEST_F(WorkoutJournalSyncTest, ImportIsNoPersonalWriteEvenBehindOne) {
    // Started but not awaited, so the import queues behind it. Expecting second alone holds just
    // when the deletion has gone through first, and the single personal change counted below is
    // that deletion.
    const Task<> deleting = journal->deleteEntry(first);
    await(importingRecords([&] { return sync({second}, {received}); }));

    EXPECT_EQ(historyText(), textOf(received));
    EXPECT_EQ(personalChanges(), 1);
}

TEST_F(WorkoutJournalSyncTest, WritesNothingUnlessEveryCheckPasses) {
    // These ids sort after every other, so what is wrong is met last.
    const WorkoutSession draft({.id = "z", .exercises = first.exercises()});
    const WorkoutSession invalid({.id = "zz", .finishedAt = Instant()});
    await(journal->saveDraft(draft));
    const auto before = files();
    // The first four cases get the expected side wrong: a stored record left out, one too many,
    // the right count of two with a wrong id, and the right ids with another title. The last two
    // expect the right records but bring a next list that must be refused, the final one because
    // it holds a finished workout under the id of the stored draft.
    const struct {
        QList<WorkoutSession> expected;
        QList<WorkoutSession> next;
        QString message;
    } cases[] = {
        {{first}, {received}, historyChanged},
        {{first, second, received}, {}, historyChanged},
        {{first, received}, {}, historyChanged},
        {{first, second.copyWith({.title = "x"})}, {received}, historyChanged},
        {{first, second}, {received, invalid}, "Повреждена запись тренировки"},
        {{first, second},
         {received, draft.copyWith({.finishedAt = Instant()})},
         "Завершите или отмените начатую тренировку"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(failureOf<Error>(sync(each.expected, each.next)), each.message);
        EXPECT_EQ(files(), before);
    }
}

TEST_F(WorkoutJournalSyncTest, AnUnchangedJournalIsNotWrittenAgain) {
    // A record stored in another form is still the same record.
    const WorkoutSession spaced = finishedWorkout("2025-02-04T10:00Z");
    // Indented by two spaces, the bytes differ from what the journal itself would write while the
    // values stay equal. A comparison by bytes would rewrite this file.
    putFile(fileNameOf(spaced), QByteArray::fromStdString(spaced.toJson().dump(2)));
    const auto before = files();
    const QList<WorkoutSession> read = await(journal->readHistory()).sessions;
    ASSERT_EQ(read.size(), 3);

    // Both the very values read and equal ones decoded apart.
    const QList<WorkoutSession> copies{WorkoutSession::fromJson(first.toJson()),
                                       WorkoutSession::fromJson(second.toJson()),
                                       WorkoutSession::fromJson(spaced.toJson())};
    await(sync(read, read));
    await(sync(read, copies));
    await(sync(copies, read));

    EXPECT_EQ(files(), before);
    EXPECT_EQ(personalChanges(), 0);
}

TEST_F(WorkoutJournalSyncTest, AFileRewrittenAfterTheJournalDecodedItIsNoticed) {
    const QList<WorkoutSession> read = await(journal->readHistory()).sessions;
    ASSERT_EQ(read.size(), 2);
    // Another copy of the application rewrites one, or the same record is stored anew.
    const struct {
        WorkoutSession stored;
        // The order matters. The refused case writes nothing, so the next one can put second back
        // and find the journal matching read again; the accepted case adds received and has to
        // come last.
        bool refused;
    } cases[] = {{second.copyWith({.title = "Спина"}), true}, {second, false}};
    for (const auto& each : cases) {
        put(each.stored);
        const auto before = files();
        const Task<> syncing = sync(read, QList{first, second, received});
        if (each.refused) {
            EXPECT_EQ(failureOf<StateError>(syncing), historyChanged);
            EXPECT_EQ(files(), before);
        } else {
            await(syncing);
            EXPECT_EQ(historyText(), textOf(QList{received, second, first}));
        }
    }
}

TEST_F(WorkoutJournalSyncTest, GoesOnOnceDamagedFilesAreRemoved) {
    putFile(fileNameOf(second), "{");
    putFile("draft.json", "{");
    EXPECT_THROW(await(sync({first, second}, {received})), FormatError);
    // Leaving the damaged record out of the expected list does not help, because its file still
    // counts as part of the history.
    EXPECT_EQ(failureOf<StateError>(sync({first}, {received})), historyChanged);

    await(journal->removeDamaged({fileNameOf(second)}));
    // The history now matches, yet the unreadable draft alone still stops the sync.
    EXPECT_THROW(await(sync({first}, {received})), FormatError);
    await(journal->removeDamaged({"draft.json"}));
    await(sync({first}, {first, second}));

    EXPECT_EQ(historyText(), textOf(QList{second, first}));
}

} // namespace
} // namespace veltram::test
