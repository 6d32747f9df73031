/*
 * Checks the count of left and right repetitions over the last thirty days, the warning about a
 * side left out, and the card that shows both. Finished workouts and an optional draft go into
 * WorkoutSides, which adds up the matching exercise by local day; Totals are compared as left,
 * right and number of sets.
 */
#include "workouts/workout_sides.h"

#include "tests/support/time_zone.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_format.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// An empty side was not recorded, while 0 means it was skipped; the tests rely on the difference.
WorkoutSet sides(std::optional<qint64> left, std::optional<qint64> right, bool done = true) {
    return WorkoutSet({.kg = 10, .leftReps = left, .rightReps = right, .done = done});
}

WorkoutSession finishedAt(Instant start, QList<WorkoutSet> sets, Instant::Duration length = 1h,
                          QString name = "Выпады") {
    return WorkoutSession::start({.now = start, .exercises = {exercise(name, sets)}})
        .copyWith({.finishedAt = start + length});
}

Instant local(QDate day, QTime time) {
    return Instant::fromLocal(day, time);
}

TEST(SideRepsLabel, WritesTheSidesThatAreRecorded) {
    EXPECT_EQ(sideRepsLabel(WorkoutSet({.reps = 10})), "10 повт");
    EXPECT_EQ(sideRepsLabel(sides(8, 7)), "Л 8 · П 7");
    EXPECT_EQ(sideRepsLabel(sides(std::nullopt, 6, false)), "Л — · П 6");
}

TEST(WorkoutSides, CountsThirtyLocalDaysOfWorkingSetsPerSide) {
    // Berlin moves its clocks on 30 March 2025, inside the counted days, and Moscow does not.
    // Counting in steps of 24 hours could shift the first day in one of them.
    for (const char* zone : {"Europe/Berlin", "Europe/Moscow"}) {
        const ScopedTimeZone timeZone(zone);
        const QDate today(2025, 3, 31);
        const Instant now = local(today, QTime(18, 0));
        const WorkoutExercise lunge = exercise("Выпады");
        // Thirty days up to 31 March begin on 2 March: the workout at 00:30 that day counts, and
        // the one at 23:59 on 1 March does not.
        const QList<WorkoutSession> history = {
            finishedAt(local(today.addDays(-29), QTime(0, 30)), {sides(8, 7)}),
            finishedAt(local(today.addDays(-30), QTime(23, 59)), {sides(9, 9)}),
            finishedAt(local(today.addDays(-2), QTime(9, 0)), {sides(12, 10), sides(12, 10)}),
            finishedAt(local(today.addDays(-2), QTime(19, 0)), {sides(0, 0, false), sides(3, 5)}),
            // Another machine is another exercise.
            finishedAt(local(today.addDays(-1), QTime(9, 0)), {sides(50, 50)})
                .copyWith({.exercises = QList{lunge.copyWith(
                               {.machine = machine(), .sets = QList{sides(50, 50)}})}}),
        };
        const WorkoutSides counted(now, std::nullopt, lunge, history);
        // The lines below index into the days, so a wrong size has to stop the test.
        ASSERT_EQ(counted.days().size(), 2u) << zone;
        EXPECT_EQ(counted.days()[0].first, today.addDays(-29));
        // The two workouts of 29 March make one day: 12 + 12 + 3 on the left and 10 + 10 + 5 on
        // the right from 3 sets, as the open one is left out. With 8 and 7 from 2 March the totals
        // are 35, 32 and 4.
        EXPECT_EQ(counted.days()[1].second, (WorkoutSides::Totals{27, 25, 3}));
        EXPECT_EQ(counted.totals(), (WorkoutSides::Totals{35, 32, 4}));
    }
}

TEST(WorkoutSides, TheDraftCountsOnceAndLaterWorkoutsNotWithIt) {
    const Instant now = instant("2025-03-01T12:00:00Z");
    const WorkoutSession draft = WorkoutSession::start(
        {.now = now - 30min, .exercises = {exercise("Выпады", {sides(5, 5)})}});
    // The same workout as the draft, now also in the history; counting both would give 10 and 10.
    const WorkoutSession stored = draft.copyWith({.finishedAt = now});
    // Ends one minute after now, so it is left out beside the draft. Without a draft it counts: 5
    // + 7 = 12 on each side.
    const WorkoutSession later = finishedAt(now - 2h, {sides(7, 7)}, 2h + 1min);
    const QList<WorkoutSession> history = {stored, later};
    EXPECT_EQ(WorkoutSides(now, draft, exercise("Выпады"), history).totals(),
              (WorkoutSides::Totals{5, 5, 1}));
    EXPECT_EQ(WorkoutSides(now, std::nullopt, exercise("Выпады"), history).totals(),
              (WorkoutSides::Totals{12, 12, 2}));
}

TEST(WorkoutSides, WarnsOfTheFirstSideLeftOut) {
    // A blank side is "не записана" and a zero is "пропущена". The warm-up gives no warning but
    // keeps its number, so the set after it is still "Подход 2". Sets without sides give none.
    const std::pair<QList<WorkoutSet>, std::optional<QString>> cases[] = {
        {{sides(5, 5), sides(8, std::nullopt, false)}, "Подход 2 · правая сторона не записана"},
        {{sides(5, 5), sides(0, 8)}, "Подход 2 · левая сторона пропущена"},
        {{warmup(sides(0, 8)), sides(8, 0)}, "Подход 2 · правая сторона пропущена"},
        {{WorkoutSet({.reps = 8}), sides(6, 6)}, std::nullopt},
    };
    for (const auto& [sets, warning] : cases)
        EXPECT_EQ(missingSideWarning(exercise("Выпады", sets)), warning);
}

class WorkoutSidesCardTest : public WindowFixture {};

TEST_F(WorkoutSidesCardTest, OpensTheDaysNewestFirstWithTheirDifference) {
    // The days are the athlete's own: noon in UTC is the 8th in Moscow.
    const ScopedTimeZone moscow("Europe/Moscow");
    const Instant now = instant("2025-03-10T12:00:00Z");
    // The later day has 24 and 20, a difference of 4, and the earlier one is even. Together they
    // make the 30 and 26 on the card.
    const QList<WorkoutSession> history = {finishedAt(now - 48h, {sides(12, 10), sides(12, 10)}),
                                           finishedAt(now - 96h, {sides(6, 6)})};
    WorkoutSidesCard* card = nullptr;
    openPage([&](QWidget*) {
        return card = new WorkoutSidesCard(exercise("Выпады"), history, now, std::nullopt);
    });
    EXPECT_TRUE(findText(*window, "Левая 30 · Правая 26"));
    click(visible("open-side-history"));
    settle();
    EXPECT_TRUE(findText(*window, "8 мар · подходов 2"));
    EXPECT_TRUE(findText(*window, "Слева на 4 повт больше"));
    EXPECT_TRUE(findText(*window, "Поровну"));

    // The history has no sets of this exercise, so the card stays hidden.
    openPage([&](QWidget*) {
        return new WorkoutSidesCard(exercise("Жим"), history, now, std::nullopt);
    });
    EXPECT_FALSE(visible("workoutSides"));
}

} // namespace
} // namespace veltram::test
