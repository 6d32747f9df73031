// The models of the journal over workouts read back from real files.

#include "tests/support/time_zone.h"
#include "tests/workouts/workout_journal_fixture.h"
#include "workouts/workout_format.h"
#include "workouts/workout_next_hint.h"
#include "workouts/workout_review.h"
#include "workouts/workout_share_text.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

class WorkoutStatisticsJournalTest : public WorkoutJournalTest {
protected:
    WorkoutSession putOn(QDate day, QTime time, QList<WorkoutExercise> exercises) {
        const Instant start = Instant::fromLocal(day, time);
        return put(workout(exercises).copyWith({.startedAt = start, .finishedAt = start + 1h}));
    }

    QList<WorkoutSession> stored() {
        const WorkoutHistory history = await(journal->readHistory());
        EXPECT_EQ(history.unreadable, 0);
        return history.sessions;
    }
};

TEST_F(WorkoutStatisticsJournalTest, HistoriesRecordsReviewAndHintInMoscow) {
    const ScopedTimeZone zone("Europe/Moscow");
    const auto bench = [](double kg, qint64 reps) {
        return exercise("Жим лёжа",
                        {warmup(doneSet(40, 10)), doneSet(kg, reps).copyWith({.rir = 2}),
                         doneSet(kg, reps), doneSet(kg, reps - 2)});
    };
    putOn(QDate(2025, 3, 10), QTime(19, 0), {bench(80, 8), exercise("Тяга", {doneSet(100, 5)})});
    putOn(QDate(2025, 3, 12), QTime(7, 30), {bench(80, 8)});
    const WorkoutSession latest = putOn(QDate(2025, 3, 14), QTime(21, 0), {bench(82.5, 8)});
    const QList<WorkoutSession> sessions = stored();
    ASSERT_THAT(sessions, SizeIs(3));

    const QList<ExerciseHistory> histories = exerciseHistories(sessions);
    ASSERT_THAT(histories, SizeIs(2));
    EXPECT_EQ(histories[0].exercise.name(), "Жим лёжа");
    QStringList points;
    for (const WorkoutPoint& point : histories[0].points(WorkoutMetric::weight, 8, false, {}, 0))
        points.append(workoutDate(point.performance.session.startedAt(), false) + ' '
                      + workoutNumber(point.value));
    EXPECT_EQ(points.join(", "), "10 мар 80, 12 мар 80, 14 мар 82,5");

    const QList<ExerciseRecord> records = workoutRecords(latest, sessions);
    ASSERT_THAT(records, SizeIs(1));
    EXPECT_EQ(records[0].metric, WorkoutMetric::weight);
    EXPECT_EQ(records[0].previousBest, 80);
    EXPECT_EQ(records[0].value, 82.5);

    const WorkoutReview review = WorkoutReview::from(sessions, instant("2025-03-15T09:00"));
    const ExerciseReview* pressing = review.review(latest.exercises().first().key());
    ASSERT_NE(pressing, nullptr);
    EXPECT_EQ(pressing->label(), "Прогресс");
    EXPECT_EQ(pressing->result(pressing->last()), "82,5 кг × 8");
    EXPECT_EQ(review.workoutCount(), 3);
    EXPECT_EQ(review.ratedSets(), 3);
    const auto adjustment = pressing->suggest(
        exercise("Жим лёжа", {plannedSet(0, 8), plannedSet(0, 8), plannedSet(0, 6)}), false, false,
        false);
    ASSERT_TRUE(adjustment);
    EXPECT_THAT(adjustment->changedSets, ElementsAre(0, 1, 2));
    EXPECT_EQ(adjustment->exercise.sets()[2].kg(), 82.5);

    const auto hint =
        workoutNextHint(exercise("Жим лёжа"), false, false, sessions.first().exercises().first());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->lastTime, "82,5 кг × 8/8/6");
    EXPECT_EQ(hint->suggestion, "Если был запас и техника стабильна, можно попробовать 9 "
                                "повторов в первом рабочем подходе с тем же весом");

    EXPECT_THAT(workoutHistoryShareRecords(sessions), SizeIs(3));
    EXPECT_TRUE(workoutShareMessages(sessions.first())
                    .front()
                    .startsWith("Тренировка\n14 мар 2025 · 21:00\n"));
}

TEST_F(WorkoutStatisticsJournalTest, DaysOfTheReviewFollowTheLocalCalendarAcrossSummerTime) {
    const ScopedTimeZone zone("Europe/Berlin");
    const auto squat = [] { return exercise("Присед", {doneSet(100, 5).copyWith({.rir = 3})}); };
    // An hour apart on the clock of the world, but on two days of the calendar.
    putOn(QDate(2025, 3, 29), QTime(23, 30), {squat()});
    putOn(QDate(2025, 3, 30), QTime(0, 30), {squat()});
    putOn(QDate(2025, 3, 31), QTime(18, 0), {squat()});
    // Four weeks before the day of the review, at its first minute, and the minute before.
    putOn(QDate(2025, 3, 5), QTime(0, 0), {exercise("Тяга", {doneSet(120, 3)})});
    putOn(QDate(2025, 3, 4), QTime(23, 59), {exercise("Жим", {doneSet(120, 3)})});

    const WorkoutReview review =
        WorkoutReview::from(stored(), Instant::fromLocal(QDate(2025, 4, 1), QTime(8, 0)));
    ASSERT_THAT(review.reviews(), SizeIs(2));
    EXPECT_EQ(review.reviews()[0].history().exercise.name(), "Присед");
    EXPECT_EQ(review.reviews()[0].label(), "Без роста · 3 занятия");
    EXPECT_EQ(review.reviews()[1].history().exercise.name(), "Тяга");
    EXPECT_EQ(review.workoutCount(), 3);
    EXPECT_EQ(review.flatCount(), 1);
}

} // namespace
} // namespace veltram::test
