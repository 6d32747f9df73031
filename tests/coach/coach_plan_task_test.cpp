// The rules of a plan task: the line of a planned set, and the limits a task keeps on both sides.

#include "coach/coach_plan_task.h"
#include "tests/support/coach_service.h"
#include "tests/support/service_call.h"
#include "workouts/workout_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace veltram::test {
namespace {

WorkoutExercise exercise(LoadKind kind, QList<WorkoutSet> sets = {}) {
    return WorkoutExercise({.name = "Присед", .kind = kind, .sets = std::move(sets)});
}

WorkoutSet set(double kg, qint64 reps, bool warmup = false) {
    return WorkoutSet({.kg = kg, .reps = reps, .warmup = warmup});
}

struct LabelCase {
    LoadKind kind;
    WorkoutSet set;
    /// Empty: the set's own label, as a workout shows it.
    QString expected;
};

TEST(PlanSetLabel, NamesTheWeightOrLeavesItToTheAthlete) {
    const std::vector<LabelCase> cases = {
        {LoadKind::external, set(0, 10), "10 повт · вес на выбор"},
        {LoadKind::dumbbellPair, set(0, 12), "12 повт · вес на выбор"},
        {LoadKind::external, set(0, 8, true), "8 повт · вес на выбор · разминка"},
        {LoadKind::external, set(60, 5), {}},
        {LoadKind::dumbbellPair, set(22.5, 8), {}},
        {LoadKind::bodyweight, set(0, 15), {}},
        {LoadKind::bodyweight, set(10, 6), {}},
        {LoadKind::external, set(std::numeric_limits<double>::quiet_NaN(), 5), {}},
    };
    for (const LabelCase& c : cases) {
        const QString expected = c.expected.isEmpty() ? workoutSetLabel(c.set, c.kind) : c.expected;
        EXPECT_EQ(planSetLabel(exercise(c.kind), c.set), expected) << expected.toStdString();
    }
    EXPECT_EQ(planSetLabel(exercise(LoadKind::external), set(40, 5, true)),
              workoutSetLabel(set(40, 5, true), LoadKind::external) + " · разминка");
}

TEST(PlanLimits, SetsStayWithinTwentyAndTheirRanges) {
    EXPECT_TRUE(planSetsAcceptable({}));
    EXPECT_TRUE(planSetsAcceptable(QList<WorkoutSet>(20, set(3000, 1000))));
    EXPECT_TRUE(planSetsAcceptable({set(0, 1)}));
    EXPECT_FALSE(planSetsAcceptable(QList<WorkoutSet>(21, set(10, 10))));
    EXPECT_FALSE(planSetsAcceptable({set(10, 0)}));
    EXPECT_FALSE(planSetsAcceptable({set(10, 1001)}));
    EXPECT_FALSE(planSetsAcceptable({set(3000.5, 5)}));
    EXPECT_FALSE(planSetsAcceptable({set(std::numeric_limits<double>::infinity(), 5)}));
}

TEST(PlanLimits, TheAthleteRefusesATaskBeyondThemBeforeItBecomesAWorkout) {
    CoachTask task{.id = "t1", .title = "Ноги", .date = QDate(2026, 3, 9)};
    EXPECT_FALSE(planTaskWorkoutProblem(task)); // a plain to-do item
    task.exercises = {exercise(LoadKind::external)};
    EXPECT_FALSE(planTaskWorkoutProblem(task)); // sets are added in the workout
    task.exercises = QList<WorkoutExercise>(24, exercise(LoadKind::external, {set(50, 5)}));
    EXPECT_FALSE(planTaskWorkoutProblem(task));

    task.exercises.append(exercise(LoadKind::external, {set(50, 5)}));
    const std::optional<QString> tooMany = planTaskWorkoutProblem(task);
    ASSERT_TRUE(tooMany);
    EXPECT_TRUE(tooMany->startsWith("Задание не подходит для тренировки"));
    task.exercises = {exercise(LoadKind::bodyweight, {set(0, 2000)})};
    EXPECT_TRUE(planTaskWorkoutProblem(task));
    task.exercises = {exercise(LoadKind::external, QList<WorkoutSet>(21, set(5, 5)))};
    EXPECT_TRUE(planTaskWorkoutProblem(task));
}

TEST(PlanLimits, CodePointsCountComposedEmojiByTheirParts) {
    EXPECT_EQ(codePoints("день ног"), 8);
    // A family: three people and two joiners, one character on screen.
    EXPECT_EQ(codePoints(QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80"
                                           "\x8D\xF0\x9F\x91\xA7")),
              5);
}

TEST(PlanLimits, ARepeatedTaskFallsOnTheSameDayAWeekLater) {
    EXPECT_EQ(repeatedPlanDate(QDate(2026, 3, 9)), QDate(2026, 3, 16));
    EXPECT_EQ(repeatedPlanDate(QDate(2026, 1, 28)), QDate(2026, 2, 4));
    EXPECT_EQ(repeatedPlanDate(QDate(2026, 12, 29)), QDate(2027, 1, 5));
}

} // namespace
} // namespace veltram::test
