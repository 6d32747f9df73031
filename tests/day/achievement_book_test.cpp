#include "day/achievement_book.h"

#include "data/identifiers.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"
#include "workouts/workout_format.h"

namespace veltram::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

using namespace std::chrono_literals;

struct SetSpec {
    double kg;
    qint64 reps;
    std::optional<double> body = {};
    bool perSide = false;
};

WorkoutSet set(const SetSpec& spec) {
    if (spec.perSide)
        return WorkoutSet({.kg = spec.kg,
                           .leftReps = spec.reps / 2,
                           .rightReps = spec.reps - spec.reps / 2,
                           .done = true,
                           .bodyWeightKg = spec.body});
    return WorkoutSet({.kg = spec.kg, .reps = spec.reps, .done = true, .bodyWeightKg = spec.body});
}

WorkoutExercise exercise(const QString& name, LoadKind kind, const QList<SetSpec>& sets,
                         std::optional<MachineStamp> machine = {}) {
    QList<WorkoutSet> built;
    for (const SetSpec& spec : sets)
        built.push_back(set(spec));
    return WorkoutExercise({.name = name, .kind = kind, .sets = built, .machine = machine});
}

Instant at(int day, int hour = 10, int minute = 0) {
    return Instant::fromLocal(QDate(2026, 3, day), QTime(hour, minute));
}

WorkoutSession workout(Instant start, QList<WorkoutExercise> exercises, bool finished = true) {
    return WorkoutSession({.id = newRecordId(),
                           .title = "Тренировка",
                           .startedAt = start,
                           .finishedAt = finished ? std::optional(start + 1h) : std::nullopt,
                           .exercises = std::move(exercises)});
}

WorkoutSession bench(Instant start, const QList<SetSpec>& sets) {
    return workout(start, {exercise("Жим лёжа", LoadKind::external, sets)});
}

/// A change as "weight 80 → 82,5".
QString described(const RecordChange& change) {
    QString text = enumName(change.record.metric) + " " + workoutNumber(change.record.previousBest)
                   + " → " + workoutNumber(change.record.value);
    return text.replace(QChar(0x202F), u' ');
}

QStringList changesOf(const QList<WorkoutSession>& workouts) {
    const AchievementBook book(at(31), {}, false, workouts);
    QStringList lines;
    for (auto it = book.records().rbegin(); it != book.records().rend(); ++it)
        lines.push_back(described(*it));
    return lines;
}

TEST(AchievementBookTest, FindsOneChangePerPerformance) {
    struct Case {
        const char* name;
        QList<WorkoutSession> workouts;
        QStringList changes;
    };
    const Case cases[] = {
        {"the first workout is the starting point", {bench(at(1), {{80, 8}})}, {}},
        {"heavier at the same reps",
         {bench(at(1), {{80, 8}, {60, 10}}), bench(at(3), {{82.5, 8}, {60, 12}})},
         {"weight 80 → 82,5"}},
        {"more reps at the same weight",
         {bench(at(1), {{80, 8}}), bench(at(3), {{80, 9}})},
         {"reps 8 → 9"}},
        {"a new rep count is no record", {bench(at(1), {{80, 8}}), bench(at(3), {{100, 3}})}, {}},
        {"tonnage when nothing else improved",
         {bench(at(1), {{80, 8}}), bench(at(3), {{80, 8}, {80, 8}})},
         {"volume 640 → 1 280"}},
        {"grams compared exactly",
         {bench(at(1), {{82.5, 5}}), bench(at(3), {{82.505, 5}}), bench(at(5), {{82.505, 5}})},
         {"weight 82,5 → 82,505"}},
        {"the heaviest candidate wins, the earlier on a tie",
         {bench(at(1), {{80, 8}, {70, 10}}), bench(at(3), {{85, 10}, {82.5, 8}, {85, 10}})},
         {"weight 70 → 85"}},
        {"per-side sets are their own records",
         {bench(at(1), {{80, 8}}), bench(at(3), {{90, 8, {}, true}})},
         {"volume 640 → 720"}},
        {"an open workout does not count",
         {bench(at(1), {{80, 8}}),
          workout(at(2), {exercise("Жим лёжа", LoadKind::external, {{90, 8}})}, false),
          bench(at(3), {{85, 8}})},
         {"weight 80 → 85"}},
        {"the same start compares both with earlier workouts",
         {bench(at(1), {{80, 8}}), bench(at(3), {{85, 8}}), bench(at(3), {{82.5, 8}})},
         {"weight 80 → 85", "weight 80 → 82,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = changesOf(c.workouts);
        QStringList expected = c.changes;
        if (QString(c.name).startsWith("the same start")) {
            lines.sort();
            expected.sort();
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST(AchievementBookTest, NoTonnageRecordAfterABodyWeightSetWithoutBodyMass) {
    const auto pullUps = [](Instant start, const QList<SetSpec>& sets) {
        return workout(start, {exercise("Подтягивания", LoadKind::bodyweight, sets)});
    };
    EXPECT_EQ(changesOf({pullUps(at(1), {{0, 8, 80}, {0, 8}}),
                         pullUps(at(3), {{0, 8, 80}, {0, 8, 80}, {0, 8, 80}}),
                         pullUps(at(5), {{5, 8, 80}})}),
              QStringList({"weight 0 → 5"}));
}

TEST(AchievementBookTest, DescribesRecords) {
    const AchievementBook book(
        at(31), {}, false,
        {workout(at(1), {exercise("Отжимания", LoadKind::bodyweight, {{0, 20, 80}}),
                         exercise("Разводка", LoadKind::dumbbellPair, {{12, 10}})}),
         workout(at(3), {exercise("Отжимания", LoadKind::bodyweight, {{0, 25, 80}}),
                         exercise("Разводка", LoadKind::dumbbellPair, {{14, 10}})})});
    QStringList descriptions;
    for (const RecordChange& change : book.records())
        descriptions.push_back(change.description());
    descriptions.sort();
    EXPECT_EQ(descriptions, QStringList({"На одну гантель на 10 повт", "Повторы со своим весом"}));
    EXPECT_EQ(book.recordsOn(at(3, 23, 59)), 2);
    EXPECT_EQ(book.recordsOn(at(1)), 0);
}

TEST(AchievementBookTest, CountsTheBookDayToItsLastMinuteOnly) {
    const ScopedTimeZone zone("Europe/Berlin");
    // The clocks go forward on 29 March.
    const AchievementBook book(at(29, 0, 5), {}, false,
                               {bench(at(29, 23, 59), {{80, 8}}), bench(at(30, 0, 0), {{80, 8}})});
    EXPECT_THAT(book.sessions(), SizeIs(1));
    EXPECT_EQ(book.day(), Instant::fromLocal(QDate(2026, 3, 29), QTime(0, 0)));
}

TEST(AchievementBookTest, PartialHistoryHidesRecordsButMeasuresGoals) {
    const SportGoal goal({.id = QString(32, u'a'),
                          .metric = SportMetric::attendance,
                          .target = 2,
                          .start = QDate(2026, 3, 1),
                          .due = QDate(2026, 3, 28)});
    const AchievementBook book(at(31), {goal}, true,
                               {bench(at(1), {{80, 8}}), bench(at(3), {{90, 8}})});
    EXPECT_THAT(book.records(), IsEmpty());
    EXPECT_EQ(book.recordsOn(at(3)), 0);
    ASSERT_THAT(book.progress(), SizeIs(1));
    EXPECT_EQ(book.progress()[0].reachedOn, at(3));
    EXPECT_FALSE(book.milestones()[1].earned);
}

TEST(AchievementBookTest, MeasuresGoals) {
    const auto goal = [](SportMetric metric, double target, double minimum,
                         std::optional<WorkoutExercise> e = {}) {
        return SportGoal({.id = QString(32, u'b'),
                          .metric = metric,
                          .target = target,
                          .minimum = minimum,
                          .start = QDate(2026, 3, 2),
                          .due = QDate(2026, 3, 20),
                          .exercise = e});
    };
    const MachineStamp hammer({.id = "h", .gym = "Атлант", .name = "Хаммер"});
    const QList<WorkoutSession> workouts = {
        bench(at(1), {{200, 8}}),
        workout(at(3), {exercise("Жим лёжа", LoadKind::external, {{100, 4}, {90, 5}}),
                        exercise("Отжимания", LoadKind::bodyweight, {{0, 30}, {10, 12, 80}})}),
        workout(at(5), {exercise("Жим лёжа", LoadKind::external, {{95, 5}}, hammer)}),
        workout(at(7), {exercise("Гантели", LoadKind::dumbbellPair, {{0.1, 1}, {0.2, 1}})}),
        bench(at(21), {{300, 8}}),
    };
    struct Case {
        const char* name;
        SportGoal goal;
        QString label;
        std::optional<Instant> reached;
        bool skipped = false;
    };
    const Case cases[] = {
        {"attendance", goal(SportMetric::attendance, 3, 0), "3 из 3 трен.", at(7)},
        {"weight ignores a heavier set below the minimum",
         goal(SportMetric::weight, 100, 5, WorkoutExercise({.name = "жим  лёжа"})),
         "95 из 100 кг",
         {}},
        {"weight on one machine",
         goal(SportMetric::weight, 90, 5, WorkoutExercise({.name = "Жим лёжа", .machine = hammer})),
         "95 из 90 кг", at(5)},
        {"reps with 0 kg count every set",
         goal(SportMetric::reps, 25, 0,
              WorkoutExercise({.name = "Отжимания", .kind = LoadKind::bodyweight})),
         "30 из 25 повт", at(3)},
        {"volume snaps to its target", goal(SportMetric::volume, 2405.6, 0),
         "2 405,6 из 2 405,6 кг", at(7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GoalProgress progress =
            measureGoal(c.goal, AchievementBook(at(31), {}, false, workouts).sessions());
        QString label = progress.label();
        EXPECT_EQ(label.replace(QChar(0x202F), u' '), c.label);
        if (c.goal.metric() == SportMetric::volume) {
            EXPECT_EQ(progress.value, c.goal.target());
        }
        EXPECT_EQ(progress.reachedOn, c.reached);
        EXPECT_EQ(progress.skippedSets, c.skipped);
    }
}

TEST(AchievementBookTest, ListsGoalsAndMilestonesByTheDay) {
    const auto goal = [](char id, QDate start, QDate due, double target) {
        return SportGoal({.id = QString(32, QChar(id)),
                          .metric = SportMetric::attendance,
                          .target = target,
                          .start = start,
                          .due = due});
    };
    QList<WorkoutSession> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back(bench(at(1) + std::chrono::hours(i), {{80, 8}}));
    const AchievementBook book(at(10),
                               {goal('c', QDate(2026, 3, 11), QDate(2026, 3, 20), 1),
                                goal('d', QDate(2026, 3, 1), QDate(2026, 3, 9), 100),
                                goal('e', QDate(2026, 3, 1), QDate(2026, 3, 10), 100)},
                               false, thirty);
    ASSERT_THAT(book.progress(), SizeIs(2));
    ASSERT_THAT(book.upcoming(), SizeIs(1));
    EXPECT_EQ(book.upcoming()[0].goal.id(), QString(32, u'e'));
    const QList<Milestone> milestones = book.milestones();
    ASSERT_THAT(milestones, SizeIs(6));
    EXPECT_EQ(milestones[4].earned, at(1) + 24h);
    EXPECT_EQ(milestones[5].name, "50 тренировок");
    EXPECT_EQ(milestones[5].detail, "Завершено 30 из 50");
    EXPECT_FALSE(milestones[5].earned);

    const AchievementBook empty(at(10), {}, false, {});
    ASSERT_THAT(empty.milestones(), SizeIs(4));
    EXPECT_EQ(empty.milestones()[3].detail, "Завершено 0 из 10");
}

TEST(AchievementBookTest, PicksTheTopWorkingSet) {
    const AchievementBook book(
        at(31), {}, false,
        {bench(at(1), {{80, 8}, {82.5, 3}}), bench(at(3), {{82.5, 5}, {82.5, 5}})});
    const TopSet top = AchievementBook::topWorkingSet(book.histories().at(0));
    EXPECT_EQ(top.date, at(3));
    EXPECT_EQ(workoutNumber(top.set.kg()), "82,5");
    EXPECT_EQ(top.set.reps(), 5);
}

} // namespace
} // namespace veltram::test
