/*
 * Tests the life of a workout draft in the journal: saving, finishing into a history record,
 * deleting, restoring and the backdated flag. The draft sits in draft.json, and a finish replaces
 * it with a file named after the workout. Calls take effect in the order they are made, and a
 * refused one does not hold up those behind it. Most checks compare whole files as text and count
 * draft changes apart from personal ones. The day tests run in two time zones.
 */
#include "tests/support/time_zone.h"
#include "tests/training/workout_journal_fixture.h"

#include <QDir>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// The same refusal meets a save and a finish when the draft on file belongs to a different
// workout.
constexpr auto anotherDraft = "Сначала завершите или отмените начатую тренировку";

// The renamed copy is still the same workout, so it replaces the draft where another workout would
// be refused. Zero values in a planned set are accepted.
TEST_F(WorkoutJournalTest, DraftLivesInItsFileAndIsNoPersonalWrite) {
    EXPECT_EQ(draftText(), "(none)");
    const WorkoutSession draft = workout({exercise("Жим", {plannedSet(0, 0)})});
    const WorkoutSession renamed = draft.copyWith({.title = "Грудь"});
    await(Journal::saveDraft(draft));
    await(Journal::saveDraft(renamed));

    EXPECT_THAT(files(), ElementsAre(Pair("draft.json", textOf(renamed))));
    EXPECT_EQ(draftText(), textOf(renamed));
    EXPECT_EQ(draftChanges(), 2);
    EXPECT_EQ(personalChanges(), 0);
}

// Invalid input fails before the call returns, so the task is already done without being awaited
// and takes no place in the queue.
TEST_F(WorkoutJournalTest, RefusesAnInvalidDraftWithoutWaitingForItsTurn) {
    const QString badSet = "Проверьте вес и число повторений";
    const auto with = [](const WorkoutSet::Fields& set) {
        return workout({exercise("Жим", {WorkoutSet(set)})});
    };
    // The third argument of exercise() holds the partner's sets. In a solo workout their mere
    // presence is refused; in a paired one they are accepted, and then the negative value fails
    // instead. The last row is a set marked done with repetitions for the left side alone.
    const std::pair<WorkoutSession, QString> cases[] = {
        {WorkoutSession({.title = "x"}), "Неизвестная тренировка"},
        {workout({exercise(" \t")}), "Введите название упражнения"},
        {workout({exercise("Жим", {}, {plannedSet()})}), "Нет второго участника"},
        {pairedWorkout({exercise("Жим", {}, {plannedSet(-1)})}), badSet},
        {with({.kg = qQNaN()}), badSet},
        {with({.kg = qInf()}), badSet},
        {with({.reps = -1}), badSet},
        {with({.leftReps = -1, .rightReps = 5}), badSet},
        {with({.leftReps = 5, .rightReps = -1}), badSet},
        {with({.bodyWeightKg = 0}), badSet},
        {with({.bodyWeightKg = qInf()}), badSet},
        {with({.kg = 20, .leftReps = 5, .done = true}), badSet},
    };
    for (const auto& [session, message] : cases) {
        const Task<> saving = Journal::saveDraft(session);
        EXPECT_TRUE(saving.isDone());
        EXPECT_EQ(failureOf<FormatError>(saving), message);
    }
    EXPECT_EQ(failureOf<StateError>(Journal::saveDraft(finishedWorkout())),
              "Тренировка уже завершена");
    EXPECT_EQ(draftText(), "(none)");
}

// Nothing is awaited until the last call, so five operations queue up behind each other. The first
// draft blocks both calls for the second workout, finishing it clears the way, a late save of it
// is refused because it is already history, and the second workout can then be saved.
TEST_F(WorkoutJournalTest, OperationsRunInOrderAndSurviveAFailure) {
    const WorkoutSession first = workout();
    const WorkoutSession second = workout();
    const auto saved = Journal::saveDraft(first);
    const auto savedTooEarly = Journal::saveDraft(second);
    const auto finishedTooEarly = Journal::finish(second);
    const auto finished = Journal::finish(first);
    const auto savedTooLate = Journal::saveDraft(first);
    await(Journal::saveDraft(second));

    EXPECT_EQ(failureOf<StateError>(savedTooEarly), anotherDraft);
    EXPECT_EQ(failureOf<StateError>(finishedTooEarly), anotherDraft);
    EXPECT_EQ(failureOf<StateError>(savedTooLate), "Тренировка уже сохранена в истории");
    EXPECT_EQ(historyText(), textOf(finished.result()));
    EXPECT_EQ(draftText(), textOf(second));
}

// The gap of 4 is the two planned working sets of the first exercise plus the two of "жим лежа",
// which counts as the same name despite case, ё and outer spaces. Planned warm-ups and the
// partner's planned sets are not counted. The machine exercise gets its own gap of 1. It has no
// done set and disappears, and the remaining exercise loses its superset link and its deferred
// mark. "Тяга" stays for the partner's done set.
TEST_F(WorkoutJournalTest, FinishKeepsWhatWasDoneAndNotesTheRest) {
    using enum BlockKind;
    const WorkoutExercise onMachine =
        exercise("Жим лёжа", {plannedSet()}).copyWith({.machine = machine()});
    const WorkoutSession draft = pairedWorkout(
        {
            linked(exercise(" Жим лёжа ",
                            {warmup(doneSet()), doneSet(), plannedSet(), plannedSet(),
                             warmup(plannedSet())},
                            {plannedSet()}),
                   superset)
                .copyWith({.deferred = true}),
            linked(onMachine, superset),
            linked(exercise("Тяга", {}, {doneSet(), plannedSet()}), drop, "d"),
            exercise("жим лежа", {plannedSet(), plannedSet()}),
        },
        true);
    await(Journal::saveDraft(draft));
    clock->advance(50min);

    const WorkoutSession record = await(Journal::finish(draft));

    EXPECT_EQ(textOf(record),
              textOf(draft.copyWith({
                  .finishedAt = draft.startedAt() + 50min,
                  .unfinishedPlan = QList<WorkoutPlanGap>{{"Жим лёжа", 4}, {"Жим лёжа", 1}},
                  .exercises = QList{exercise(" Жим лёжа ", {warmup(doneSet()), doneSet()}),
                                     linked(exercise("Тяга", {}, {doneSet()}), drop, "d")},
                  .partnerTurn = false,
              })));
    EXPECT_THAT(files(), ElementsAre(Pair(fileNameOf(draft), textOf(record))));
    // One change comes from the save and one from the finish that takes the draft away.
    EXPECT_EQ(draftChanges(), 2);
    EXPECT_EQ(personalChanges(), 1);
}

TEST_F(WorkoutJournalTest, FinishThatIsRefusedKeepsTheDraft) {
    const WorkoutSession draft =
        pairedWorkout({exercise("Жим", {warmup(doneSet()), plannedSet()}, {doneSet()})});
    await(Journal::saveDraft(draft));
    const auto finishWith = [&](const WorkoutExercise& only) {
        return Journal::finish(draft.copyWith({.exercises = QList{only}}));
    };

    // A done warm-up and a done set of the partner are not enough: the first participant needs a
    // done working set.
    EXPECT_EQ(failureOf<StateError>(Journal::finish(draft)),
              "Отметьте хотя бы один выполненный рабочий подход");
    EXPECT_EQ(failureOf<FormatError>(finishWith(exercise(" ", {doneSet(), plannedSet()}))),
              "Введите название упражнения");
    // Each weight is a finite double, but together they make 2e308, beyond the largest double of
    // about 1.8e308, so a sum over them becomes infinite.
    EXPECT_EQ(
        failureOf<FormatError>(finishWith(exercise("Жим", {doneSet(1e308, 1), doneSet(1e308, 1)}))),
        "Проверьте вес и число повторений");
    EXPECT_THAT(files(), ElementsAre(Pair("draft.json", textOf(draft))));
}

TEST_F(WorkoutJournalTest, FinishThatCannotWriteKeepsTheDraft) {
    const WorkoutSession draft = workout();
    await(Journal::saveDraft(draft));
    // A directory under the record's temporary name makes the write fail. The draft must outlive
    // that, so it may be removed only once the record is written.
    ASSERT_TRUE(QDir(folder()).mkdir(fileNameOf(draft) + ".tmp"));

    EXPECT_THROW(await(Journal::finish(draft)), PlatformError);
    EXPECT_EQ(draftText(), textOf(draft));
}

TEST_F(WorkoutJournalTest, FinishingAgainGivesTheFirstRecord) {
    const WorkoutSession draft = workout();
    const WorkoutSession record = saveAndFinish(draft);
    const WorkoutSession next = workout();
    await(Journal::saveDraft(next));
    clock->advance(1h);

    // The changed title and the later clock are both ignored: a finished workout answers with its
    // stored record. The call also leaves the next workout's draft alone and counts no second
    // personal change.
    EXPECT_EQ(textOf(await(Journal::finish(draft.copyWith({.title = "x"})))), textOf(record));
    EXPECT_THAT(record.unfinishedPlan(), testing::Optional(IsEmpty()));
    EXPECT_EQ(personalChanges(), 1);
    EXPECT_EQ(draftText(), textOf(next));
}

TEST_F(WorkoutJournalTest, FinishDoesNotBringBackADeletedDraft) {
    const WorkoutSession draft = workout();
    await(Journal::saveDraft(draft));
    await(Journal::deleteEntry(draft));

    EXPECT_EQ(failureOf<StateError>(Journal::finish(draft)), "Черновик этой тренировки уже удалён");
    EXPECT_THAT(files(), IsEmpty());
}

// Record and draft exist together, as if a finish had stopped between writing one and removing the
// other. Reading the draft clears it up, and that removal counts as a draft change.
TEST_F(WorkoutJournalTest, DraftLeftBesideItsRecordIsRemoved) {
    const WorkoutSession draft = workout();
    const WorkoutSession record = put(draft.copyWith({.finishedAt = draft.startedAt()}));
    putFile("draft.json", textOf(draft).toUtf8());

    EXPECT_EQ(draftText(), "(none)");
    EXPECT_THAT(files(), ElementsAre(Pair(fileNameOf(record), textOf(record))));
    EXPECT_EQ(draftChanges(), 1);
}

// The start lies an hour ahead of the clock, so the end is raised to the start instead of giving a
// negative duration.
TEST_F(WorkoutJournalTest, WorkoutNeverEndsBeforeItStarts) {
    const WorkoutSession draft = workout().copyWith({.startedAt = clock->now() + 1h});
    EXPECT_EQ(saveAndFinish(draft).finishedAt(), draft.startedAt());
}

/// In Berlin, 30 March 2025 has 23 hours and 26 October 25.
class WorkoutJournalDayTest : public WorkoutJournalTest,
                              public testing::WithParamInterface<const char*> {
protected:
    WorkoutSession saveStartedAt(const QString& start) {
        const WorkoutSession draft = workout().copyWith({.startedAt = instant(start)});
        await(Journal::saveDraft(draft));
        return draft;
    }

    // The flag is expected as the last field of the draft, right after a closing array, so a
    // change in field order breaks this check.
    bool isBackdated() const { return files().at("draft.json").endsWith(R"(],"backdated":true})"); }

    ScopedTimeZone zone{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Zones, WorkoutJournalDayTest, testing::Values("UTC", "Europe/Berlin"));

// Calendar days decide, not elapsed hours. In Berlin the October case spans 24 hours 59 minutes
// and is still the same day, while the March start one microsecond before midnight is already
// backdated.
TEST_P(WorkoutJournalDayTest, BackdatedMeansBeforeLocalMidnight) {
    const std::tuple<QString, QString, bool> cases[] = {
        {"2025-03-30T23:59", "2025-03-30T00:00", false},
        {"2025-03-30T23:59", "2025-03-29T23:59:59.999999", true},
        {"2025-03-31T00:00", "2025-03-30T23:59", true},
        {"2025-10-26T23:59", "2025-10-26T00:00", false},
    };
    for (const auto& [now, start, backdated] : cases) {
        clock->set(instant(now));
        const WorkoutSession draft = saveStartedAt(start);
        EXPECT_EQ(isBackdated(), backdated) << start;
        // A backdated workout ends at its own start, since the present moment says nothing about
        // its length; others end now. Finishing also clears the draft for the next case.
        EXPECT_EQ(await(Journal::finish(draft)).finishedAt(), instant(backdated ? start : now));
    }
}

// The flag was settled at 23:30, when the start was today. Saving the same start again at 00:10
// must not decide it anew, or the workout would end at 23:30 with no duration.
TEST_P(WorkoutJournalDayTest, RunningPastMidnightIsNotBackdated) {
    clock->set(instant("2025-03-29T23:30"));
    const WorkoutSession draft = saveStartedAt("2025-03-29T23:30");
    clock->advance(40min);

    EXPECT_EQ(saveAndFinish(draft).finishedAt(), instant("2025-03-30T00:10"));
}

TEST_P(WorkoutJournalDayTest, MovingTheStartDecidesAnew) {
    clock->set(instant("2025-03-30T12:00"));
    const WorkoutSession today = saveStartedAt("2025-03-30T11:00");
    const WorkoutSession yesterday = today.copyWith({.startedAt = instant("2025-03-29T18:00")});

    await(Journal::saveDraft(yesterday));
    EXPECT_TRUE(isBackdated());
    await(Journal::saveDraft(today));
    EXPECT_FALSE(isBackdated());
    // The draft on file has today's start, but the value passed in has yesterday's. Finish goes by
    // the value it is given and ends at 18:00 on the 29th.
    EXPECT_EQ(await(Journal::finish(yesterday)).finishedAt(), yesterday.startedAt());
}

// The first restore at 00:10 brings back the flag from 23:30. The second deletion is made through
// an equal copy, so the remembered flag does not match draft, and restoring it is judged by the
// clock: the start is now yesterday.
TEST_P(WorkoutJournalDayTest, UndoRemembersTheFlagForTheDeletedValueOnly) {
    clock->set(instant("2025-03-29T23:30"));
    const WorkoutSession draft = saveStartedAt("2025-03-29T23:30");
    clock->advance(40min);

    await(Journal::deleteEntry(draft));
    await(Journal::restoreEntry(draft));
    EXPECT_FALSE(isBackdated());

    // Restoring forgot the flag, and this deletion remembers it for another value.
    const WorkoutSession equalCopy = draft.copyWith({});
    await(Journal::deleteEntry(equalCopy));
    await(Journal::restoreEntry(draft));
    EXPECT_TRUE(isBackdated());
    // One save, two deletions and two restores.
    EXPECT_EQ(draftChanges(), 5);
}

} // namespace
} // namespace veltram::test
