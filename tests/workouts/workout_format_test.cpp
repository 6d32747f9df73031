/*
 * Pins the exact Russian text that the formatters give for numbers, dates, sets, planned
 * exercises, muscle totals and programme targets. Small builders make the sets and prescriptions,
 * and each result is compared with a whole string, so separators, dashes and the order of the
 * parts count as much as the values. Grouped thousands hold a narrow no-break space that looks
 * like a plain one in a failure message. The date checks depend on the time zone set at the start
 * of their test.
 */
#include "programs/training_format.h"
#include "workouts/workout_format.h"

#include "tests/support/fake_clock.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

/// The text with U+202F for each space.
QString grouped(QString text) {
    // Replaces every space, so pass only the number: a label such as "1 500 кг" keeps its ordinary
    // space before the unit.
    return text.replace(u' ', QChar(0x202F));
}

// A side given as nullopt has no count and is printed as a dash. The set is marked done, so a test
// that needs a planned one must clear the flag with copyWith.
WorkoutSet sided(std::optional<qint64> left, std::optional<qint64> right, double kg = 0) {
    return WorkoutSet({.kg = kg, .leftReps = left, .rightReps = right, .done = true});
}

TEST(WorkoutFormat, NumbersGroupThousandsWithANarrowSpace) {
    // Grouping starts at 1000, the decimal mark is a comma and whole values get no fraction. 1e21
    // falls back to exponent form without groups.
    const std::pair<double, QString> cases[] = {
        {1234.5, grouped("1 234,5")},
        {12, "12"},
        {1234567, grouped("1 234 567")},
        {-1234, grouped("-1 234")},
        {1000, grouped("1 000")},
        {999, "999"},
        {0.5, "0,5"},
        {1234567.25, grouped("1 234 567,25")},
        {22.5, "22,5"},
        {1e21, "1e+21"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(workoutNumber(value), text) << value;
}

TEST(WorkoutFormat, DatesAndTimesAreLocal) {
    // Must stand before the first conversion. Text without Z is read as local time, so 09:05 comes
    // back as 09:05, while 23:00Z moves three hours to 02:00.
    const ScopedTimeZone zone("Europe/Moscow");
    EXPECT_EQ(workoutDate(instant("2025-03-05T07:05")), "5 мар 2025");
    // Passing false leaves out the year.
    EXPECT_EQ(workoutDate(instant("2025-05-21T12:00"), false), "21 мая");
    // 23:00 in UTC is already the next day three hours east of it.
    EXPECT_EQ(workoutDate(instant("2025-12-31T23:00Z")), "1 янв 2026");
    EXPECT_EQ(workoutTime(instant("2025-12-31T23:00Z")), "02:00");
    EXPECT_EQ(workoutTime(instant("2025-03-05T09:05")), "09:05");
    // May is "мая", the form that follows a day number, while the other names are plain
    // abbreviations.
    const QStringList months{"янв", "фев", "мар", "апр", "мая", "июн",
                             "июл", "авг", "сен", "окт", "ноя", "дек"};
    for (int month = 1; month <= 12; ++month) {
        // Noon keeps the date well away from midnight, and the day 10 is the same for each month,
        // so only the month name varies.
        const Instant at = Instant::fromLocal(QDate(2024, month, 10), QTime(12, 0));
        EXPECT_EQ(workoutDate(at), "10 " + months[month - 1] + " 2024");
    }
}

TEST(WorkoutFormat, SideRepetitions) {
    // One count for both sides is printed without side letters; they appear once the sides are
    // recorded apart.
    EXPECT_EQ(sideRepsLabel(doneSet(60, 10)), "10 повт");
    EXPECT_EQ(sideRepsLabel(sided(8, 7)), "Л 8 · П 7");
    // The missing side keeps its place, so the 6 can't be read as a count for both.
    EXPECT_EQ(sideRepsLabel(sided(std::nullopt, 6)), "Л — · П 6");
    EXPECT_EQ(sideRepsLabel(sided(6, std::nullopt)), "Л 6 · П —");
}

TEST(WorkoutFormat, SetLabels) {
    const WorkoutSet effort = sided(8, 8, 22.5).copyWith({.rir = 2});
    // The weight is read by load kind: for a dumbbell pair 22.5 is one dumbbell and gives "2 ×
    // 22,5 кг", for bodyweight it is the added load and vanishes at zero. RPE is 10 minus RIR, so
    // 2 gives 8 and 0 gives 10.
    const std::tuple<WorkoutSet, LoadKind, QString> cases[] = {
        {doneSet(80, 10), LoadKind::external, "80 кг × 10 повт"},
        {effort, LoadKind::dumbbellPair, "2 × 22,5 кг × Л 8 · П 8 · RIR 2 · RPE 8"},
        {doneSet(0, 12), LoadKind::bodyweight, "Свой вес × 12 повт"},
        {doneSet(10, 6), LoadKind::bodyweight, "Свой вес + 10 кг × 6 повт"},
        {sided(6, std::nullopt), LoadKind::bodyweight, "Свой вес × Л 6 · П —"},
        {doneSet(1500, 1).copyWith({.rir = 0}), LoadKind::external,
         grouped("1 500") + " кг × 1 повт · RIR 0 · RPE 10"},
    };
    for (const auto& [set, kind, text] : cases)
        EXPECT_EQ(workoutSetLabel(set, kind), text);
    // Without RIR there is no label at all, which differs from RIR 0, a real value that is
    // printed.
    EXPECT_EQ(workoutEffortLabel(doneSet()), std::nullopt);
    EXPECT_EQ(workoutEffortLabel(doneSet().copyWith({.rir = 5})), "RIR 5 · RPE 5");
}

TEST(WorkoutFormat, PlannedExerciseSummaries) {
    const auto summary = [](QList<WorkoutSet> sets) {
        return plannedExerciseSummary(exercise("Жим", sets));
    };
    EXPECT_EQ(summary({}), "Добавьте подходы");
    // Sets fold into "count × set" only when all of them agree in weight, repetitions and warm-up
    // mark; otherwise just their number is shown.
    EXPECT_EQ(summary(QList<WorkoutSet>(3, plannedSet(60, 10))), "3 × 10 повт · 60 кг");
    // The weight here is 0, so the summary has no weight part.
    EXPECT_EQ(summary(QList<WorkoutSet>(4, sided(12, 12).copyWith({.done = false}))),
              "4 × Л 12 · П 12");
    EXPECT_EQ(summary(QList<WorkoutSet>(2, warmup(plannedSet(20, 15)))),
              "2 × 15 повт · 20 кг · разминка");
    // The done flag doesn't count as a difference between sets.
    EXPECT_EQ(summary({plannedSet(60, 10), plannedSet(60.0, 10).copyWith({.done = true})}),
              "2 × 10 повт · 60 кг");
    // Equal sets still don't fold when they have no repetitions to show.
    EXPECT_EQ(summary(QList<WorkoutSet>(3, plannedSet(60, 0))), "Подходов · 3");
    EXPECT_EQ(summary({plannedSet(60, 10), warmup(plannedSet(60, 10))}), "Подходов · 2");
    // The odd set stands in the middle, so comparing only the first and last, or only neighbours
    // at the ends, would miss it.
    EXPECT_EQ(summary({plannedSet(60, 10), plannedSet(60, 10), plannedSet(62.5, 10),
                       plannedSet(60, 10), plannedSet(60, 10)}),
              "Подходов · 5");
    EXPECT_EQ(summary({sided(6, 6), sided(6, 5)}), "Подходов · 2");
}

TEST(WorkoutFormat, MuscleBreakdown) {
    const auto breakdown = [](QList<WorkoutExercise> exercises) {
        return workoutMuscleBreakdown(workoutMuscleSummary(workout(exercises)));
    };
    // A secondary muscle is credited with half of each set but all of its repetitions: 4 sets of
    // 10 give the chest 4 and 40, the triceps 2 and 40.
    EXPECT_EQ(breakdown({exercise("Жим лёжа", QList<WorkoutSet>(4, doneSet(60, 10)))}),
              "• Грудь — 4 подх · 40 повт\n"
              "    Середина груди — 4 подх\n"
              "• Плечи — 2 подх · 40 повт\n"
              "    Передняя дельта — 2 подх\n"
              "• Трицепсы — 2 подх · 40 повт");
    // Three sets halve to 1,5, and 3 × 500 repetitions reach the grouped form.
    EXPECT_EQ(breakdown({exercise("Жим лёжа", QList<WorkoutSet>(3, doneSet(60, 500)))}),
              QString("• Грудь — 3 подх · 1\u202f500 повт\n"
                      "    Середина груди — 3 подх\n"
                      "• Плечи — 1,5 подх · 1\u202f500 повт\n"
                      "    Передняя дельта — 1,5 подх\n"
                      "• Трицепсы — 1,5 подх · 1\u202f500 повт"));
    // The entry without a group comes last; undone sets load nothing.
    EXPECT_EQ(breakdown({exercise("Мой комплекс", {doneSet(10, 5), plannedSet()}),
                         exercise("Сгибание рук со штангой", {doneSet(20, 12)})}),
              "• Бицепсы — 1 подх · 12 повт\n"
              "• Предплечья — 0,5 подх · 12 повт\n"
              "• Без группы — 1 подх · 5 повт");
    EXPECT_EQ(breakdown({exercise("Жим лёжа", {plannedSet()})}), "");
}

TEST(WorkoutFormat, ProgramTargetsAndEfforts) {
    const auto prescription = [](int sets, int repsMin, int repsMax, bool perSide, int reserve,
                                 int rest) {
        // The number of sets comes from the exercise's own list, while the repetitions printed
        // come from the range and not from the 8 in each set.
        return TrainingPrescription{
            .exercise = exercise("Присед", QList<WorkoutSet>(sets, plannedSet(0, 8))),
            .repsMin = repsMin,
            .repsMax = repsMax,
            .reserve = reserve,
            .rest = rest,
            .perSide = perSide};
    };
    // A range with equal ends shrinks to one number, as 10 to 10 does below, and an empty set list
    // prints 0.
    EXPECT_EQ(trainingTargetLabel(prescription(3, 8, 12, false, 2, 90)), "3 × 8–12 повт");
    EXPECT_EQ(trainingTargetLabel(prescription(4, 10, 10, true, 2, 90)), "4 × 10 повт на сторону");
    EXPECT_EQ(trainingTargetLabel(prescription(0, 6, 8, false, 2, 90)), "0 × 6–8 повт");
    // Rest is given in seconds and a zero part is left out: 90 is 1 min 30 s, 120 only minutes, 45
    // only seconds.
    EXPECT_EQ(trainingEffortLabel(prescription(3, 8, 12, false, 2, 90)),
              "2 повт в запасе · отдых 1 мин 30 сек");
    EXPECT_EQ(trainingEffortLabel(prescription(3, 8, 12, false, 3, 120)),
              "3 повт в запасе · отдых 2 мин");
    EXPECT_EQ(trainingEffortLabel(prescription(3, 8, 12, false, 2, 45)),
              "2 повт в запасе · отдых 45 сек");
}

} // namespace
} // namespace veltram::test
