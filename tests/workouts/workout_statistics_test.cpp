#include "workouts/workout_statistics.h"

#include "tests/support/fake_clock.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

#include <cmath>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

WorkoutSession on(const QString& start, QList<WorkoutExercise> exercises) {
    return workout(exercises).copyWith(
        {.startedAt = instant(start), .finishedAt = instant(start) + 1h});
}

WorkoutSet sided(qint64 left, qint64 right, double kg = 20) {
    return WorkoutSet({.kg = kg, .leftReps = left, .rightReps = right, .done = true});
}

/// Each history as its name, then the start day and the sets of each performance.
QString historiesText(const QList<ExerciseHistory>& histories) {
    QStringList lines;
    for (const ExerciseHistory& history : histories) {
        QStringList performances;
        for (const ExercisePerformance& performance : history.performances) {
            QStringList sets;
            for (const WorkoutSet& set : performance.sets)
                sets.append(QString("%1x%2").arg(set.kg()).arg(set.reps()));
            performances.append(performance.session.startedAt().localDate().toString("dd")
                                + (performance.usesBothSides ? " sides " : " ") + sets.join(','));
        }
        lines.append(history.exercise.displayName() + ": " + performances.join(" | "));
    }
    return lines.join('\n');
}

TEST(ExerciseHistories, GatherWorkingSetsByKeyOldestFirst) {
    const ScopedTimeZone zone("Europe/Moscow");
    const WorkoutExercise onMachine =
        exercise("Жим", {doneSet(50, 10)}).copyWith({.machine = machine()});
    const QList<WorkoutSession> sessions{
        on("2025-03-03T10:00",
           {exercise("жим", {doneSet(60, 8)}), exercise("Тяга", {doneSet(70, 5)}),
            exercise("ЖИМ ", {doneSet(62.5, 6), warmup(doneSet(20, 10))})}),
        on("2025-03-01T10:00",
           {exercise("Жим", {warmup(doneSet(20, 10)), doneSet(55, 8)}),
            exercise("Тяга", {warmup(doneSet(40, 5)), plannedSet(70, 5)}), onMachine}),
        workout({exercise("Жим", {doneSet(100, 1)})}),
        on("2025-03-02T10:00",
           {exercise("Жим", {plannedSet(), doneSet(0, 8)}), exercise("Ёлочка", {doneSet(10, 10)})}),
    };
    EXPECT_EQ(historiesText(exerciseHistories(sessions)),
              // By character codes, in which "ё" comes after "я".
              "Жим: 01 55x8 | 03 60x8,62.5x6\n"
              "Жим · Зал · Смит: 01 50x10\n"
              "Тяга: 03 70x5\n"
              "Ёлочка: 02 10x10");
    EXPECT_THAT(exerciseHistories({}), IsEmpty());
}

QString setsText(const WorkingSets& sets) {
    QStringList texts;
    for (const WorkoutSet& set : sets)
        texts.append(QString("%1x%2").arg(set.kg()).arg(set.reps()));
    return texts.join(',');
}

TEST(WorkingSets, CountTheWorkingSetsOfEachExerciseInOrder) {
    const WorkoutSet incomplete = WorkoutSet({.kg = 50, .reps = 0, .done = true});
    const struct {
        QList<QList<WorkoutSet>> exercises;
        QString text;
    } cases[] = {
        {{{doneSet(60, 8), doneSet(65, 6)}}, "60x8,65x6"},
        {{{warmup(doneSet(20, 10)), doneSet(60, 8), plannedSet(70, 5), doneSet(65, 6)}},
         "60x8,65x6"},
        {{{plannedSet(70, 5), warmup(doneSet(20, 10)), incomplete}}, ""},
        {{{doneSet(60, 8)}, {warmup(doneSet(20, 10))}, {plannedSet(), doneSet(62.5, 5)}},
         "60x8,62.5x5"},
        {{{warmup(doneSet(20, 10))}, {doneSet(70, 3), incomplete}, {doneSet(72.5, 2)}},
         "70x3,72.5x2"},
        {{}, ""},
    };
    for (const auto& [exercises, text] : cases) {
        WorkingSets sets;
        QList<WorkoutSet> expected;
        for (const QList<WorkoutSet>& each : exercises) {
            const WorkoutExercise done = exercise("Жим", each);
            sets.append(WorkingSets::of(done));
            expected.append(done.workingSets());
        }
        EXPECT_EQ(setsText(sets), text);
        EXPECT_EQ(setsText(sets), setsText(expected));
        EXPECT_EQ(sets.size(), expected.size()) << text;
        EXPECT_EQ(sets.isEmpty(), expected.isEmpty()) << text;
        EXPECT_EQ(setsText(sets.toList()), text);
        const auto heavy = [](const WorkoutSet& set) { return set.kg() > 61; };
        EXPECT_EQ(std::ranges::count_if(sets, heavy), std::ranges::count_if(expected, heavy))
            << text;
        if (!expected.isEmpty()) {
            EXPECT_EQ(setsText({sets.first()}), setsText({expected.first()}));
            EXPECT_EQ(setsText({sets.last()}), setsText({expected.last()}));
        }
    }

    // A list given as it is counts every set, also those that do not work.
    WorkingSets given = {plannedSet(70, 5), doneSet(60, 8)};
    given.append(WorkingSets::of(exercise("Жим", {warmup(doneSet(20, 10)), doneSet(65, 6)})));
    EXPECT_EQ(setsText(given), "70x5,60x8,65x6");
    EXPECT_EQ(given.size(), 3);
}

TEST(WorkingSets, AHistorySharesTheSetsOfTheWorkouts) {
    // Years of workouts hold a hundred thousand working sets: a history refers to them.
    const QList<WorkoutSession> sessions{
        on("2025-03-01T10:00", {exercise("Жим", {doneSet(60, 8), doneSet(65, 6)})}),
        on("2025-03-03T10:00",
           {exercise("Жим", {warmup(doneSet(20, 10)), doneSet(70, 5)}),
            exercise("Тяга", {doneSet(80, 5)}), exercise("жим", {doneSet(72.5, 3)})}),
    };
    const QList<ExerciseHistory> histories = exerciseHistories(sessions);
    ASSERT_THAT(histories, SizeIs(2));
    const QList<ExercisePerformance>& performances = histories[0].performances;
    ASSERT_THAT(performances, SizeIs(2));
    const QList<WorkoutSet>& first = sessions[0].exercises()[0].sets();
    EXPECT_EQ(&performances[0].sets.first(), &first[0]);
    EXPECT_TRUE(performances[0].sets.toList().isSharedWith(first));
    const QList<WorkoutExercise>& second = sessions[1].exercises();
    EXPECT_EQ(&performances[1].sets.first(), &second[0].sets()[1]);
    EXPECT_EQ(&performances[1].sets.last(), &second[2].sets()[0]);
    EXPECT_EQ(setsText(performances[1].sets), "70x5,72.5x3");
}

TEST(ExerciseHistories, ProgramDaysMarkExercisesPerSide) {
    const auto marks = [](QString text, QString name) {
        return workoutUsesBothSides(WorkoutSource{.text = text}, exercise(name));
    };
    EXPECT_TRUE(marks("Разминка\n  Выпады   С Гантелями\n3 × 10 на сторону", "выпады с гантелями"));
    EXPECT_TRUE(marks("Выпады\nна сторону", "Выпады"));
    EXPECT_FALSE(marks("3 × 10 на сторону\nВыпады", "Выпады"));
    EXPECT_FALSE(marks("Выпады\n3 × 10\nна сторону", "Выпады"));
    EXPECT_FALSE(marks("Выпады\n3 × 10 На сторону", "Выпады"));
    EXPECT_FALSE(marks("Выпады\n3 × 10", "Выпады"));
    EXPECT_FALSE(workoutUsesBothSides(std::nullopt, exercise("Выпады")));
}

TEST(ExerciseHistories, EstimatesTheMaximumAndTheWorkingWeight) {
    const std::tuple<WorkoutSet, LoadKind, std::optional<double>> maxima[] = {
        {doneSet(100, 1), LoadKind::external, 100},
        {doneSet(100, 10), LoadKind::external, 100 * (1 + 10.0 / 30)},
        {doneSet(100, 5), LoadKind::dumbbellPair, 100 * (1 + 5.0 / 30)},
        {doneSet(100, 11), LoadKind::external, std::nullopt},
        {sided(5, 5, 100), LoadKind::external, std::nullopt},
        {warmup(doneSet(100, 5)), LoadKind::external, std::nullopt},
        {plannedSet(100, 5), LoadKind::external, std::nullopt},
        {doneSet(0, 5), LoadKind::external, std::nullopt},
        {doneSet(20, 5), LoadKind::bodyweight, std::nullopt},
    };
    for (const auto& [set, kind, estimate] : maxima)
        EXPECT_EQ(estimateOneRepMax(set, kind), estimate) << set.kg() << " × " << set.reps();
    EXPECT_DOUBLE_EQ(*estimateOneRepMax(doneSet(100, 10), LoadKind::external), 133.33333333333334);

    EXPECT_DOUBLE_EQ(estimateWorkingWeight(8, 120).value(), 90);
    EXPECT_DOUBLE_EQ(estimateWorkingWeight(2, 100).value(), 100 / (1 + 4.0 / 30));
    for (const auto& [reps, maximum] :
         {std::pair<qint64, double>{1, 100}, {9, 100}, {5, 0}, {5, -10}, {5, INFINITY}, {5, NAN}})
        EXPECT_EQ(estimateWorkingWeight(reps, maximum), std::nullopt) << reps << ' ' << maximum;
}

TEST(ExerciseHistories, ChartPointsAndOptions) {
    const ScopedTimeZone zone("Europe/Moscow");
    const QList<ExerciseHistory> histories = exerciseHistories({
        on("2025-03-01T10:00",
           {exercise("Жим", {doneSet(60, 10), doneSet(70, 8), sided(5, 5, 60)})}),
        on("2025-03-03T10:00", {exercise("Жим", {doneSet(65, 10), doneSet(60, 12)})}),
        on("2025-03-05T10:00",
           {exercise("Жим", {doneSet(80, 3), doneSet(72.5, 8), doneSet(75, 8)})}),
    });
    ASSERT_THAT(histories, SizeIs(1));
    const ExerciseHistory& history = histories.first();
    EXPECT_THAT(history.sets(), SizeIs(8));

    QStringList weights;
    for (const WorkoutLoadKey& key : history.weightOptions())
        weights.append(QString("%1%2").arg(key.kg).arg(key.perSide ? "s" : ""));
    EXPECT_EQ(weights.join(' '), "60 60s 65 70 72.5 75 80");
    QStringList reps;
    for (const WorkoutRepKey& key : history.repOptions())
        reps.append(QString("%1%2").arg(key.reps).arg(key.perSide ? "s" : ""));
    EXPECT_EQ(reps.join(' '), "3 8 10 10s 12");

    const auto chart = [&](WorkoutMetric metric, qint64 reps, bool perSide, double kg,
                           std::optional<Instant> since = {}) {
        QStringList values;
        for (const WorkoutPoint& point : history.points(metric, reps, perSide, since, kg))
            values.append(point.performance.session.startedAt().localDate().toString("dd") + '='
                          + QString::number(point.value));
        return values.join(' ');
    };
    EXPECT_EQ(chart(WorkoutMetric::weight, 8, false, 0), "01=70 05=75");
    EXPECT_EQ(chart(WorkoutMetric::weight, 10, true, 0), "01=60");
    EXPECT_EQ(chart(WorkoutMetric::reps, 0, false, 60), "01=10 03=12");
    EXPECT_EQ(chart(WorkoutMetric::volume, 0, false, 0), "01=1760 03=1370 05=1420");
    EXPECT_EQ(chart(WorkoutMetric::volume, 0, false, 0, instant("2025-03-03T10:00")),
              "03=1370 05=1420");
    EXPECT_EQ(chart(WorkoutMetric::oneRepMax, 0, false, 0), "01=88.6667 03=86.6667 05=95");

    // The first of equal estimates is the strongest.
    const ExercisePerformance equal{
        workout(), false, {doneSet(90, 1), doneSet(87, 1), doneSet(90, 1)}};
    EXPECT_EQ(equal.strongestSet(LoadKind::external)->set.kg(), 90);
    const ExercisePerformance tie{workout(), false, {doneSet(60, 10), doneSet(80, 1)}};
    EXPECT_EQ(tie.strongestSet(LoadKind::external)->estimate, 80);
    EXPECT_EQ(tie.strongestSet(LoadKind::external)->set.reps(), 10);
    const ExercisePerformance perSideDay{workout(), true, {doneSet(60, 10)}};
    EXPECT_EQ(perSideDay.strongestSet(LoadKind::external), std::nullopt);
    EXPECT_EQ(perSideDay.value(WorkoutMetric::oneRepMax, 0, LoadKind::external, false, 0),
              std::nullopt);
}

/// Each comparison and record, one line each.
QString highlightsText(const WorkoutHighlights& highlights) {
    QStringList lines;
    for (const ExerciseComparison& comparison : highlights.comparisons) {
        lines.append(QString("%1: %2 sets %3 reps %4 kg against %5 sets %6 reps %7 kg of %8%9")
                         .arg(comparison.exercise.name())
                         .arg(comparison.after.sets)
                         .arg(comparison.after.reps)
                         .arg(comparison.after.tonnage)
                         .arg(comparison.before.sets)
                         .arg(comparison.before.reps)
                         .arg(comparison.before.tonnage)
                         .arg(comparison.previousDate.toIso8601())
                         .arg(comparison.comparableVolume ? "" : ", not comparable"));
    }
    for (const ExerciseRecord& record : highlights.records) {
        lines.append(
            QString("%1 record %2: %3 after %4%5")
                .arg(record.exercise.name(), enumName(record.metric))
                .arg(record.value)
                .arg(record.previousBest)
                .arg(record.set ? QString(" by %1x%2").arg(record.set->kg()).arg(record.set->reps())
                                : QString()));
    }
    return lines.join('\n');
}

TEST(WorkoutHighlights, WeightWinsOverRepetitionsAndTonnage) {
    const WorkoutSession earlier =
        on("2025-03-01T10:00Z", {exercise("Жим", {doneSet(80, 8), doneSet(90, 5)})});
    const WorkoutSession today =
        on("2025-03-03T10:00Z", {exercise("Жим", {doneSet(85, 8), doneSet(90, 6)})});
    EXPECT_EQ(
        highlightsText(workoutHighlights(today, {today, earlier}, false)),
        "Жим: 2 sets 14 reps 1220 kg against 2 sets 13 reps 1090 kg of 2025-03-01T10:00:00.000Z\n"
        "Жим record weight: 85 after 80 by 85x8");
}

TEST(WorkoutHighlights, RecordsCompareWithTheBestOfAllEarlierWorkouts) {
    const WorkoutSession first =
        on("2025-03-01T10:00Z", {exercise("Жим", {doneSet(80, 10), doneSet(80, 10)}),
                                 exercise("Тяга", {doneSet(100, 5)})});
    const WorkoutSession second = on("2025-03-02T10:00Z", {exercise("Жим", {doneSet(80, 6)}),
                                                           exercise("Тяга", {doneSet(100, 3)})});
    const WorkoutSession reps = on(
        "2025-03-03T10:00Z", {exercise("Жим", {doneSet(80, 9), doneSet(80, 11), doneSet(80, 11)}),
                              exercise("Тяга", {doneSet(50, 5), doneSet(50, 4)})});
    EXPECT_EQ(
        highlightsText(workoutHighlights(reps, {first, second, reps}, false)),
        "Жим: 3 sets 31 reps 2480 kg against 1 sets 6 reps 480 kg of 2025-03-02T10:00:00.000Z\n"
        "Тяга: 2 sets 9 reps 450 kg against 1 sets 3 reps 300 kg of 2025-03-02T10:00:00.000Z\n"
        "Жим record reps: 11 after 10 by 80x11");
    const WorkoutSession volume =
        on("2025-03-04T10:00Z", {exercise("Тяга", {doneSet(100, 4), doneSet(100, 2)})});
    EXPECT_EQ(
        highlightsText(workoutHighlights(volume, {first, second, volume}, false)),
        "Тяга: 2 sets 6 reps 600 kg against 1 sets 3 reps 300 kg of 2025-03-02T10:00:00.000Z\n"
        "Тяга record volume: 600 after 500");
    EXPECT_THAT(workoutRecords(volume, {first, second}), SizeIs(1));
}

TEST(WorkoutHighlights, NothingWithoutAnEarlierWorkout) {
    const WorkoutSession today = on("2025-03-03T10:00Z", {exercise("Жим", {doneSet(85, 8)})});
    const WorkoutSession sameStart = on("2025-03-03T10:00Z", {exercise("Жим", {doneSet(80, 8)})});
    const WorkoutSession later = on("2025-03-04T10:00Z", {exercise("Жим", {doneSet(80, 8)})});
    const WorkoutSession earlier = on("2025-03-01T10:00Z", {exercise("Жим", {doneSet(80, 8)})});
    EXPECT_EQ(highlightsText(workoutHighlights(today, {sameStart, later, today}, false)), "");
    EXPECT_EQ(highlightsText(workoutHighlights(today, {}, false)), "");
    EXPECT_EQ(highlightsText(workoutHighlights(today, {earlier}, true)), "");
    const WorkoutSession open = workout({exercise("Жим", {doneSet(85, 8)})});
    EXPECT_EQ(highlightsText(workoutHighlights(open, {earlier}, false)), "");
    EXPECT_NE(highlightsText(workoutHighlights(today, {earlier}, false)), "");
    // A repeat of the workout itself under its id is no earlier workout.
    EXPECT_EQ(highlightsText(workoutHighlights(
                  today, {today.copyWith({.startedAt = instant("2025-03-01T10:00Z")})}, false)),
              "");
}

TEST(WorkoutHighlights, BodyWeightTonnageNeedsTheBodyWeightOfEverySet) {
    const auto dips = [](QList<WorkoutSet> sets) {
        return exercise("Отжимания", sets).copyWith({.kind = LoadKind::bodyweight});
    };
    const WorkoutSession earlier =
        on("2025-03-01T10:00Z",
           {dips({doneSet(0, 10), doneSet(0, 10).copyWith({.bodyWeightKg = 80})})});
    const WorkoutSession today =
        on("2025-03-03T10:00Z", {dips({doneSet(0, 10).copyWith({.bodyWeightKg = 80}),
                                       doneSet(0, 10).copyWith({.bodyWeightKg = 80})})});
    EXPECT_EQ(highlightsText(workoutHighlights(today, {earlier}, false)),
              "Отжимания: 2 sets 20 reps 1600 kg against 2 sets 20 reps 800 kg of "
              "2025-03-01T10:00:00.000Z, not comparable");
    const WorkoutSession weighed =
        on("2025-03-01T10:00Z", {dips({doneSet(0, 10).copyWith({.bodyWeightKg = 80})})});
    EXPECT_EQ(highlightsText(workoutHighlights(today, {weighed}, false)),
              "Отжимания: 2 sets 20 reps 1600 kg against 1 sets 10 reps 800 kg of "
              "2025-03-01T10:00:00.000Z\n"
              "Отжимания record volume: 1600 after 800");
}

// Each workout of a history against all of it: spellings of one exercise (the earliest one
// names it), one exercise twice in a workout, warm-ups, planned sets, a machine's own exercise,
// body weight, an open workout, a copy of a workout under its id, one start twice, and exercises
// that the workout compared did not do. The text is what the comparison of every exercise's
// history over the whole of it gave.
TEST(WorkoutHighlights, OfEachWorkoutOfAHistoryAsEveryExercisesHistoryGivesThem) {
    const auto dips = [](QList<WorkoutSet> sets) {
        return exercise("Отжимания", sets).copyWith({.kind = LoadKind::bodyweight});
    };
    const auto weighed = [](qint64 reps) {
        return doneSet(0, reps).copyWith({.bodyWeightKg = 80});
    };
    const WorkoutSession copied = on("2025-03-05T10:00Z", {exercise("Жим", {doneSet(75, 5)}),
                                                           exercise("Тяга", {doneSet(120, 3)})});
    const QList<WorkoutSession> history{
        on("2025-03-01T10:00Z",
           {exercise("жим", {doneSet(60, 8), doneSet(60, 8)}), exercise("Тяга", {doneSet(100, 5)}),
            exercise("Присед", {doneSet(80, 5)})}),
        on("2025-03-02T10:00Z",
           {exercise("Жим", {doneSet(62.5, 8)}), dips({weighed(15)}),
            exercise("Тяга", {doneSet(50, 10)}).copyWith({.machine = machine()})}),
        workout({exercise("Жим", {doneSet(200, 1)})}),
        on("2025-03-04T10:00Z",
           {exercise("ЖИМ ", {warmup(doneSet(20, 10)), doneSet(65, 6)}),
            exercise("Тяга", {doneSet(105, 5)}), exercise("Присед", {plannedSet(90, 5)})}),
        copied,
        on("2025-03-06T10:00Z",
           {exercise("Жим", {doneSet(62.5, 9)}), exercise("Тяга", {doneSet(100, 6)}),
            exercise("Тяга", {doneSet(90, 8)}), dips({weighed(16), weighed(10)})}),
        on("2025-03-07T10:00Z",
           {exercise("Присед", {doneSet(85, 5)}), exercise("Жим", {doneSet(60, 12)})}),
        on("2025-03-07T10:00Z",
           {exercise("Жим", {doneSet(80, 3)}), exercise("Ёлочка", {doneSet(10, 10)})}),
        copied.copyWith({.startedAt = instant("2025-03-08T10:00Z"),
                         .finishedAt = instant("2025-03-08T11:00Z")}),
        on("2025-03-09T10:00Z",
           {exercise("жим", {warmup(doneSet(40, 5))}), exercise("Тяга", {plannedSet(130, 1)}),
            exercise("Тяга", {doneSet(50, 12)}).copyWith({.machine = machine()}),
            dips({doneSet(0, 20)})}),
        on("2025-03-10T10:00Z",
           {exercise("Ёлочка", {doneSet(12, 10)}), exercise("Присед", {doneSet(85, 6)}),
            exercise("Жим", {doneSet(60, 12), doneSet(60, 12)})}),
    };
    QStringList all;
    for (qsizetype at = 0; at < history.size(); ++at)
        all.append(QString("%1:\n%2").arg(at).arg(
            highlightsText(workoutHighlights(history[at], history, false))));
    EXPECT_EQ(
        all.join('\n'),
        "0:\n"
        "\n"
        "1:\n"
        "жим: 1 sets 8 reps 500 kg against 2 sets 16 reps 960 kg of 2025-03-01T10:00:00.000Z\n"
        "жим record weight: 62.5 after 60 by 62.5x8\n"
        "2:\n"
        "\n"
        "3:\n"
        "жим: 1 sets 6 reps 390 kg against 1 sets 8 reps 500 kg of 2025-03-02T10:00:00.000Z\n"
        "Тяга: 1 sets 5 reps 525 kg against 1 sets 5 reps 500 kg of 2025-03-01T10:00:00.000Z\n"
        "Тяга record weight: 105 after 100 by 105x5\n"
        "4:\n"
        "жим: 1 sets 5 reps 375 kg against 1 sets 6 reps 390 kg of 2025-03-04T10:00:00.000Z\n"
        "Тяга: 1 sets 3 reps 360 kg against 1 sets 5 reps 525 kg of 2025-03-04T10:00:00.000Z\n"
        "5:\n"
        "жим: 1 sets 9 reps 562.5 kg against 1 sets 5 reps 375 kg of 2025-03-05T10:00:00.000Z\n"
        "Отжимания: 2 sets 26 reps 2080 kg against 1 sets 15 reps 1200 kg of "
        "2025-03-02T10:00:00.000Z\n"
        "Тяга: 2 sets 14 reps 1320 kg against 1 sets 3 reps 360 kg of 2025-03-05T10:00:00.000Z\n"
        "жим record reps: 9 after 8 by 62.5x9\n"
        "Отжимания record reps: 16 after 15 by 0x16\n"
        "Тяга record reps: 6 after 5 by 100x6\n"
        "6:\n"
        "жим: 1 sets 12 reps 720 kg against 1 sets 9 reps 562.5 kg of 2025-03-06T10:00:00.000Z\n"
        "Присед: 1 sets 5 reps 425 kg against 1 sets 5 reps 400 kg of 2025-03-01T10:00:00.000Z\n"
        "жим record reps: 12 after 8 by 60x12\n"
        "Присед record weight: 85 after 80 by 85x5\n"
        "7:\n"
        "жим: 1 sets 3 reps 240 kg against 1 sets 9 reps 562.5 kg of 2025-03-06T10:00:00.000Z\n"
        "8:\n"
        "жим: 1 sets 5 reps 375 kg against 1 sets 3 reps 240 kg of 2025-03-07T10:00:00.000Z\n"
        "Тяга: 1 sets 3 reps 360 kg against 2 sets 14 reps 1320 kg of 2025-03-06T10:00:00.000Z\n"
        "9:\n"
        "Отжимания: 1 sets 20 reps 0 kg against 2 sets 26 reps 2080 kg of "
        "2025-03-06T10:00:00.000Z, not comparable\n"
        "Тяга: 1 sets 12 reps 600 kg against 1 sets 10 reps 500 kg of 2025-03-02T10:00:00.000Z\n"
        "Отжимания record reps: 20 after 16 by 0x20\n"
        "Тяга record reps: 12 after 10 by 50x12\n"
        "10:\n"
        "жим: 2 sets 24 reps 1440 kg against 1 sets 5 reps 375 kg of 2025-03-08T10:00:00.000Z\n"
        "Присед: 1 sets 6 reps 510 kg against 1 sets 5 reps 425 kg of 2025-03-07T10:00:00.000Z\n"
        "Ёлочка: 1 sets 10 reps 120 kg against 1 sets 10 reps 100 kg of 2025-03-07T10:00:00.000Z\n"
        "жим record volume: 1440 after 960\n"
        "Присед record reps: 6 after 5 by 85x6\n"
        "Ёлочка record weight: 12 after 10 by 12x10");
}

} // namespace
} // namespace veltram::test
