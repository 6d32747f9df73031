/*
 * Checks how sleep and outcomes are derived for a day, how value pairs are split into a low and a
 * high group, and how a period of days is assembled from check-ins, diary days and workouts. The
 * first tests call the plain functions and the split on literal values. The RecoverySeriesTest
 * fixture then builds a series in memory from given inputs, so rules about days, sets and lifts
 * are tested without storage. RecoverySeriesLoadTest goes through the asynchronous load instead,
 * with journals on temporary paths and a fake diary; there, records must be stored and diary
 * fields set before load is called.
 */
#include "recovery/recovery_series.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "recovery/recovery_journal.h"
#include "tests/recovery/recovery_samples.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/time_zone.h"
#include "workouts/workout_journal.h"

namespace veltram::test {
namespace {

// Default last day of the periods below. A 7-day period runs from 4 to 10 March, so days()[i] is 4
// March plus i: days()[5] is 9 March.
const QDate march10(2025, 3, 10);

// Fills both sides of each pair. Tests that need an incomplete pair append it themselves with
// std::nullopt.
RecoveryPairs pairsOf(const QList<std::pair<qint64, qint64>>& values) {
    RecoveryPairs pairs;
    for (const auto& [value, outcome] : values)
        pairs.append({value, outcome});
    return pairs;
}

// Keeps the group's own order, so comparing the result with a literal list also checks that the
// split has sorted its values.
QList<qint64> valuesOf(const QList<RecoveryPair>& group) {
    QList<qint64> values;
    for (const RecoveryPair& pair : group)
        values.append(pair.value);
    return values;
}

TEST(RecoverySleepTest, TheCheckInsOwnSleepWinsAndADiaryDayCountsOnlyOnceComplete) {
    const QDate day(2025, 3, 7);
    // A recorded sleep of 0 differs from no recorded sleep: this entry decides the result by
    // itself, while the next one leaves it to the diary.
    const RecoveryEntry withSleep(day, 4, 0);
    const RecoveryEntry without(day, 4);
    struct Case {
        const char* name;
        std::optional<RecoveryEntry> entry;
        std::optional<RecoveryEnergyDay> energy;
        std::optional<int> sleep;
    };
    // Sleep is in minutes and a diary day gives the sum of its parts: 300 + 200 = 500. A sum of
    // 1440 is still accepted, while 900 + 600 = 1500 is more than a day holds and gives nothing.
    // The diary's date is compared only when there is a check-in to compare it with.
    const Case cases[] = {
        {"the check-in's 0 over the diary", withSleep, energyDay(day, {480}), 0},
        {"the diary's sum", std::nullopt, energyDay(day, {300, 200}), 500},
        {"a sum beyond a day", std::nullopt, energyDay(day, {900, 600}), std::nullopt},
        {"a whole day", std::nullopt, energyDay(day, {1440}), 1440},
        {"a diary day not complete", std::nullopt, energyDay(day, {300, 200}, false), std::nullopt},
        {"a diary day without sleep", without, energyDay(day, {}), std::nullopt},
        {"a diary day of another date", without, energyDay(day.addDays(1), {480}), std::nullopt},
        {"any date without a check-in", std::nullopt, energyDay(day.addDays(1), {480}), 480},
        {"nothing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recoverySleep(c.entry, c.energy), c.sleep);
    }
    // energySleep sums without asking whether the day is complete; recoverySleep adds that
    // condition, which is why the same incomplete day gives nothing in the table above. A diary
    // sum of 0 counts as no sleep, unlike a check-in's 0.
    EXPECT_EQ(energySleep(energyDay(day, {300, 200}, false)), 500);
    EXPECT_EQ(energySleep(energyDay(day, {0})), std::nullopt);
    EXPECT_EQ(energySleep(std::nullopt), std::nullopt);
}

// A boundary is the size of the low group after sorting. It must leave at least three values on
// both sides and fall between different values; among those allowed, the one nearest the middle
// wins, and a tie goes to the smaller low group. Seven distinct values could be cut 3/4 or 4/3 and
// are cut at 3. For 300 four times and 360 three times, 3 would part equal values, so 4 is taken.
TEST(RecoverySplitTest, CutsAtTheMostBalancedBoundaryThatPartsNoEqualValues) {
    struct Case {
        const char* name;
        QList<qint64> values;
        std::optional<qsizetype> boundary;
    };
    const Case cases[] = {
        {"three and three", {480, 420, 480, 420, 480, 420}, 3},
        {"six equal values", {420, 420, 420, 420, 420, 420}, std::nullopt},
        {"the middle between equals", {300, 300, 300, 300, 360, 360, 360}, 4},
        {"five pairs", {1, 2, 3, 4, 5}, std::nullopt},
        {"seven distinct", {1, 2, 3, 4, 5, 6, 7}, 3},
        {"eight with only 3 and 5 allowed", {1, 1, 1, 2, 2, 3, 3, 3}, 3},
        {"nine with only 5 allowed", {1, 1, 1, 1, 1, 2, 2, 2, 2}, 5},
        {"ten", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5},
        {"one boundary between different values", {1, 1, 1, 1, 2, 2, 2, 2, 2}, 4},
        {"no boundary leaves three a side", {1, 1, 1, 1, 1, 1, 1, 2, 2}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::pair<qint64, qint64>> values;
        // The outcome is mere filler here: only the values decide where the cut falls.
        for (const qint64 value : c.values)
            values.append({value, value % 5});
        const std::optional<RecoverySplit> split = RecoverySplit::compare(pairsOf(values));
        // Fatal on purpose: the lines below dereference both optionals, so a mismatch has to end
        // the test first.
        ASSERT_EQ(split.has_value(), c.boundary.has_value());
        if (!split)
            continue;
        EXPECT_EQ(split->low().size(), *c.boundary);
        EXPECT_EQ(split->low().size() + split->high().size(), c.values.size());
        // With sorted groups, the last low value being less than the first high one proves that no
        // value occurs on both sides.
        EXPECT_LT(valuesOf(split->low()).back(), valuesOf(split->high()).front());
    }
}

TEST(RecoverySplitTest, LeavesOutIncompletePairsAndAveragesTheOutcomes) {
    // Sorted by value, the six complete pairs are 300, 360, 420 and 450, 480, 480. Their outcomes
    // are 3 + 3 + 4 = 10 and 4 + 5 + 4 = 13, which gives the means below. Counting the pair with
    // 600 would add a seventh value to the groups.
    RecoveryPairs pairs = pairsOf({{420, 4}, {360, 3}, {480, 5}, {450, 4}, {300, 3}, {480, 4}});
    pairs.append({std::nullopt, 1});
    pairs.append({600, std::nullopt});
    const std::optional<RecoverySplit> split = RecoverySplit::compare(pairs);
    ASSERT_TRUE(split);
    EXPECT_EQ(valuesOf(split->low()), (QList<qint64>{300, 360, 420}));
    EXPECT_EQ(valuesOf(split->high()), (QList<qint64>{450, 480, 480}));
    EXPECT_DOUBLE_EQ(split->lowMean(), 10.0 / 3);
    EXPECT_DOUBLE_EQ(split->highMean(), 13.0 / 3);
    // Five complete pairs are too few.
    EXPECT_EQ(RecoverySplit::compare(pairsOf({{420, 4}, {420, 3}, {420, 5}, {420, 4}, {300, 3}})),
              std::nullopt);
}

// Builds a series straight from its inputs, so a test names just the fields it is about.
class RecoverySeriesTest : public testing::Test {
protected:
    // Fills in what a test left out: an invalid end becomes 10 March, and a default now becomes
    // 23:00 that day, late enough for workouts of the last day to have finished.
    static RecoverySeries series(RecoverySeries::Inputs inputs) {
        if (!inputs.end.isValid())
            inputs.end = march10;
        if (inputs.now == Instant())
            inputs.now = instant("2025-03-10T23:00:00");
        return RecoverySeries(std::move(inputs));
    }

    // The day of a workout depends on the time zone in which its start is read, so the zone is
    // fixed before a test body runs.
    ScopedTimeZone zone{"Europe/Berlin"};
};

// The workout of 3 March lies one day before the period. Its 4 sets show up as previousSets of 4
// March but not in totalSets or trainedDays. After a day without sets, previousSets is empty and
// not 0, as 6 March shows.
TEST_F(RecoverySeriesTest, APeriodEndsAtItsDayAndTheDayBeforeGivesOnlyPreviousSets) {
    const RecoverySeries week = series({
        .dayCount = 7,
        .workouts = {finishedOn("2025-03-03T18:00:00", {lift("Жим", sets(4))}),
                     finishedOn("2025-03-04T18:00:00", {lift("Жим", sets(2))})},
    });
    ASSERT_EQ(week.days().size(), 7);
    EXPECT_EQ(week.days().front().date, QDate(2025, 3, 4));
    EXPECT_EQ(week.last().date, march10);
    EXPECT_EQ(week.days()[0].previousSets, 4);
    EXPECT_EQ(week.days()[0].sets, 2);
    EXPECT_EQ(week.days()[1].previousSets, 2);
    EXPECT_EQ(week.days()[2].previousSets, std::nullopt);
    EXPECT_EQ(week.totalSets(), 2);
    EXPECT_EQ(week.trainedDays(), 1);
}

TEST_F(RecoverySeriesTest, AWorkoutCountsOnTheDayItStartedOnceFinishedByNow) {
    const WorkoutSession open({.id = newRecordId(),
                               .title = "Тренировка",
                               .startedAt = instant("2025-03-08T10:00:00"),
                               .exercises = {lift("Жим", sets(5))}});
    // With now at 20:00, the workout begun on 9 March at 23:30 ended at 00:40 on the 10th and
    // counts for the 9th, the day it began. The one begun at 19:30 ends at 20:30, after now, and
    // is left out.
    const RecoverySeries week = series({
        .dayCount = 7,
        .now = instant("2025-03-10T20:00:00"),
        .workouts = {finishedOn("2025-03-09T23:30:00", {lift("Жим", sets(3))}, 70min),
                     finishedOn("2025-03-10T19:30:00", {lift("Жим", sets(9))}, 1h),
                     finishedOn("2025-03-07T10:00:00", {lift("Жим", {plannedSet()})}), open},
    });
    EXPECT_EQ(week.days()[5].date, QDate(2025, 3, 9));
    EXPECT_EQ(week.days()[5].sets, 3);
    EXPECT_EQ(week.last().sets, 0); // finished after now
    EXPECT_EQ(week.last().previousSets, 3);
    EXPECT_EQ(week.days()[3].workouts.size(), 0); // no working set
    EXPECT_EQ(week.days()[4].sets, 0);            // open
}

// Both series get the same workouts, so the flag alone accounts for the difference: when the
// history is unavailable, workouts passed along with it are ignored and not shown as a partial
// result.
TEST_F(RecoverySeriesTest, AnUnavailableHistoryCountsNoWorkoutAtAll) {
    const QList<WorkoutSession> workouts = {
        finishedOn("2025-03-08T10:00:00", {lift("Жим", sets(3))}),
        finishedOn("2025-03-09T10:00:00", {lift("Жим", sets(3))})};
    const RecoverySeries read = series({.dayCount = 7, .workouts = workouts});
    EXPECT_EQ(read.trainedDays(), 2);
    EXPECT_EQ(read.lifts().size(), 1);
    const RecoverySeries unavailable =
        series({.dayCount = 7, .workouts = workouts, .workoutsUnavailable = true});
    EXPECT_EQ(unavailable.trainedDays(), 0);
    EXPECT_EQ(unavailable.totalSets(), 0);
    EXPECT_TRUE(unavailable.lifts().isEmpty());
    EXPECT_FALSE(unavailable.hasData());
}

TEST_F(RecoverySeriesTest, MatchesTheFirstWorkingSetOfAnExerciseAtTheSameLoad) {
    // The warm-up before and the single repetition after surround the set that should count. If
    // either were taken, the repetitions expected below would be 12 or 1.
    const auto bench = [](double kg, qint64 reps) {
        return lift("Жим лёжа", {warmup(doneSet(40, 12)), doneSet(kg, reps), doneSet(kg, 1)});
    };
    // The load of a bodyweight exercise is body weight plus added weight, so 80 + 0 and 78 + 2
    // both match at 80 kg. A body weight that is missing or 0 gives no load to match.
    const auto pullUp = [](std::optional<double> body, double kg, qint64 reps) {
        return lift("Подтягивания",
                    {WorkoutSet({.kg = kg, .reps = reps, .done = true, .bodyWeightKg = body})},
                    LoadKind::bodyweight);
    };
    // The same exercise on a machine is matched separately from the one without, even at the same
    // 100 kg and within the same workout.
    const WorkoutExercise onSmith = bench(100, 6).copyWith({.machine = machine("smith")});
    const RecoverySeries month = series({
        .dayCount = 28,
        .workouts =
            {
                finishedOn("2025-03-01T10:00:00", {bench(100, 8), pullUp(80, 0, 10)}),
                // Of two workouts of a date, the earlier one's first working set counts.
                finishedOn("2025-03-03T18:00:00", {bench(100, 5)}),
                finishedOn("2025-03-03T09:00:00", {bench(100, 7), pullUp(std::nullopt, 0, 9)}),
                finishedOn("2025-03-03T12:00:00", {pullUp(80, 0, 12)}),
                finishedOn("2025-03-05T10:00:00",
                           {lift("Жим лёжа", {plannedSet(100, 3)}), bench(100, 9), onSmith}),
                finishedOn("2025-03-06T10:00:00", {bench(102.5, 6), pullUp(78, 2, 11), onSmith}),
                finishedOn(
                    "2025-03-07T10:00:00",
                    {lift("Разводка", {doneSet(16, 12)}, LoadKind::dumbbellPair), pullUp(0, 0, 5)}),
                finishedOn("2025-03-08T10:00:00",
                           {lift("Разводка", {doneSet(16, 10)}, LoadKind::dumbbellPair)}),
            },
    });
    QStringList labels;
    for (const MatchedLift& lift : month.lifts())
        labels.append(lift.label() + " · " + QString::number(lift.reps.size()));
    // The number after each label is the count of dates matched. The 102.5 kg bench press occurs
    // on a single date and is not listed, so a lift needs at least two. The comparison also fixes
    // the order on which front() and the index 2 below rely.
    EXPECT_EQ(labels,
              (QStringList{"Жим лёжа · 100 кг · 3", "Жим лёжа · Зал · Смит · 100 кг · 2",
                           "Подтягивания · 80 кг с весом тела · 2", "Разводка · по 16 кг · 2"}));
    const MatchedLift& benchLift = month.lifts().front();
    EXPECT_EQ(benchLift.repsOn(QDate(2025, 3, 1)), 8);
    // The workout of 09:00 gives 7 although the one of 18:00 stands first in the input, so start
    // time decides and not list order.
    EXPECT_EQ(benchLift.repsOn(QDate(2025, 3, 3)), 7);
    // The planned set of 3 repetitions comes first that day but is not done, so the next
    // exercise's working set counts.
    EXPECT_EQ(benchLift.repsOn(QDate(2025, 3, 5)), 9);
    EXPECT_EQ(benchLift.repsOn(QDate(2025, 3, 6)), std::nullopt);
    // The pull-up of 3 March without a body weight counts for that date, so the later one does not.
    EXPECT_EQ(month.lifts()[2].repsOn(QDate(2025, 3, 3)), std::nullopt);
    EXPECT_EQ(month.lifts()[2].repsOn(QDate(2025, 3, 6)), 11);
}

TEST_F(RecoverySeriesTest, CountsAndMeansOverTheDays) {
    // Sleep comes from three days: 451 from the check-in of 9 March, 420 from the diary for 10
    // March, whose check-in has no sleep, and 360 from the diary of 6 March, which has no
    // check-in. The incomplete 5 March is left out.
    const RecoverySeries week = series({
        .dayCount = 7,
        .entries = {RecoveryEntry(QDate(2025, 3, 9), 4, 451), RecoveryEntry(march10, 5)},
        .energyDays = {energyDay(march10, {420}), energyDay(QDate(2025, 3, 5), {480}, false),
                       energyDay(QDate(2025, 3, 6), {360})},
    });
    EXPECT_EQ(week.scoredDays(), 2);
    EXPECT_EQ(week.sleepDays(), 3);
    EXPECT_EQ(week.sleepMean(), 410); // (451 + 420 + 360) / 3 = 410.33
    EXPECT_DOUBLE_EQ(*week.wellbeingMean(), 4.5);
    // Two scored days yield at most two pairs of sleep and feeling, too few to compare.
    EXPECT_EQ(week.sleepVsFeeling(), std::nullopt);
    EXPECT_TRUE(week.hasData());
    // Without data a mean is empty, not 0.
    EXPECT_EQ(series({.dayCount = 3}).sleepMean(), std::nullopt);
    EXPECT_EQ(series({.dayCount = 3}).wellbeingMean(), std::nullopt);
    EXPECT_FALSE(series({.dayCount = 3}).hasData());
}

// Runs the real load over stored records. Members are constructed in this order and destroyed in
// reverse, so the temporary paths and the record scope exist before the journals and outlive them.
class RecoverySeriesLoadTest : public testing::Test {
protected:
    RecoverySources sources() { return {*journal, diary, *workouts}; }

    std::shared_ptr<const RecoverySeries> load(int days = 7) {
        return await(
            RecoverySeries::load(march10, days, instant("2025-03-10T22:00:00"), sources()));
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    platform::ScopedService<RecoveryJournal> journal;
    platform::ScopedService<WorkoutJournal> workouts;
    FakeEnergyDiary diary;
};

TEST_F(RecoverySeriesLoadTest, ReadsEverySourceOfThePeriod) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    // This check-in lies before 4 March, so scoredDays must stay at 1.
    await(journal->replace(std::nullopt, RecoveryEntry(QDate(2025, 3, 1), 2)));
    diary.days = {energyDay(QDate(2025, 3, 9), {400})};
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-09T10:00:00", {lift("Жим", sets(3))})});
    const auto read = load();
    EXPECT_FALSE(read->anyUnavailable());
    EXPECT_EQ(read->last().entry, RecoveryEntry(march10, 4));
    EXPECT_EQ(read->days()[5].sleep(), 400);
    EXPECT_EQ(read->last().previousSets, 3);
    EXPECT_EQ(read->scoredDays(), 1);
}

// The workouts at 23:00 on 2 March and on 11 March sit just outside the range read, and the one at
// 00:10 on 4 March just inside. The 7th has two workouts, 1 + 3 = 4 sets, so the total is 4 + 4 +
// 5 = 13; the 2 sets of 3 March appear solely as previousSets.
TEST_F(RecoverySeriesLoadTest, ReadsEveryWorkoutOfThePeriodAndTheDayBeforeAmongYearsOfOthers) {
    // A week to 10 March: 4 to 10 March, and 3 March for the sets before the first day.
    QList<WorkoutSession> stored = {
        finishedOn("2025-03-02T23:00:00", {lift("Жим", sets(9))}),
        finishedOn("2025-03-03T10:00:00", {lift("Жим", sets(2))}),
        finishedOn("2025-03-04T00:10:00", {lift("Жим", sets(4))}),
        finishedOn("2025-03-07T18:00:00", {lift("Жим", sets(1))}),
        finishedOn("2025-03-07T19:30:00", {lift("Присед", sets(3))}),
        finishedOn("2025-03-10T20:30:00", {lift("Жим", sets(5))}),
        finishedOn("2025-03-11T09:00:00", {lift("Жим", sets(7))}),
    };
    // Adds 990 older workouts, from 28 February backwards, one a day. None may reach the result.
    for (int back = 10; back < 1000; ++back)
        stored.append(
            finishedOn(isoDay(march10.addDays(-back)) + "T12:00:00", {lift("Тяга", sets(6))}));
    storeWorkouts(paths->applicationSupport, stored);
    const auto read = load();
    EXPECT_FALSE(read->workoutsUnavailable());
    QList<qint64> sets;
    for (const RecoveryDay& day : read->days())
        sets.append(day.sets);
    EXPECT_EQ(sets, QList<qint64>({4, 0, 0, 4, 0, 0, 5}));
    EXPECT_EQ(read->days().front().previousSets, 2);
    EXPECT_EQ(read->days()[3].workouts.size(), 2);
    EXPECT_EQ(read->totalSets(), 13);
    ASSERT_EQ(read->lifts().size(), 1);
    // The dates are 4, 7 and 10 March. The same lift on 3 March is not matched, since that day is
    // read for its sets alone.
    EXPECT_EQ(read->lifts().front().reps.size(), 3);
}

TEST_F(RecoverySeriesLoadTest, EachSourceThatFailsIsNamedAndTheRestIsRead) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-09T10:00:00", {lift("Жим", sets(3))})});
    // One unreadable workout makes the whole workout source unavailable, so the readable one
    // stored above contributes no sets either.
    storeUnreadableWorkout(paths->applicationSupport);
    diary.failing = true;
    const auto read = load();
    EXPECT_FALSE(read->recoveryUnavailable());
    EXPECT_TRUE(read->energyUnavailable());
    EXPECT_TRUE(read->workoutsUnavailable());
    EXPECT_EQ(read->totalSets(), 0);
    EXPECT_EQ(read->last().entry, RecoveryEntry(march10, 4));

    const QString folder = paths->applicationSupport + '/' + browserRecordKey("recovery-v1");
    // Broken JSON for a single day has the same effect on the check-ins: the second load counts no
    // scored day, although the entry of 10 March is still stored.
    platform::writeFileAtomically(folder + "/2025-03-09.json", "{");
    EXPECT_TRUE(load()->recoveryUnavailable());
    EXPECT_EQ(load()->scoredDays(), 0);
}

TEST_F(RecoverySeriesLoadTest, TheSourcesAreReadSideBySide) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    diary.days = {energyDay(QDate(2025, 3, 9), {400})};
    // Holds the diary's read open until release completes, so the test controls when that source
    // answers.
    diary.held.append(engine::Completer<>());
    const engine::Completer<> release = diary.held.first();
    const auto loading =
        RecoverySeries::load(march10, 7, instant("2025-03-10T22:00:00"), sources());
    // The diary is asked at once, while the check-ins are still being read.
    EXPECT_EQ(diary.reads, 1);
    release.complete();
    const auto read = await(loading);
    EXPECT_EQ(read->last().entry, RecoveryEntry(march10, 4));
    EXPECT_EQ(read->days()[5].sleep(), 400);
}

TEST_F(RecoverySeriesLoadTest, ReadsUnderTheProfileOfItsStartWhateverBecomesActive) {
    await(journal->replace(std::nullopt, RecoveryEntry(march10, 4)));
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-10T10:00:00", {lift("Жим", sets(3))})});
    const auto loading =
        RecoverySeries::load(march10, 7, instant("2025-03-10T22:00:00"), sources());
    // Switches the active profile after load has started but before its result is awaited, and
    // stays in force until the end of the test. A load that looked up the profile later, while
    // reading, would miss the check-in and the 3 sets stored under the first one.
    const ScopedRecordScope other("0123456789abcdef");
    const auto read = await(loading);
    EXPECT_EQ(read->last().entry, RecoveryEntry(march10, 4));
    EXPECT_EQ(read->last().sets, 3);
}

} // namespace
} // namespace veltram::test
