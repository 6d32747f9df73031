#include "body/body_training.h"

#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <chrono>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate first{2024, 5, 8};
const QDate last{2024, 5, 14};
/// The moment of the report, on the clock of the zone in force.
Instant reportTime() {
    return Instant::fromLocal({2024, 5, 14}, {20, 0});
}

WorkoutSet done(double kg, qint64 reps) {
    return WorkoutSet({.kg = kg, .reps = reps, .done = true});
}

WorkoutExercise lift(const QString& name, QList<WorkoutSet> sets,
                     LoadKind kind = LoadKind::external) {
    return WorkoutExercise({.name = name, .kind = kind, .sets = std::move(sets)});
}

WorkoutSession session(const QString& id, QDate day, QList<WorkoutExercise> exercises,
                       QTime start = {18, 0}, std::chrono::seconds length = 1h) {
    const Instant started = Instant::fromLocal(day, start);
    return WorkoutSession({.id = id,
                           .title = "Силовая",
                           .startedAt = started,
                           .finishedAt = started + length,
                           .exercises = std::move(exercises)});
}

TEST(BodyTrainingTest, LoadsOfTheWindowAndOfThePeriodBefore) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const BodyTraining training = BodyTraining::from(
        {
            session("w1", last, {lift("Жим лёжа", {done(100, 1), done(80, 8)})}),
            session("w2", first, {lift(" Присед ", {done(120, 5)})}),
            // The evening before the window, finished inside it: the previous period's.
            session("p1", first.addDays(-1), {lift("Жим лёжа", {done(100, 1)})}, {23, 30}),
            session("p2", first.addDays(-7), {lift("присед", {done(100, 5)})}),
            // Finished after the moment of the report: nowhere.
            session("late", last, {lift("Жим лёжа", {done(200, 1)})}, {19, 30}),
        },
        first, last, reportTime());
    EXPECT_EQ(training.current().sessions, 2);
    EXPECT_EQ(training.current().sets, 3);
    EXPECT_DOUBLE_EQ(training.current().tonnage, 100 + 640 + 600);
    EXPECT_EQ(training.previous().sessions, 2);
    EXPECT_EQ(training.previous().sets, 2);
    ASSERT_TRUE(training.comparable());
    EXPECT_TRUE(training.comparableKg());
    EXPECT_DOUBLE_EQ(*training.volumePercent(), 50);

    // 80 × (1 + 8/30) = 101.33 beats 100 at one repetition; Присед 140 against 116.67.
    ASSERT_EQ(training.matchedExercises(), 2);
    EXPECT_EQ(training.pairs()[0].name, "Жим лёжа");
    EXPECT_NEAR(training.pairs()[0].after, 80 * (1 + 8.0 / 30), 1e-9);
    EXPECT_EQ(training.pairs()[0].before, 100);
    EXPECT_EQ(training.pairs()[1].name, "Присед");
    EXPECT_NEAR(training.pairs()[1].percent, 20, 1e-9);
    EXPECT_NEAR(*training.strengthPercent(), (80 * (1 + 8.0 / 30) - 100 + 20) / 2, 1e-9);

    const QString narrow = QString(QChar(0x202F));
    EXPECT_EQ(training.shareText(), "Тренировки · 8 мая — 14 мая 2024\n"
                                    "Занятий — 2 · рабочих подходов — 3 · тоннаж — 1"
                                        + narrow
                                        + "340 кг\n"
                                          "К периоду 1 мая — 7 мая 2024 · подходы +50%\n"
                                          "Расчётный 1ПМ в среднем +10,7% · общих упражнений — 2");
}

TEST(BodyTrainingTest, WhatCountsNowhere) {
    const WorkoutSession warmups =
        session("x", last,
                {lift("Жим", {WorkoutSet({.kg = 60, .reps = 8, .done = true, .warmup = true}),
                              WorkoutSet({.kg = 80, .reps = 8})})});
    const WorkoutSession sameId = session("x", last.addDays(-1), {lift("Жим", {done(80, 8)})});
    const WorkoutSession repeated = session("x", last.addDays(-2), {lift("Жим", {done(90, 8)})});
    const WorkoutSession open({.id = "o",
                               .startedAt = Instant::fromLocal(last, {9, 0}),
                               .exercises = {lift("Жим", {done(90, 8)})}});
    const WorkoutSession backwards({.id = "b",
                                    .startedAt = Instant::fromLocal(last, {9, 0}),
                                    .finishedAt = Instant::fromLocal(last, {8, 0}),
                                    .exercises = {lift("Жим", {done(90, 8)})}});
    const BodyTraining training =
        BodyTraining::from({warmups, sameId, repeated, open, backwards}, first, last, reportTime());
    // The warm-ups add nothing, so the id is still free for the next; the third is a repeat.
    EXPECT_EQ(training.current().sessions, 1);
    EXPECT_EQ(training.current().sets, 1);
    EXPECT_DOUBLE_EQ(training.current().tonnage, 640);
    EXPECT_FALSE(training.comparable());
    EXPECT_EQ(training.volumePercent(), std::nullopt);
    EXPECT_TRUE(training.pairs().isEmpty());
    EXPECT_EQ(training.strengthPercent(), std::nullopt);
}

TEST(BodyTrainingTest, PairsNeedTheSameExerciseCountedTheSameWay) {
    const MachineStamp smith({.id = "m1", .gym = "Зал", .name = "Смит"});
    const MachineStamp other({.id = "m2", .gym = "Зал", .name = "Рама"});
    WorkoutSession plan = session("sides", last,
                                  {lift("Выпады", {done(20, 8)}),
                                   lift("Подтягивания", {done(10, 5)}, LoadKind::bodyweight),
                                   lift("Тяга", {done(50, 12)})});
    plan = WorkoutSession({.id = "sides",
                           .startedAt = plan.startedAt(),
                           .finishedAt = plan.finishedAt(),
                           .source = WorkoutSource{.text = "День ног\nВыпады\n3×8 на сторону"},
                           .exercises = plan.exercises()});
    const BodyTraining training = BodyTraining::from(
        {
            session("w", last,
                    {lift("Жим", {done(30, 8)}, LoadKind::dumbbellPair),
                     lift("Присед", {done(100, 5)}).copyWith({.machine = smith})}),
            plan,
            session("p", first.addDays(-1),
                    {lift("Жим", {done(60, 8)}),
                     lift("Присед", {done(100, 5)}).copyWith({.machine = other}),
                     lift("Выпады", {done(20, 8)}),
                     lift("Подтягивания", {done(10, 5)}, LoadKind::bodyweight),
                     lift("Тяга", {done(50, 12)})}),
        },
        first, last, reportTime());
    // Sets of an exercise done per side, body-weight sets and sets of 12 count in the sets only.
    EXPECT_EQ(training.current().sets, 5);
    EXPECT_TRUE(training.comparable());
    EXPECT_TRUE(training.pairs().isEmpty());
    EXPECT_EQ(training.strengthPercent(), std::nullopt);
    // Without a body weight only the added 10 kg count, and the tonnage is no longer comparable.
    EXPECT_DOUBLE_EQ(training.current().tonnage, 2 * 30 * 8 + 500 + 160 + 50 + 600);
    EXPECT_TRUE(training.current().missingBodyWeight);
    EXPECT_FALSE(training.comparableKg());
    EXPECT_EQ(training.shareText().split('\n')[2], "Тоннаж неполный — местами не записан вес тела");
}

TEST(BodyTrainingTest, PartialHistoryWithholdsTheComparison) {
    const BodyTraining training =
        BodyTraining::from({session("w", last, {lift("Жим", {done(110, 1)})}),
                            session("p", first.addDays(-1), {lift("Жим", {done(100, 1)})})},
                           first, last, reportTime(), true);
    EXPECT_FALSE(training.comparable());
    EXPECT_TRUE(training.pairs().isEmpty());
    EXPECT_EQ(training.shareText(), "Тренировки · 8 мая — 14 мая 2024\n"
                                    "Занятий — 1 · рабочих подходов — 1 · тоннаж — 110 кг\n"
                                    "Часть записей недоступна, сравнение скрыто");
    const BodyTraining whole =
        BodyTraining::from({session("w", last, {lift("Жим", {done(110, 1)})}),
                            session("p", first.addDays(-1), {lift("Жим", {done(100, 1)})})},
                           first, last, reportTime());
    ASSERT_EQ(whole.pairs().size(), 1);
    EXPECT_DOUBLE_EQ(whole.pairs()[0].percent, 10);
    EXPECT_EQ(BodyTraining::percentLabel(whole.pairs()[0].percent), "+10%");
    EXPECT_EQ(
        failureOf<engine::ArgumentError>([] { BodyTraining::from({}, last, first, reportTime()); }),
        "Начало периода позже окончания");
}

TEST(BodyTrainingTest, ALongerWindowsPreviousPeriodAndOneDay) {
    const BodyTraining day = BodyTraining::from(
        {session("p", last.addDays(-1), {lift("Жим", {done(100, 5)})})}, last, last, reportTime());
    EXPECT_EQ(day.previous().sets, 1);
    EXPECT_EQ(day.period().previous().label(), "13 мая 2024");
}

TEST(BodyTrainingTest, Labels) {
    const QString narrow = QString(QChar(0x202F));
    const struct {
        double value;
        QString estimate;
        QString percent;
    } cases[] = {
        {12.34, "12,3", "+12,3%"},
        {-0.04, "0", "0%"},
        {0.04, "0", "0%"},
        {-7, "-7", "\u22127%"},
        {-3.26, "-3,3", "\u22123,3%"},
        {0, "0", "0%"},
        {1234.56, "1" + narrow + "234,6", "+1" + narrow + "234,6%"},
        {102.5, "102,5", "+102,5%"},
        {6.25, "6,3", "+6,3%"},
        {-6.25, "-6,3", "\u22126,3%"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(BodyTraining::estimateLabel(test.value), test.estimate) << test.value;
        EXPECT_EQ(BodyTraining::percentLabel(test.value), test.percent) << test.value;
    }
    // Pairs of +10 and −4 percent give a mean of 3.
    const BodyTraining training = BodyTraining::from(
        {session("w", last, {lift("Жим", {done(110, 1)}), lift("Тяга", {done(96, 1)})}),
         session("p", first.addDays(-1),
                 {lift("Жим", {done(100, 1)}), lift("Тяга", {done(100, 1)})})},
        first, last, reportTime());
    EXPECT_NEAR(*training.strengthPercent(), 3, 1e-9);
}

} // namespace
} // namespace veltram::test
