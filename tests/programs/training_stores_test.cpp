/*
 * Checks what the training stores write as records and how they read it back: the athlete's goal,
 * edits to a day's plan, marks for done days and the pinned program. The tests look straight into
 * the map of a fake secure store, where a key begins with a prefix for the active record scope, so
 * switching the scope switches the records a store sees. Calls that change marks run one after
 * another, even from separate store objects. TrainingChecklist needs no store: it joins a
 * program's days with a list of done ids, the same ids the marks are kept under.
 */
#include "programs/athlete_goal_preference.h"
#include "programs/training_plan_store.h"
#include "programs/training_progress.h"

#include "data/json_members.h"
#include "programs/training_templates.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Written out in full so that the tests also fix the form of the prefix for "scope-a".
constexpr auto scoped = "veltram.profile.scope-a.";
constexpr auto program = "7d9e1b2c-1111-4a2b-9c3d-0123456789ab";

class TrainingStoresTest : public testing::Test {
protected:
    // Reads the raw record past the stores. A missing record gives std::nullopt, which differs
    // from a record with empty text. The prefix is fixed, so this looks in "scope-a" whatever
    // scope is active.
    std::optional<QString> stored(const QString& key) const {
        const auto found = store->records.find(scoped + key);
        return found == store->records.end() ? std::nullopt : std::optional(found->second);
    }

    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    const TrainingPlanStore plans{};
    const TrainingProgressStore progress{};
    // Spelled out and not taken from TrainingProgressStore::daysKey, so a change to the key would
    // show up here.
    const QString daysKey = QString("veltram.training.days.v1.") + program;
};

// The digests are literal because a key computed differently would no longer find the plans
// already stored under the old one.
TEST(TrainingStoreKeys, AreTheDigestsOfTheCompactArray) {
    const struct {
        QString programId;
        QString dayId;
        const char* digest;
    } cases[] = {
        {"local-goal-strength", "w1-d1",
         "e87cd89e2f88c9a2102b32e5332196fa616bc8bae401063fba815ce6dbafc3d9"},
        // Written ["p\"q","д\n\u001f\\ /"]: only what JSON requires is escaped.
        {"p\"q", QString::fromUtf8("д\n\x1f\\ /"),
         "43e3227aa1aaedf1183cc6eb2fa8a028fb527979dd66d826d2928249a8f8c0ed"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(TrainingPlanStore::key(entry.programId, entry.dayId),
                  QString("veltram.training.plan.v1.") + entry.digest)
            << entry.programId;
    // In contrast to the plan key, this one carries the program id as plain text.
    EXPECT_EQ(TrainingProgressStore::daysKey("local-goal-strength"),
              "veltram.training.days.v1.local-goal-strength");
}

TEST(TrainingChecklistTest, DerivesCatalogDayIdsFromNormalisedTitleAndText) {
    const QString digest = "63d9349ddd2a7a90071feaaa4562569882954bf2ef538e9827e964b038a868a5";
    const auto day = [](const char* title, const char* text) {
        return TrainingDay({.title = QString::fromUtf8(title), .text = QString::fromUtf8(text)});
    };
    // Days 1, 2 and 5 count as equal. Runs of white space shrink to one space and the ends are
    // trimmed, with U+3000, U+2028 and U+FEFF treated as white space. The equal days share a
    // digest, and a counter in their order gives them the endings -1, -2 and -3.
    const TrainingProgram catalog(
        {.id = program,
         .days = {day("Тренировка A", "Жим лёжа 3x10 Присед"),
                  day(" Тренировка\u3000A\t", "Жим лёжа\n\n3x10\u2028 Присед "),
                  day("Тренировка B", ""), day("Тренировка\u0085A", "Жим лёжа 3x10 Присед"),
                  day("Тренировка A", "Жим лёжа 3x10 Присед\ufeff")}});
    // Marks just the second of the equal days. The other id matches no day and adds nothing to the
    // count.
    const TrainingChecklist checklist(catalog, {digest + "-2", "другой"});
    QStringList ids;
    QList<bool> done;
    for (const TrainingChecklist::Entry& entry : checklist.entries()) {
        ids.append(entry.id);
        done.append(entry.done);
    }
    ASSERT_EQ(ids.size(), 5);
    EXPECT_EQ(ids[0], digest + "-1");
    EXPECT_EQ(ids[1], digest + "-2");
    EXPECT_EQ(ids[4], digest + "-3");
    // U+0085 is no white space to a script, so that day stands apart.
    EXPECT_FALSE(ids[3].startsWith(digest));
    EXPECT_TRUE(ids[3].endsWith("-1"));
    EXPECT_THAT(done, ElementsAre(false, true, false, false, false));
    EXPECT_EQ(checklist.doneCount(), 1);
    // The next day is the first one not done, so day 1 is named although day 2 after it is
    // finished.
    EXPECT_EQ(checklist.nextLabel(), "Следующая тренировка — Тренировка A");
}

TEST(TrainingChecklistTest, UsesTemplateIdsAndNamesTheNextDay) {
    const TrainingProgram strength = trainingTemplateById("local-goal-strength").value();
    const TrainingChecklist none(strength, {});
    QStringList ids;
    for (const TrainingChecklist::Entry& entry : none.entries())
        ids.append(entry.id);
    // A template's days bring their own ids, three days in each of two weeks, so no digest is
    // involved.
    EXPECT_THAT(ids, ElementsAre("w1-d1", "w1-d2", "w1-d3", "w2-d1", "w2-d2", "w2-d3"));
    EXPECT_EQ(none.nextLabel(), "Следующая тренировка — " + strength.days()[0].title());

    // The done ids are given in reverse to show that their order has no effect.
    const TrainingChecklist some(strength, {"w1-d2", "w1-d1"});
    EXPECT_EQ(some.doneCount(), 2);
    EXPECT_EQ(some.nextLabel(), "Следующая тренировка — " + strength.days()[2].title());

    const TrainingChecklist all(strength, ids);
    EXPECT_EQ(all.doneCount(), 6);
    EXPECT_EQ(all.nextLabel(), "Все тренировки выполнены");

    // A program without days gets a label of its own; otherwise zero of zero done would read as a
    // finished program.
    const TrainingChecklist empty(TrainingProgram({.id = program}), ids);
    EXPECT_THAT(empty.entries(), IsEmpty());
    EXPECT_EQ(empty.nextLabel(), "Тренировочные дни пока не добавлены");
}

TEST_F(TrainingStoresTest, TheGoalIsStoredByItsMemberName) {
    const AthleteGoalPreference goal{};
    EXPECT_EQ(await(goal.read()), std::nullopt);
    await(goal.write(TrainingGoal::weightLoss));
    // The value is the bare name without JSON quotes, which is why the quoted form below does not
    // count as a goal.
    EXPECT_THAT(store->records,
                ElementsAre(Pair("veltram.profile.scope-a.veltram.athlete.goal.v1", "weightLoss")));
    EXPECT_EQ(await(goal.read()), TrainingGoal::weightLoss);

    // A value that is no exact member name reads as no goal, and the record is left as it was
    // found.
    for (const char* text : {"WeightLoss", "\"weightLoss\"", "похудение", ""}) {
        store->records["veltram.profile.scope-a.veltram.athlete.goal.v1"] = text;
        EXPECT_EQ(await(goal.read()), std::nullopt) << text;
        EXPECT_EQ(stored("veltram.athlete.goal.v1"), text);
    }
}

TEST_F(TrainingStoresTest, ADayPlanIsStoredInTheFormOfWhatChanged) {
    // Saving keeps the plan and not the performance: done sets become planned ones, the warm-up
    // stays a warm-up, and the sets passed as the last argument are dropped.
    const WorkoutExercise bench =
        exercise("Жим лёжа", {doneSet(60, 8), warmup(doneSet(20, 12))}, {doneSet(40, 10)});
    const QString own =
        textOf(exercise("Жим лёжа", {plannedSet(60, 8), warmup(plannedSet(20, 12))}));
    const QString key = TrainingPlanStore::key(program, "day-1");

    // Exercises alone are stored as a bare array. As soon as a title is given, the record becomes
    // an object with both members.
    await(plans.saveDay(program, "day-1", QList{bench}, std::nullopt));
    EXPECT_EQ(stored(key), '[' + own + ']');
    TrainingDayEdit edit = await(plans.readEdit(program, "day-1")).value();
    EXPECT_EQ(textOf(edit.exercises.value()), own);
    EXPECT_EQ(edit.title, std::nullopt);

    // The title is trimmed before it is stored. The exercises saved a moment ago are not merged
    // in: the new call replaces the whole record, leaving null in their place.
    await(plans.saveDay(program, "day-1", std::nullopt, QString("  Свой день\n")));
    EXPECT_EQ(stored(key), R"({"title":"Свой день","exercises":null})");
    edit = await(plans.readEdit(program, "day-1")).value();
    EXPECT_EQ(edit.exercises, std::nullopt);
    EXPECT_EQ(edit.title, "Свой день");

    await(plans.saveDay(program, "day-1", QList{bench}, QString("Свой")));
    EXPECT_EQ(stored(key), R"({"title":"Свой","exercises":[)" + own + "]}");

    // A title of white space alone is refused before anything is written, so the previous record
    // survives.
    EXPECT_EQ(failureOf<ArgumentError>(
                  [&] { return plans.saveDay(program, "day-1", QList{bench}, QString(" \t ")); }),
              "Введите название тренировки");
    EXPECT_EQ(stored(key), R"({"title":"Свой","exercises":[)" + own + "]}");

    // With neither exercises nor a title there is no edit left, so the record is removed and not
    // stored empty.
    await(plans.saveDay(program, "day-1", std::nullopt, std::nullopt));
    EXPECT_THAT(store->records, IsEmpty());
    EXPECT_EQ(await(plans.readEdit(program, "day-1")), std::nullopt);

    // An empty list is an edit in its own right, a day with no exercises, and must stay distinct
    // from std::nullopt.
    await(plans.saveDay(program, "day-1", QList<WorkoutExercise>{}, std::nullopt));
    EXPECT_EQ(stored(key), "[]");
    await(plans.resetDay(program, "day-1"));
    EXPECT_THAT(store->records, IsEmpty());
}

TEST_F(TrainingStoresTest, AnUnreadableDayPlanFailsAndStaysStored) {
    const QString key = TrainingPlanStore::key(program, "day-1");
    const QString unreadable = "Не удалось прочитать личный план дня";
    // The first five texts are no JSON array or object and give the general message. The others
    // have the right outer form but wrong contents; std::nullopt asks merely that the outcome is
    // not that message.
    const struct {
        const char* text;
        std::optional<QString> failure;
    } cases[] = {
        {"", unreadable},
        {"[", unreadable},
        {"5", unreadable},
        {"\"план\"", unreadable},
        {"null", unreadable},
        {R"({"title":5})", std::nullopt},
        {R"({"exercises":{}})", std::nullopt},
        {"[1]", std::nullopt},
        {R"([{"name":"Жим"}])", std::nullopt},
    };
    for (const auto& entry : cases) {
        store->records[scoped + key] = entry.text;
        const QString failure =
            failureOf<FormatError>([&] { return plans.readEdit(program, "day-1"); });
        if (entry.failure)
            EXPECT_EQ(failure, *entry.failure) << entry.text;
        else
            EXPECT_NE(failure, unreadable) << entry.text;
        // Reading leaves the damaged text in place, so it is not lost to a failed attempt.
        EXPECT_EQ(stored(key), entry.text);
    }

    // An empty object is a valid edit that changes nothing, whereas a missing record gives no edit
    // at all.
    store->records[scoped + key] = "{}";
    const TrainingDayEdit edit = await(plans.readEdit(program, "day-1")).value();
    EXPECT_EQ(edit.exercises, std::nullopt);
    EXPECT_EQ(edit.title, std::nullopt);
}

TEST_F(TrainingStoresTest, MarksKeepTheOrderOfFirstMarking) {
    EXPECT_THAT(await(progress.completed(program)), IsEmpty());
    EXPECT_THAT(store->records, IsEmpty());

    EXPECT_THAT(await(progress.mark(program, "b", true)), ElementsAre("b"));
    EXPECT_THAT(await(progress.mark(program, "a", true)), ElementsAre("b", "a"));
    // Marking a day again neither adds it twice nor moves it to the end.
    EXPECT_THAT(await(progress.mark(program, "b", true)), ElementsAre("b", "a"));
    EXPECT_EQ(stored(daysKey), R"(["b","a"])");

    // Unmarking a day that was not marked leaves the list as it is, yet the count of writes still
    // goes up by one.
    const int writes = personalWrites().value();
    EXPECT_THAT(await(progress.mark(program, "c", false)), ElementsAre("b", "a"));
    EXPECT_EQ(personalWrites().value(), writes + 1);
    EXPECT_THAT(await(progress.mark(program, "b", false)), ElementsAre("a"));
    EXPECT_EQ(stored(daysKey), R"(["a"])");
    EXPECT_THAT(await(progress.completed(program)), ElementsAre("a"));
    // Marks are kept per program, so another program has none.
    EXPECT_THAT(await(progress.completed("local-goal-strength")), IsEmpty());
}

TEST_F(TrainingStoresTest, TwoQuickMarksBothStay) {
    // All three calls start before one is awaited. If they did not queue, both marks could start
    // from the same empty list and the later write would wipe out the earlier one. The second goes
    // through a new store object, so the queue cannot belong to one instance.
    const Task<QStringList> first = progress.mark(program, "w1-d1", true);
    const Task<QStringList> second = TrainingProgressStore().mark(program, "w1-d2", true);
    const Task<QStringList> read = progress.completed(program);

    // The second is awaited first on purpose: the result depends on the order of the calls, not of
    // the waiting.
    EXPECT_THAT(await(second), ElementsAre("w1-d1", "w1-d2"));
    // A mark returns the list as it stood after its own write, so the first does not include the
    // second's day.
    EXPECT_THAT(await(first), ElementsAre("w1-d1"));
    EXPECT_THAT(await(read), ElementsAre("w1-d1", "w1-d2"));
    EXPECT_EQ(stored(daysKey), R"(["w1-d1","w1-d2"])");
}

TEST_F(TrainingStoresTest, UnreadableDoneDaysFailWithoutAWriteAndTheChainGoesOn) {
    // Just an array made up of strings is accepted; a single wrong element makes the whole record
    // unreadable.
    for (const char* text : {"[\"a\",1]", "{\"a\":true}", "\"a\"", "[", "", "[[\"a\"]]"}) {
        store->records[scoped + daysKey] = text;
        const int writes = personalWrites().value();

        // Started together so that the read and the pin stand behind a mark that fails. Its
        // failure must reach its own caller without stopping what comes after it.
        const Task<QStringList> marking = progress.mark(program, "b", true);
        const Task<QStringList> reading = progress.completed(program);
        const Task<> pinning = progress.pin(program);

        // The task is already running; the lambda only hands it over to be awaited.
        EXPECT_EQ(failureOf<FormatError>([&] { return marking; }),
                  "Не удалось прочитать отметки тренировок программы")
            << text;
        EXPECT_THROW(await(reading), FormatError) << text;
        await(pinning);
        EXPECT_EQ(stored(daysKey), text);
        EXPECT_EQ(personalWrites().value(), writes + 1) << "only the pin";
    }
    // Repeated ids in a stored list are tolerated and reduced to their first place, so a, a, b
    // with c added becomes a, b, c.
    store->records[scoped + daysKey] = R"(["a","a","b"])";
    EXPECT_THAT(await(progress.mark(program, "c", true)), ElementsAre("a", "b", "c"));
}

TEST_F(TrainingStoresTest, OnePinAtATime) {
    EXPECT_EQ(await(progress.pinned()), std::nullopt);
    await(progress.pin("local-goal-strength"));
    await(progress.pin(program));
    EXPECT_EQ(stored("veltram.training.pinned.v1"), program);
    EXPECT_EQ(await(progress.pinned()), program);

    // Unpinning takes effect just for the program that is pinned, so a late call for an older pin
    // cannot remove a newer one.
    await(progress.unpin("local-goal-strength"));
    EXPECT_EQ(await(progress.pinned()), program);
    await(progress.unpin(program));
    EXPECT_THAT(store->records, IsEmpty());
    // With nothing pinned the call has to finish quietly.
    await(progress.unpin(program));
}

TEST_F(TrainingStoresTest, AScopeChangeDuringASaveLeavesItInItsOwnScope) {
    // The three saves begin while "scope-a" is active, and the gate opens after the switch to
    // "scope-b". They pass only if the scope is settled when a call is made and not when its write
    // happens.
    const Completer<> gate = store->hold();
    const Task<QStringList> marking = progress.mark(program, "w1-d1", true);
    const Task<> pinning = progress.pin(program);
    const Task<> planning = plans.saveDay(program, "w1-d1", std::nullopt, QString("Мой"));
    store->stopHolding();
    setActiveRecordScope("scope-b");
    // Called after the switch, so it reads "scope-b" and finds nothing, even though the mark for
    // the same program is still under way.
    const Task<QStringList> other = progress.completed(program);
    gate.complete();

    EXPECT_THAT(await(marking), ElementsAre("w1-d1"));
    await(pinning);
    await(planning);
    EXPECT_THAT(await(other), IsEmpty());
    EXPECT_EQ(stored(daysKey), R"(["w1-d1"])");
    EXPECT_EQ(stored("veltram.training.pinned.v1"), program);
    EXPECT_TRUE(stored(TrainingPlanStore::key(program, "w1-d1")).has_value());
    // The three records found above all carry the "scope-a" prefix, so a total of three proves
    // that nothing was written under "scope-b".
    EXPECT_EQ(store->records.size(), 3u);
    EXPECT_EQ(await(progress.pinned()), std::nullopt);
}

TEST_F(TrainingStoresTest, AMarkWaitsForTheProgressLockOfItsScope) {
    const Completer<> sync;
    // Takes the lock while "scope-a" is active and keeps it until sync is completed, as a longer
    // job on the same records would.
    const Task<> holding =
        withBrowserRecordLock("training-progress", [&]() -> Task<> { co_await sync.task(); });
    setActiveRecordScope("scope-b");
    // Finishes while the lock is still held, which shows that the lock is separate for each scope.
    const Task<QStringList> elsewhere = progress.mark(program, "w1-d1", true);
    EXPECT_THAT(await(elsewhere), ElementsAre("w1-d1"));
    setActiveRecordScope("scope-a");

    const Task<QStringList> marking = progress.mark(program, "w1-d2", true);
    // Gives the mark a chance to run; without this an unfinished task would prove nothing about
    // the lock.
    drainEvents();
    EXPECT_FALSE(marking.isDone());
    EXPECT_EQ(stored(daysKey), std::nullopt);

    sync.complete();
    await(holding);
    // The list has one day because the earlier mark for w1-d1 went to "scope-b".
    EXPECT_THAT(await(marking), ElementsAre("w1-d2"));
    EXPECT_EQ(stored(daysKey), R"(["w1-d2"])");
}

} // namespace
} // namespace veltram::test
