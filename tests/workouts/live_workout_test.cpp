/*
 * Checks the state of a running workout: whose draft it follows, the rest countdown, the haptic
 * signals, the stored rest settings and the detection of records. The draft comes from the journal
 * until an editor attaches, then from the editor until it detaches. Reads and writes are tasks, so
 * tests await them or drain events before they look. Time comes from a fake clock, so a rest runs
 * down only when a test advances it.
 */
#include "workouts/live_workout.h"

#include "data/browser_records_native.h"
#include "engine/runtime/async.h"
#include "tests/support/await.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/live_workout_services.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

class LiveWorkoutTest : public testing::Test, protected LiveWorkoutServices {
protected:
    void SetUp() override {
        live.addListener(&owner, [this] { ++notified; });
    }

    // Writes raw text under the settings key without going through configure, so a test can store
    // values that configure would not produce.
    void storeSettings(const QString& text) {
        await(ProfileSecureStorage::deviceWide().write(live.restKey(), text));
    }

    QObject owner;
    int notified = 0;
};

TEST_F(LiveWorkoutTest, FollowsTheJournalUntilAnEditorAttaches) {
    live.start();
    await(live.refresh());
    EXPECT_FALSE(live.draft());

    const WorkoutSession draft = workout({exercise("Жим", {doneSet()}), exercise("Тяга")});
    await(journal->saveDraft(draft));
    // The save being done does not mean the live workout has read it yet, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return live.draft().has_value(); }));
    EXPECT_EQ(textOf(*live.draft()), textOf(draft));
    EXPECT_EQ(live.expanded(), 1); // the first exercise with work left

    // A read that was asked for before the editor came is dropped.
    const QObject editor;
    const Task<> late = live.refresh();
    const WorkoutSession edited = draft.copyWith({.title = "Грудь"});
    live.attach(&editor, edited, true);
    await(late);
    EXPECT_EQ(live.draft()->title(), "Грудь");
    await(journal->saveDraft(draft));
    // Gives the news of the save a chance to arrive, so the unchanged title shows that it was
    // ignored and not merely late.
    drainEvents();
    EXPECT_EQ(live.draft()->title(), "Грудь");

    live.detach(&editor);
    // Attaching did not write the editor's title to the journal, so the read that follows the
    // detach brings the saved one back.
    ASSERT_TRUE(waitUntil([&] { return live.draft()->title() == draft.title(); }));
    EXPECT_FALSE(live.editor());
}

TEST_F(LiveWorkoutTest, OnlyTheLatestOfTwoReadsCounts) {
    const WorkoutSession draft = workout();
    await(journal->saveDraft(draft));
    // Neither read is awaited until both have been asked for. The first was asked for while the
    // draft existed, the second after it was deleted, and the later one decides.
    const Task<> first = live.refresh();
    await(journal->deleteEntry(draft));
    const Task<> second = live.refresh();
    await(first);
    await(second);
    EXPECT_FALSE(live.draft());
}

TEST_F(LiveWorkoutTest, ADifferentDraftResetsTheSessionStateAnEqualOneKeepsIt) {
    const QObject editor;
    const WorkoutSession draft = workout({exercise("Жим", {plannedSet()})});
    live.attach(&editor, draft, false);
    live.undoStack().push_back({.draft = draft});
    live.beginRest();
    live.detach(&editor);
    // An equal copy read back from the journal keeps the rest and the undo history.
    live.attach(&editor, WorkoutSession::fromJson(draft.toJson()), false);
    EXPECT_EQ(live.undoStack().size(), 1u);
    EXPECT_TRUE(live.restUntil());
    // A changed title is enough to make this another draft: the undo history and the rest are
    // dropped, and the first exercise with work left is opened.
    live.attach(&editor, draft.copyWith({.title = "Другая"}), false);
    EXPECT_TRUE(live.undoStack().empty());
    EXPECT_FALSE(live.restUntil());
    EXPECT_EQ(live.expanded(), 0);
}

TEST_F(LiveWorkoutTest, RestCountsDownRoundedUpAndEndsWithOneSignal) {
    EXPECT_EQ(live.countdown(), "0:00");
    live.beginRest();
    EXPECT_EQ(live.countdown(), "1:30");
    // Leaves 89.101 s, shown as 90. The next step brings the elapsed time to 89.001 s, and the
    // remaining 0.999 s still counts as 0:01, so a tick there does not end the rest.
    clock->advance(899ms);
    EXPECT_EQ(live.remaining(), 90);
    clock->advance(88s + 102ms);
    EXPECT_EQ(live.countdown(), "0:01");
    live.tick();
    EXPECT_TRUE(live.restUntil());
    clock->advance(1s);
    // The deadline is now 1 ms past. The first tick ends the rest and signals, and the second
    // finds nothing to end.
    live.tick();
    live.tick();
    drainEvents();
    EXPECT_FALSE(live.restUntil());
    EXPECT_TRUE(live.restEnded());
    EXPECT_EQ(impacts, std::vector<int>{1});

    // A deadline less than a millisecond ahead starts nothing, but clears the ended state.
    live.beginRest(platform::now() + 400us);
    EXPECT_FALSE(live.restUntil());
    EXPECT_FALSE(live.restEnded());
}

TEST_F(LiveWorkoutTest, ACompletedSetSignalsAndRestsAsAsked) {
    live.completedSet("Жим", true, true);
    drainEvents();
    EXPECT_EQ(live.recordName(), "Жим");
    EXPECT_TRUE(live.restUntil());
    // The second argument marks a record and the third asks for a rest. With both false, the
    // record name and the rest left by the previous set are cleared. A record gives impact 2 and
    // an ordinary set 0.
    live.completedSet("Тяга", false, false);
    drainEvents();
    EXPECT_FALSE(live.recordName());
    EXPECT_FALSE(live.restUntil());
    EXPECT_EQ(impacts, (std::vector<int>{2, 0}));

    // With zero seconds no rest starts, even when the set asks for one.
    await(live.configure(0, false));
    live.completedSet("Жим", false, true);
    drainEvents();
    EXPECT_FALSE(live.restUntil());
    EXPECT_EQ(impacts.size(), 2u); // vibration is off
}

TEST_F(LiveWorkoutTest, ReadsTheRestSettingsLeniently) {
    // Each field falls back by itself: 1200 is out of range and becomes 90 while the false beside
    // it is kept. A number written as 60.0 or as a string is not taken as whole seconds, and
    // anything but a real boolean leaves vibration on.
    const std::pair<QString, std::pair<int, bool>> cases[] = {
        {R"({"seconds":1200,"vibrate":false})", {90, false}},
        {R"({"seconds":45})", {45, true}},
        {R"({"seconds":60.0,"vibrate":null})", {90, true}},
        {R"({"seconds":"60","vibrate":0})", {90, true}},
        {R"([])", {90, true}},
        {"not json", {90, true}},
    };
    for (const auto& [text, expected] : cases) {
        // A new object for each case, so values from the previous one cannot pass for defaults.
        LiveWorkout fresh(*journal);
        storeSettings(text);
        await(fresh.readSettings());
        EXPECT_EQ(std::pair(fresh.seconds(), fresh.vibrate()), expected) << text.toStdString();
    }
}

TEST_F(LiveWorkoutTest, ConfigureWinsOverAPendingReadAndIsStoredCompactly) {
    storeSettings(R"({"seconds":45,"vibrate":false})");
    // The store is held before the read begins, so configure comes while the read is still
    // waiting. When the gate opens, the old 45 seconds must not replace the new 120.
    Completer<> gate = store->hold();
    const Task<> reading = live.readSettings();
    const Task<bool> stored = live.configure(120, true);
    gate.complete();
    store->stopHolding();
    await(reading);
    EXPECT_TRUE(await(stored));
    EXPECT_EQ(live.seconds(), 120);
    EXPECT_TRUE(live.vibrate());
    EXPECT_EQ(store->records[live.restKey()], R"({"seconds":120,"vibrate":true})");

    store->failWrites = true;
    // A failed write is reported as false, but the new value stays in use.
    EXPECT_FALSE(await(live.configure(30, true)));
    EXPECT_EQ(live.seconds(), 30);
}

TEST_F(LiveWorkoutTest, RememberTakesOnlyTheSameWorkout) {
    const QObject editor;
    const WorkoutSession draft = workout({exercise("Жим"), exercise("Тяга")});
    live.attach(&editor, draft, true);
    // Another workout is ignored as a whole, its focus flag included. A renamed copy of the same
    // workout is taken, and index 7, beyond its two exercises, falls back to 0.
    live.remember(workout(), 1, true);
    EXPECT_EQ(textOf(*live.draft()), textOf(draft));
    EXPECT_FALSE(live.focus());
    const WorkoutSession renamed = draft.copyWith({.title = "Спина"});
    live.remember(renamed, 7, true);
    EXPECT_EQ(live.draft()->title(), "Спина");
    EXPECT_EQ(live.expanded(), 0);
    EXPECT_TRUE(live.focus());
    live.finished();
    EXPECT_FALSE(live.draft());
    EXPECT_FALSE(live.focus());
}

TEST_F(LiveWorkoutTest, ARecordNeedsAWholeHistoryAndABetterResult) {
    const WorkoutSession earlier =
        workout({exercise("Жим", {doneSet(60, 8)})})
            .copyWith({.startedAt = platform::now() - 48h, .finishedAt = platform::now() - 47h});
    const QList<WorkoutSession> history = {earlier};
    const WorkoutSession before = workout({exercise("Жим", {plannedSet(62.5, 8)})});
    const WorkoutSession heavier =
        before.copyWith({.exercises = QList{exercise("Жим", {doneSet(62.5, 8)})}});
    const WorkoutSession equal =
        before.copyWith({.exercises = QList{exercise("Жим", {doneSet(60, 8)})}});
    // Lifting 62.5 kg for 8 beats the earlier 60 for 8, while the same 60 for 8 does not. The
    // heavier set is no record either when the last argument is true, when there is no history to
    // compare with, or when it is the partner's turn.
    EXPECT_TRUE(newGymRecord(before, heavier, 0, history, false));
    EXPECT_FALSE(newGymRecord(before, equal, 0, history, false));
    EXPECT_FALSE(newGymRecord(before, heavier, 0, history, true));
    EXPECT_FALSE(newGymRecord(before, heavier, 0, {}, false));
    EXPECT_FALSE(newGymRecord(before.copyWith({.paired = true, .partnerTurn = true}), heavier, 0,
                              history, false));
    // The same record again is no new one.
    EXPECT_FALSE(newGymRecord(heavier, heavier, 0, history, false));
}

// An exercise without sets still has work left, and so does one where only the partner has an open
// set.
TEST_F(LiveWorkoutTest, WorkLeftCountsOwnAndPartnerSets) {
    EXPECT_TRUE(hasWorkLeft(exercise("Жим")));
    EXPECT_FALSE(hasWorkLeft(exercise("Жим", {doneSet()})));
    EXPECT_TRUE(hasWorkLeft(exercise("Жим", {doneSet()}, {plannedSet()})));
    EXPECT_TRUE(hasWorkLeft(exercise("Жим", {doneSet(), plannedSet()})));
}

TEST_F(LiveWorkoutTest, ADisposedLiveWorkoutIsStill) {
    live.start();
    live.beginRest();
    // Disposing drops the running rest. Later ticks and signals are still allowed but cause no
    // impact.
    live.dispose();
    EXPECT_FALSE(live.restUntil());
    live.tick();
    await(live.signal(GymSignal::record));
    EXPECT_TRUE(impacts.empty());
}

} // namespace
} // namespace veltram::test
