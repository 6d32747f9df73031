/*
 * Checks how a workout journal treats its one unfinished workout: storing it, keeping a follow-up
 * beside it, turning it into a history record, deleting it and undoing that. Tests start journal
 * operations as tasks, await them, and then look at the folder's files, the returned records or
 * the change counters. Operations on one journal run one after another, so awaiting the last task
 * also settles those asked for before it. The parameterized tests at the end run in two time
 * zones, because whether a draft is backdated depends on the local calendar day.
 */
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_journal_fixture.h"

#include <QDir>

#include <csignal>

#include <sys/resource.h>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Expected whenever an operation names a workout other than the draft now stored, whether it
// saves, finishes or keeps a follow-up.
constexpr auto anotherDraft = "Сначала завершите или отмените начатую тренировку";

TEST_F(WorkoutJournalTest, DraftLivesInItsFileAndIsNoPersonalWrite) {
    EXPECT_EQ(draftText(), "(none)");
    // Zero weight and zero repetitions are accepted in a planned set; negative values are refused
    // further down.
    const WorkoutSession draft = workout({exercise("Жим", {plannedSet(0, 0)})});
    const WorkoutSession renamed = draft.copyWith({.title = "Грудь"});
    await(journal->saveDraft(draft));
    // The copy keeps the id, so this replaces the stored draft instead of being refused as a
    // second one.
    await(journal->saveDraft(renamed));

    EXPECT_THAT(files(), ElementsAre(Pair("draft.json", textOf(renamed))));
    EXPECT_EQ(draftText(), textOf(renamed));
    EXPECT_EQ(draftChanges(), 2);
    EXPECT_EQ(personalChanges(), 0);
}

TEST_F(WorkoutJournalTest, AFollowUpStaysBesideItsDraftAndGoesWithIt) {
    const WorkoutSession draft = workout();
    const Json kept = {{"roomId", "r1"}};
    // A follow-up needs a stored draft to stand beside. With no draft at all the error says it was
    // deleted; with another workout's draft, as at the end of this test, it is anotherDraft.
    EXPECT_EQ(failureOf<StateError>(journal->keepFollowUp(draft.id(), kept)),
              "Черновик этой тренировки уже удалён");
    await(journal->saveDraft(draft));
    await(journal->keepFollowUp(draft.id(), kept));
    // The editor writes the draft again and again: the follow-up stays while it is this workout.
    await(journal->saveDraft(draft.copyWith({.title = "Грудь"})));
    EXPECT_EQ(await(journal->followUp(draft.id())), kept);
    EXPECT_EQ(await(journal->followUp(workout().id())), std::nullopt);
    EXPECT_EQ(await(journal->draft())->title(), "Грудь");

    // A draft of before, without one, or with one of another shape, still opens.
    for (const QString& extra : {QString(), QString(R"(,"followUp":"r1")")}) {
        // The extra text goes in before the closing brace, so the object ends with
        // ,"followUp":"r1"}. The empty string leaves a draft without the member. A follow-up that
        // is a string where an object was kept reads as none and must not stop the draft from
        // opening.
        QString text = textOf(draft);
        text.insert(text.size() - 1, extra);
        putFile("draft.json", text.toUtf8());
        EXPECT_EQ(await(journal->draft())->id(), draft.id());
        EXPECT_EQ(await(journal->followUp(draft.id())), std::nullopt);
    }

    await(journal->keepFollowUp(draft.id(), kept));
    await(journal->finish(draft));
    const WorkoutSession next = workout();
    await(journal->saveDraft(next));
    EXPECT_EQ(await(journal->followUp(draft.id())), std::nullopt);
    EXPECT_EQ(await(journal->followUp(next.id())), std::nullopt);
    EXPECT_EQ(failureOf<StateError>(journal->keepFollowUp(draft.id(), kept)), anotherDraft);
}

TEST_F(WorkoutJournalTest, UndoingADeletedDraftBringsBackItsFollowUp) {
    const WorkoutSession draft = workout();
    const Json kept = {{"roomId", "r1"}};
    await(journal->saveDraft(draft));
    await(journal->keepFollowUp(draft.id(), kept));

    // The value passed in carries no follow-up, so the journal itself has to remember it from this
    // deletion until the restore.
    await(journal->deleteEntry(draft));
    EXPECT_EQ(await(journal->followUp(draft.id())), std::nullopt);
    await(journal->restoreEntry(draft));
    EXPECT_EQ(await(journal->followUp(draft.id())), kept);

    // A draft that comes back some other way has none.
    await(journal->deleteEntry(draft));
    await(journal->restoreEntry(draft));
    await(journal->deleteEntry(draft));
    // The same id comes back through the file, not through restoreEntry. What the deletion
    // remembered must not attach itself to it.
    putFile("draft.json", textOf(draft).toUtf8());
    EXPECT_EQ(await(journal->followUp(draft.id())), std::nullopt);
}

TEST_F(WorkoutJournalTest, RefusesAnInvalidDraftWithoutWaitingForItsTurn) {
    const QString badSet = "Проверьте вес и число повторений";
    const auto with = [](const WorkoutSet::Fields& set) {
        return workout({exercise("Жим", {WorkoutSet(set)})});
    };
    // Each row breaks one rule. Partner sets need a paired workout, the left and right repetitions
    // are checked separately, and a done set with repetitions for the left side alone is refused.
    // Body weight must be above zero, although a set's own weight may be zero.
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
        const Task<> saving = journal->saveDraft(session);
        // Looked at before anything is awaited: the check has to fail inside the call, not when
        // the operation's turn in the queue comes.
        EXPECT_TRUE(saving.isDone());
        EXPECT_EQ(failureOf<FormatError>(saving), message);
    }
    EXPECT_EQ(failureOf<StateError>(journal->saveDraft(finishedWorkout())),
              "Тренировка уже завершена");
    EXPECT_EQ(draftText(), "(none)");
}

TEST_F(WorkoutJournalTest, OperationsRunInOrderAndSurviveAFailure) {
    const WorkoutSession first = workout();
    const WorkoutSession second = workout();
    // None of these is awaited, so they queue up. The first is saved, the second is refused twice
    // while the first is the draft, the first is finished, and saving it again is refused because
    // history has it. By then the draft's place is free for the second.
    const auto saved = journal->saveDraft(first);
    const auto savedTooEarly = journal->saveDraft(second);
    const auto finishedTooEarly = journal->finish(second);
    const auto finished = journal->finish(first);
    const auto savedTooLate = journal->saveDraft(first);
    await(journal->saveDraft(second));

    EXPECT_EQ(failureOf<StateError>(savedTooEarly), anotherDraft);
    EXPECT_EQ(failureOf<StateError>(finishedTooEarly), anotherDraft);
    EXPECT_EQ(failureOf<StateError>(savedTooLate), "Тренировка уже сохранена в истории");
    EXPECT_EQ(historyText(), textOf(finished.result()));
    EXPECT_EQ(draftText(), textOf(second));
}

TEST_F(WorkoutJournalTest, FinishKeepsWhatWasDoneAndNotesTheRest) {
    using enum BlockKind;
    // The same name on a machine counts as another exercise, so its one open set gets a plan gap
    // of its own.
    const WorkoutExercise onMachine =
        exercise("Жим лёжа", {plannedSet()}).copyWith({.machine = machine()});
    // Gaps count the user's own open working sets, not warm-ups or the partner's sets. The first
    // exercise leaves 2 and the last leaves 2; their names match despite spaces, case and ё, which
    // gives 4. The machine exercise has nothing done and is dropped, so the first one loses its
    // superset link, while the drop link stays.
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
    await(journal->saveDraft(draft));
    clock->advance(50min);

    const WorkoutSession record = await(journal->finish(draft));

    EXPECT_EQ(textOf(record),
              textOf(draft.copyWith({
                  .finishedAt = draft.startedAt() + 50min,
                  .unfinishedPlan = QList<WorkoutPlanGap>{{"Жим лёжа", 4}, {"Жим лёжа", 1}},
                  .exercises = QList{exercise(" Жим лёжа ", {warmup(doneSet()), doneSet()}),
                                     linked(exercise("Тяга", {}, {doneSet()}), drop, "d")},
                  .partnerTurn = false,
              })));
    EXPECT_THAT(files(), ElementsAre(Pair(fileNameOf(draft), textOf(record))));
    // Saving and finishing each change the draft, but only finishing is a personal write.
    EXPECT_EQ(draftChanges(), 2);
    EXPECT_EQ(personalChanges(), 1);
}

TEST_F(WorkoutJournalTest, FinishThatIsRefusedKeepsTheDraft) {
    // A done warm-up and a done set of the partner are not enough: finishing needs a done working
    // set of the user's own.
    const WorkoutSession draft =
        pairedWorkout({exercise("Жим", {warmup(doneSet()), plannedSet()}, {doneSet()})});
    await(journal->saveDraft(draft));
    // The copy keeps the draft's id, so a refusal comes from the exercise and not from an unknown
    // draft.
    const auto finishWith = [&](const WorkoutExercise& only) {
        return journal->finish(draft.copyWith({.exercises = QList{only}}));
    };

    EXPECT_EQ(failureOf<StateError>(journal->finish(draft)),
              "Отметьте хотя бы один выполненный рабочий подход");
    EXPECT_EQ(failureOf<FormatError>(finishWith(exercise(" ", {doneSet(), plannedSet()}))),
              "Введите название упражнения");
    // Each weight is a finite number, but 1e308 + 1e308 exceeds the largest double, so the total
    // becomes infinite.
    EXPECT_EQ(
        failureOf<FormatError>(finishWith(exercise("Жим", {doneSet(1e308, 1), doneSet(1e308, 1)}))),
        "Проверьте вес и число повторений");
    EXPECT_THAT(files(), ElementsAre(Pair("draft.json", textOf(draft))));
}

TEST_F(WorkoutJournalTest, FinishThatCannotWriteKeepsTheDraft) {
    const WorkoutSession draft = workout();
    await(journal->saveDraft(draft));
    // A disk that takes no more than a few bytes of a file.
    rlimit usual{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &usual), 0);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again.
    const rlimit tenBytes{.rlim_cur = 10, .rlim_max = usual.rlim_max};
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the journal can report.
    const auto usualHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tenBytes), 0);
    const Task<WorkoutSession> finishing = journal->finish(draft);
    // The result is kept and asserted later, because a failed ASSERT leaves the test at once and
    // the limit and handler, which hold for the whole process, must be put back first.
    const bool ended = waitUntil([&] { return finishing.isDone(); });
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, usualHandler);

    ASSERT_TRUE(ended);
    EXPECT_THROW(await(finishing), PlatformError);
    EXPECT_EQ(draftText(), textOf(draft));
}

TEST_F(WorkoutJournalTest, FinishingAgainGivesTheFirstRecord) {
    const WorkoutSession draft = workout();
    const WorkoutSession record = saveAndFinish(draft);
    const WorkoutSession next = workout();
    await(journal->saveDraft(next));
    clock->advance(1h);

    // The record already in history wins over the changed title, the later clock and the other
    // draft now stored.
    EXPECT_EQ(textOf(await(journal->finish(draft.copyWith({.title = "x"})))), textOf(record));
    // The list is present but empty, which differs from a record that has no list.
    EXPECT_THAT(record.unfinishedPlan(), testing::Optional(IsEmpty()));
    EXPECT_EQ(personalChanges(), 1);
    EXPECT_EQ(draftText(), textOf(next));
}

TEST_F(WorkoutJournalTest, FinishDoesNotBringBackADeletedDraft) {
    const WorkoutSession draft = workout();
    await(journal->saveDraft(draft));
    await(journal->deleteEntry(draft));

    EXPECT_EQ(failureOf<StateError>(journal->finish(draft)), "Черновик этой тренировки уже удалён");
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(WorkoutJournalTest, DraftLeftBesideItsRecordIsRemoved) {
    const WorkoutSession draft = workout();
    const WorkoutSession record = put(draft.copyWith({.finishedAt = draft.startedAt()}));
    // Draft and record now share an id, as if the draft had not been removed after its record was
    // written. Reading the draft clears it away and counts as one change.
    putFile("draft.json", textOf(draft).toUtf8());

    EXPECT_EQ(draftText(), "(none)");
    EXPECT_THAT(files(), ElementsAre(Pair(fileNameOf(record), textOf(record))));
    EXPECT_EQ(draftChanges(), 1);
}

TEST_F(WorkoutJournalTest, WorkoutNeverEndsBeforeItStarts) {
    // The clock is an hour behind the start, so finishing by the clock would give a negative
    // duration; the start is used as the end instead.
    const WorkoutSession draft = workout().copyWith({.startedAt = clock->now() + 1h});
    EXPECT_EQ(saveAndFinish(draft).finishedAt(), draft.startedAt());
}

/// In Berlin, 30 March 2025 has 23 hours and 26 October 25.
class WorkoutJournalDayTest : public WorkoutJournalTest,
                              public testing::WithParamInterface<const char*> {
protected:
    // Times without a zone are read in the zone of the test's parameter. The returned value is the
    // one passed in, without the flag that the journal writes to the file.
    WorkoutSession saveStartedAt(const QString& start) {
        const WorkoutSession draft = workout().copyWith({.startedAt = instant(start)});
        await(journal->saveDraft(draft));
        return draft;
    }

    // Looks at the raw text, where the flag follows the exercises as the last member. With no
    // draft.json stored, at() throws.
    bool isBackdated() const { return files().at("draft.json").endsWith(R"(],"backdated":true})"); }

    ScopedTimeZone zone{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Zones, WorkoutJournalDayTest, testing::Values("UTC", "Europe/Berlin"));

TEST_P(WorkoutJournalDayTest, BackdatedMeansBeforeLocalMidnight) {
    // The last row spans 24 h 59 min in Berlin and is still the same day, while the third spans
    // one minute and is backdated: the calendar day decides, not the hours passed.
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
        // A backdated workout ends at its own start, others end now. Finishing also frees the
        // draft's place for the next row.
        EXPECT_EQ(await(journal->finish(draft)).finishedAt(), instant(backdated ? start : now));
    }
}

TEST_P(WorkoutJournalDayTest, RunningPastMidnightIsNotBackdated) {
    clock->set(instant("2025-03-29T23:30"));
    const WorkoutSession draft = saveStartedAt("2025-03-29T23:30");
    clock->advance(40min);

    // This saves the draft again at 00:10, when its start already lies on the day before. With the
    // start unchanged the first decision stands, so the end is 23:30 + 40 min.
    EXPECT_EQ(saveAndFinish(draft).finishedAt(), instant("2025-03-30T00:10"));
}

TEST_P(WorkoutJournalDayTest, MovingTheStartDecidesAnew) {
    clock->set(instant("2025-03-30T12:00"));
    const WorkoutSession today = saveStartedAt("2025-03-30T11:00");
    const WorkoutSession yesterday = today.copyWith({.startedAt = instant("2025-03-29T18:00")});

    await(journal->saveDraft(yesterday));
    EXPECT_TRUE(isBackdated());
    await(journal->saveDraft(today));
    EXPECT_FALSE(isBackdated());
    // The stored draft is today's, yet the end follows the start handed to finish.
    EXPECT_EQ(await(journal->finish(yesterday)).finishedAt(), yesterday.startedAt());
}

TEST_P(WorkoutJournalDayTest, UndoRemembersTheFlagForTheDeletedValueOnly) {
    clock->set(instant("2025-03-29T23:30"));
    const WorkoutSession draft = saveStartedAt("2025-03-29T23:30");
    clock->advance(40min);

    await(journal->deleteEntry(draft));
    await(journal->restoreEntry(draft));
    EXPECT_FALSE(isBackdated());

    // Restoring forgot the flag, and this deletion remembers it for another value.
    const WorkoutSession equalCopy = draft.copyWith({});
    // The contents are equal but the value is another one, so restoring draft decides anew: a
    // start at 23:30 on the 29th, seen at 00:10 on the 30th, is backdated.
    await(journal->deleteEntry(equalCopy));
    await(journal->restoreEntry(draft));
    EXPECT_TRUE(isBackdated());
    // One save, two deletions and two restores.
    EXPECT_EQ(draftChanges(), 5);
}

} // namespace
} // namespace veltram::test
