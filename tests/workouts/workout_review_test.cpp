#include "workouts/workout_review.h"

#include "tests/support/fake_clock.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr auto fillWeights =
    "Подставить прошлые рабочие веса в пустые поля. Проверьте, подходят ли они к сегодняшней цели.";
constexpr auto addOne = "В двух прошлых занятиях был запас не менее двух повторов. Если техника "
                        "стабильна, можно добавить один повтор к первому подходу.";

WorkoutSession at(Instant start, QList<WorkoutExercise> exercises) {
    return workout(exercises).copyWith({.startedAt = start, .finishedAt = start + 1h});
}

/// A workout at 10:00 on the day `daysBack` before 2025-03-20.
WorkoutSession back(int daysBack, QList<WorkoutExercise> exercises) {
    return at(Instant::fromLocal(QDate(2025, 3, 20).addDays(-daysBack), QTime(10, 0)), exercises);
}

const Instant now() {
    return Instant::fromLocal(QDate(2025, 3, 20), QTime(18, 0));
}

WorkoutSet rated(double kg, qint64 reps, int rir) {
    return doneSet(kg, reps).copyWith({.rir = rir});
}

WorkoutSet sided(qint64 left, qint64 right, double kg = 20, bool done = true) {
    return WorkoutSet({.kg = kg, .leftReps = left, .rightReps = right, .done = done});
}

/// The review of one exercise "Жим" whose first sets were these, one workout a day, oldest first.
ExerciseReview reviewOf(QList<QList<WorkoutSet>> performances, LoadKind kind = LoadKind::external,
                        bool sameDay = false) {
    QList<WorkoutSession> history;
    for (qsizetype index = 0; index < performances.size(); ++index) {
        const int daysBack = sameDay ? 1 : int(performances.size() - index);
        const WorkoutExercise bench = exercise("Жим", performances[index]).copyWith({.kind = kind});
        history.append(
            back(daysBack, {bench})
                .copyWith({.startedAt = Instant::fromLocal(QDate(2025, 3, 20).addDays(-daysBack),
                                                           QTime(8 + int(index), 0))}));
    }
    const WorkoutReview review = WorkoutReview::from(history, now());
    EXPECT_THAT(review.reviews(), SizeIs(1));
    return review.reviews().first();
}

QString setsText(const QList<WorkoutSet>& sets) {
    QStringList texts;
    for (const WorkoutSet& set : sets) {
        QString text = QString("%1x%2").arg(set.kg()).arg(set.reps());
        if (set.leftReps())
            text += QString("(%1/%2)").arg(*set.leftReps()).arg(*set.rightReps());
        if (set.warmup())
            text += "w";
        texts.append(text);
    }
    return texts.join(' ');
}

QString adjustmentText(const std::optional<SessionAdjustment>& adjustment) {
    if (!adjustment)
        return "none";
    QStringList changed;
    for (const qsizetype index : adjustment->changedSets)
        changed.append(QString::number(index));
    return setsText(adjustment->exercise.sets()) + " [" + changed.join(',') + "] "
           + adjustment->explanation;
}

class WorkoutReviewTest : public testing::TestWithParam<const char*> {
protected:
    ScopedTimeZone zone{GetParam()};
};

TEST_P(WorkoutReviewTest, TakesTheWorkoutsOf28LocalDays) {
    const WorkoutExercise bench = exercise("Жим", {doneSet()});
    const WorkoutSession taken = at(Instant::fromLocal(QDate(2025, 2, 21), QTime(0, 0)), {bench});
    const WorkoutSession repeated = back(3, {bench});
    const WorkoutSession excluded = back(1, {bench});
    const QList<WorkoutSession> history{
        taken,
        at(Instant::fromLocal(QDate(2025, 2, 20), QTime(23, 59)), {bench}),
        at(now() - 30min, {bench}), // finished after now
        back(2, {bench}).copyWith({.finishedAt = instant("2025-01-01T00:00")}), // before its start
        back(2, {exercise("Жим", {plannedSet()})}),                             // no working set
        repeated,
        repeated.copyWith({.startedAt = repeated.startedAt() + 1h}),
        excluded,
        workout({bench}),
    };
    const WorkoutReview review = WorkoutReview::from(history, now(), excluded.id());
    ASSERT_THAT(review.reviews(), SizeIs(1));
    QStringList starts;
    for (const ExercisePerformance& performance : review.reviews().first().history().performances)
        starts.append(performance.session.startedAt().toLocal().toString("dd.MM hh:mm"));
    EXPECT_EQ(starts.join(", "), "21.02 00:00, 17.03 10:00");
    EXPECT_EQ(review.workoutCount(), 1);
}

TEST_P(WorkoutReviewTest, CountsTheEffortOfTheLastSevenDays) {
    const WorkoutExercise rated =
        exercise("Жим",
                 {doneSet().copyWith({.rir = 1}), doneSet().copyWith({.rir = 3}), doneSet(),
                  warmup(doneSet()), plannedSet()},
                 {doneSet().copyWith({.rir = 0})});
    const WorkoutSession sixDays = at(Instant::fromLocal(QDate(2025, 3, 14), QTime(0, 0)), {rated})
                                       .copyWith({.readiness = WorkoutReadiness::tired});
    const WorkoutSession sevenDays =
        at(Instant::fromLocal(QDate(2025, 3, 13), QTime(23, 59)), {rated})
            .copyWith({.readiness = WorkoutReadiness::tired});
    const WorkoutSession today = back(0, {exercise("Тяга", {doneSet().copyWith({.rir = 0})})})
                                     .copyWith({.readiness = WorkoutReadiness::fresh});
    const WorkoutReview review = WorkoutReview::from({sixDays, sevenDays, today}, now());
    EXPECT_EQ(review.workoutCount(), 2);
    EXPECT_EQ(review.workingSetCount(), 4);
    EXPECT_EQ(review.ratedSets(), 3);
    EXPECT_EQ(review.lowReserveSets(), 2);
    EXPECT_EQ(review.readinessMarks(), 2);
    EXPECT_EQ(review.tiredWorkouts(), 1);
    ASSERT_THAT(review.reviews(), SizeIs(2));
    EXPECT_THAT(review.reviews().first().history().performances, SizeIs(2));
    EXPECT_NE(review.review("external:тяга"), nullptr);
    EXPECT_EQ(review.review("external:присед"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Zones, WorkoutReviewTest,
                         testing::Values("Europe/Moscow", "Europe/Berlin"));

TEST(WorkoutReview, WindowsStartAtLocalMidnightAcrossTheChangeToSummerTime) {
    const ScopedTimeZone zone("Europe/Berlin");
    // Summer time began on 30 March; midnights before it are an hour further from now than a
    // count of 24-hour days gives.
    const Instant saturday = Instant::fromLocal(QDate(2025, 4, 5), QTime(10, 0));
    const auto on = [](QDate day, QTime time) {
        return at(Instant::fromLocal(day, time), {exercise("Жим", {doneSet()})});
    };
    const WorkoutReview review = WorkoutReview::from(
        {on(QDate(2025, 3, 8), QTime(23, 30)), on(QDate(2025, 3, 9), QTime(0, 0)),
         on(QDate(2025, 3, 29), QTime(23, 30)), on(QDate(2025, 3, 30), QTime(0, 0))},
        saturday);
    ASSERT_THAT(review.reviews(), SizeIs(1));
    EXPECT_THAT(review.reviews().first().history().performances, SizeIs(3));
    EXPECT_EQ(review.workoutCount(), 1);
}

TEST(ExerciseReview, DirectionsOfTheFirstSet) {
    const ScopedTimeZone zone("Europe/Moscow");
    const WorkoutSet unweighed = doneSet(0, 10);
    const std::tuple<WorkoutSet, WorkoutSet, LoadKind, ExerciseDirection, QString> cases[] = {
        {doneSet(80, 8), doneSet(80, 9), LoadKind::external, ExerciseDirection::up,
         "Стало больше повторов или выше вес. Можно сохранить объём и закрепить результат."},
        {doneSet(80, 8), doneSet(82.5, 8), LoadKind::external, ExerciseDirection::up, ""},
        {doneSet(80, 8), doneSet(82.5, 7), LoadKind::external, ExerciseDirection::different,
         "Вес и повторы изменились в разные стороны. Сравните результаты на графике."},
        {doneSet(80, 8), doneSet(80.0000005, 8), LoadKind::external, ExerciseDirection::unchanged,
         "Если цель — сохранить результат, оставьте тот же объём."},
        {doneSet(80, 8), doneSet(77.5, 8), LoadKind::external, ExerciseDirection::down,
         "Один результат ниже прошлого. Проверьте, совпадали ли цель и темп выполнения."},
        {unweighed, unweighed, LoadKind::bodyweight, ExerciseDirection::different,
         "Для сравнения нужен вес тела в обоих подходах."},
        {unweighed.copyWith({.bodyWeightKg = 80}), doneSet(2.5, 10).copyWith({.bodyWeightKg = 77}),
         LoadKind::bodyweight, ExerciseDirection::down, ""},
        {sided(8, 8), sided(9, 7), LoadKind::external, ExerciseDirection::different,
         "Сравните повторы с каждой стороны в истории за 30 дней."},
        {sided(8, 8), sided(9, 8), LoadKind::external, ExerciseDirection::up, ""},
        {doneSet(20, 16), sided(8, 8), LoadKind::external, ExerciseDirection::different,
         "Сравните повторы с каждой стороны в истории за 30 дней."},
    };
    for (const auto& [older, newer, kind, direction, advice] : cases) {
        const ExerciseReview review = reviewOf({{older}, {newer}}, kind);
        SCOPED_TRACE(setsText({older, newer}).toStdString());
        EXPECT_EQ(review.direction(), direction);
        EXPECT_EQ(review.label(), label(direction));
        if (!advice.isEmpty()) {
            EXPECT_EQ(review.advice(), advice);
        }
    }
    const ExerciseReview single = reviewOf({{doneSet()}});
    EXPECT_EQ(single.direction(), ExerciseDirection::first);
    EXPECT_EQ(single.label(), "Первая запись");
    EXPECT_EQ(single.advice(), "Для сравнения нужна ещё одна тренировка.");
    EXPECT_EQ(single.prior(), std::nullopt);
}

TEST(ExerciseReview, FlagsNeedWorkoutsOnDistinctDays) {
    const ScopedTimeZone zone("Europe/Moscow");
    const auto flags = [](const ExerciseReview& review) {
        return QString("%1 %2%3%4%5%6")
            .arg(review.label())
            .arg(review.repeatedDecline() ? "D" : "-")
            .arg(review.lowReserve() ? "L" : "-")
            .arg(review.moreReserve() ? "M" : "-")
            .arg(review.flat() ? "F" : "-")
            .arg(review.watchRecovery() ? "W" : "-");
    };
    EXPECT_EQ(flags(reviewOf({{doneSet(80, 10)}, {doneSet(80, 9)}, {doneSet(80, 8)}})),
              "Два снижения D---W");
    EXPECT_EQ(reviewOf({{doneSet(80, 10)}, {doneSet(80, 9)}, {doneSet(80, 8)}}).advice(),
              "Результат снизился дважды подряд. Проверьте, как восстановились. Если устали, можно "
              "сократить число повторов сегодня.");
    EXPECT_EQ(flags(reviewOf({{doneSet(80, 10)}, {doneSet(80, 9)}, {doneSet(80, 8)}},
                             LoadKind::external, true)),
              "Ниже прошлого -----");
    EXPECT_EQ(flags(reviewOf({{doneSet(80, 10)}, {doneSet(80, 11)}, {doneSet(80, 8)}})),
              "Ниже прошлого -----");
    EXPECT_EQ(flags(reviewOf({{rated(80, 8, 1)}, {rated(80, 8, 0)}})), "Мало запаса -L--W");
    EXPECT_EQ(reviewOf({{rated(80, 8, 1)}, {rated(80, 8, 0)}}).advice(),
              "Два занятия подряд в первом подходе оставалось 0–1 повтора. При усталости можно "
              "немного сократить объём.");
    EXPECT_EQ(flags(reviewOf({{doneSet(80, 8)}, {rated(80, 8, 1)}})), "Без изменений -----");
    EXPECT_EQ(flags(reviewOf({{rated(80, 8, 1)}, {rated(80, 8, 0)}}, LoadKind::external, true)),
              "Без изменений -----");
    EXPECT_EQ(flags(reviewOf({{rated(80, 8, 1)}, {rated(80, 8, 2)}})), "Больше запаса --M--");
    EXPECT_EQ(reviewOf({{rated(80, 8, 1)}, {rated(80, 8, 2)}}).advice(),
              "Та же работа далась легче по вашей оценке.");

    EXPECT_EQ(flags(reviewOf({{rated(80, 8, 3)}, {rated(80, 8, 3)}, {rated(80, 8, 3)}})),
              "Без роста · 3 занятия ---F-");
    EXPECT_EQ(reviewOf({{rated(80, 8, 3)}, {rated(80, 8, 3)}, {rated(80, 8, 3)}}).advice(),
              "Три одинаковых первых подхода. Сверьте остальные подходы и технику. При хорошем "
              "запасе можно попробовать один дополнительный повтор.");
    EXPECT_EQ(reviewOf({{rated(80, 8, 3)}, {rated(80, 8, 3)}, {rated(80, 8, 1)}}).advice(),
              "Три одинаковых первых подхода. В последний раз запаса почти не осталось. Сверьте "
              "технику и восстановление перед прибавкой.");
    EXPECT_EQ(
        reviewOf(
            {{sided(8, 8)}, {sided(8, 8).copyWith({.rir = 2})}, {sided(8, 8).copyWith({.rir = 2})}})
            .advice(),
        "Три одинаковых первых подхода. Сверьте по сторонам повторы и запас в остальных "
        "подходах.");
    // Only low reserve: flat gives way to it.
    EXPECT_EQ(flags(reviewOf({{rated(80, 8, 0)}, {rated(80, 8, 0)}, {rated(80, 8, 0)}})),
              "Мало запаса -L--W");
}

TEST(ExerciseReview, ResultsListTheLoadOfEachKind) {
    const ScopedTimeZone zone("Europe/Moscow");
    EXPECT_EQ(reviewOf({{doneSet(80, 10)}}).result(doneSet(80, 10)), "80 кг × 10");
    EXPECT_EQ(reviewOf({{doneSet(20, 10)}}, LoadKind::dumbbellPair).result(sided(8, 8)),
              "по 20 кг × Л 8 · П 8");
    const ExerciseReview dips = reviewOf({{doneSet(0, 10)}}, LoadKind::bodyweight);
    EXPECT_EQ(dips.result(doneSet(12.5, 12).copyWith({.bodyWeightKg = 80})), "92,5 кг всего × 12");
    EXPECT_EQ(dips.result(doneSet(10, 6)), "Свой вес + 10 кг × 6");
    EXPECT_EQ(dips.result(doneSet(0, 6).copyWith({.bodyWeightKg = 0})), "Свой вес × 6");
}

TEST(ExerciseReview, SuggestsLastTimesWeightsAndOneMoreRepetition) {
    const ScopedTimeZone zone("Europe/Moscow");
    const QList<WorkoutSet> lastTime{doneSet(60, 10), doneSet(60, 10), doneSet(60, 8)};
    const ExerciseReview plain = reviewOf({lastTime, lastTime});
    const auto suggest = [](const ExerciseReview& review, QList<WorkoutSet> today,
                            bool fromPlan = false, bool bothSides = false, bool tired = false) {
        return adjustmentText(review.suggest(exercise("Жим", today), fromPlan, bothSides, tired));
    };
    EXPECT_EQ(suggest(plain, {plannedSet(0, 10), plannedSet(0, 10), plannedSet(0, 8)}),
              QString("60x10 60x10 60x8 [0,1,2] ") + fillWeights);
    EXPECT_EQ(suggest(plain, {}), "none");
    EXPECT_EQ(suggest(plain, {}, true), "none");
    EXPECT_EQ(suggest(plain, {warmup(plannedSet(30, 10)), plannedSet(0, 0), plannedSet(60, 10),
                              plannedSet(0, 8)}),
              QString("30x10w 60x0 60x10 60x8 [1,3] ") + fillWeights);
    EXPECT_EQ(suggest(plain, {plannedSet(62.5, 10), plannedSet(0, 10), plannedSet(0, 8)}), "none");
    EXPECT_EQ(suggest(plain, {plannedSet(0, 10), plannedSet(0, 10)}), "none");
    EXPECT_EQ(suggest(plain, {plannedSet(0, 10), plannedSet(0, 12), plannedSet(0, 8)}), "none");
    EXPECT_EQ(suggest(plain, {doneSet(60, 10), plannedSet(0, 10), plannedSet(0, 8)}), "none");

    const QList<WorkoutSet> rested{rated(60, 10, 2), doneSet(60, 10), doneSet(60, 8)};
    const ExerciseReview easy = reviewOf({rested, rested});
    EXPECT_EQ(suggest(easy, {}), QString("60x11 60x10 60x8 [0,1,2] ") + addOne);
    EXPECT_EQ(suggest(easy, {plannedSet(0, 0), plannedSet(0, 10), plannedSet(0, 8)}),
              QString("60x0 60x10 60x8 [0,1,2] ") + fillWeights);
    EXPECT_EQ(suggest(easy, {plannedSet(60, 10), plannedSet(60, 10), plannedSet(60, 8)}),
              QString("60x11 60x10 60x8 [0] ") + addOne);
    // From a plan, the plan stands.
    EXPECT_EQ(suggest(easy, {plannedSet(60, 10), plannedSet(60, 10), plannedSet(60, 8)}, true),
              "none");

    EXPECT_EQ(suggest(reviewOf({lastTime, lastTime}, LoadKind::external, true),
                      {plannedSet(0, 10), plannedSet(0, 10), plannedSet(0, 8)}),
              "none");
    EXPECT_EQ(
        adjustmentText(plain.suggest(exercise("Тяга", {plannedSet(0, 10)}), false, false, false)),
        "none");
    EXPECT_EQ(suggest(reviewOf({{doneSet(60, 8)}, {doneSet(62.5, 7)}}), {plannedSet(0, 7)}),
              "none");
}

TEST(ExerciseReview, TakesRepetitionsAwayWhenStrained) {
    const ScopedTimeZone zone("Europe/Moscow");
    const auto suggest = [](QList<WorkoutSet> lastTime, QList<WorkoutSet> today, bool bothSides,
                            bool tired) {
        return adjustmentText(reviewOf({lastTime, lastTime})
                                  .suggest(exercise("Жим", today), false, bothSides, tired));
    };
    EXPECT_EQ(suggest({sided(4, 4)}, {sided(4, 4, 20, false)}, false, true),
              "20x6(3/3) [0] Если устали, можно убрать по одному повтору с каждой стороны там, где "
              "их не меньше трёх.");
    EXPECT_EQ(suggest({sided(2, 4)}, {sided(2, 4, 20, false)}, false, true), "none");
    EXPECT_EQ(suggest({sided(4, 4)}, {sided(4, 4, 0, false)}, false, false),
              "20x8(4/4) [0] " + QString(fillWeights));
    EXPECT_EQ(suggest({doneSet(60, 10), doneSet(60, 7)}, {plannedSet(60, 10), plannedSet(60, 7)},
                      true, true),
              "60x8 60x7 [0] Если устали, можно убрать по одному повтору на каждую сторону. В "
              "записи учитываются обе стороны вместе.");
    EXPECT_EQ(suggest({doneSet(60, 10), doneSet(60, 2)}, {plannedSet(0, 10), plannedSet(0, 2)},
                      false, true),
              "0x9 0x2 [0] Если устали, можно убрать по одному повтору из подходов с тремя и более "
              "повторами.")
        << "a strained athlete's empty weights stay empty";
    // Two declines strain without a check-in.
    EXPECT_EQ(
        adjustmentText(reviewOf({{doneSet(80, 10)}, {doneSet(80, 9)}, {doneSet(80, 8)}})
                           .suggest(exercise("Жим", {plannedSet(80, 8)}), false, false, false)),
        "80x7 [0] Если устали, можно убрать по одному повтору из подходов с тремя и более "
        "повторами.");
    EXPECT_EQ(adjustmentText(reviewOf({{doneSet(10, 8)}, {doneSet(10, 8)}}, LoadKind::bodyweight)
                                 .suggest(exercise("Жим", {plannedSet(0, 8)})
                                              .copyWith({.kind = LoadKind::bodyweight}),
                                          false, false, false)),
              "none");
}

TEST(ExerciseReview, CountsOfTheReview) {
    const ScopedTimeZone zone("Europe/Berlin");
    const auto day = [](int daysBack, double bench, double row, double squat) {
        return back(daysBack,
                    {exercise("Жим", {rated(bench, 8, 3)}), exercise("Тяга", {rated(row, 8, 0)}),
                     exercise("Присед", {rated(squat, 8, 3)})});
    };
    const WorkoutReview review = WorkoutReview::from(
        {day(5, 80, 60, 100), day(3, 80, 60, 100), day(1, 82.5, 60, 100)}, now());
    EXPECT_EQ(review.growthCount(), 1);
    EXPECT_EQ(review.flatCount(), 1);
    EXPECT_EQ(review.recoveryCount(), 1);
}

} // namespace
} // namespace veltram::test
