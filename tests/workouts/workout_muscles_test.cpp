/*
 * Checks how exercises are turned into muscle loads and how those loads are summed over workouts.
 * An exercise name selects a preset of main and assisting muscles, which a chosen primary muscle
 * narrows, and the done working sets are then counted for each muscle group and focus. The tests
 * turn profiles and summaries into text so that one comparison covers every printed figure,
 * including a line that should not be there. An assisting set weighs half a direct one in the
 * combined figures.
 */
#include "workouts/workout_muscles.h"

#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

QList<WorkoutSet> sets(int count, qint64 reps = 10) {
    return QList<WorkoutSet>(count, doneSet(60, reps));
}

// Four lists in a fixed order: primary groups, assisting groups, primary focus and assisting
// focus. An empty list leaves just its separators, so " /  /  / " means that nothing is known
// about the exercise.
QString profileText(const MuscleProfile& profile) {
    const auto names = [](const auto& members) {
        QStringList list;
        for (const auto member : members)
            list.append(enumName(member));
        return list.join(u',');
    };
    return names(profile.primary) + " / " + names(profile.assisting) + " / "
           + names(profile.primaryFocus) + " / " + names(profile.assistingFocus);
}

/// Every figure of the summary, one line each, for exact comparison.
QString summaryText(const MuscleSummary& summary) {
    QStringList lines;
    // The key is optional: exercises without a known muscle are gathered under no group, shown as
    // a dash, and the expected texts put them first.
    for (const auto& [group, load] : summary.groups()) {
        lines.append(QString("%1: direct %2, assisting %3, reps %4, exercises %5")
                         .arg(group ? enumName(*group) : "—")
                         .arg(load.direct)
                         .arg(load.assisting)
                         .arg(load.reps)
                         .arg(load.exercises));
    }
    for (const auto& [focus, sets] : summary.focus())
        lines.append(QString("%1: %2").arg(enumName(focus)).arg(sets));
    lines.append(QString("front %1, rear %2, on front %3, on back %4")
                     .arg(summary.shoulderSplit().front)
                     .arg(summary.shoulderSplit().rear)
                     .arg(summary.shoulderProjectionSets(true))
                     .arg(summary.shoulderProjectionSets(false)));
    lines.append(QString("workouts %1, exercises %2, sets %3, ungrouped %4")
                     .arg(summary.workouts())
                     .arg(summary.exerciseCount())
                     .arg(summary.workingSets())
                     .arg(summary.ungroupedExercises()));
    return lines.join(u'\n');
}

TEST(ExerciseMuscles, NarrowsThePresetToTheChosenPrimaryMuscle) {
    // An absent primaryMuscle in copyWith would mean keeping the old value, so the clear flag is
    // set whenever no muscle is given.
    const auto muscles = [](QString name, std::optional<MuscleGroup> primary) {
        return profileText(exerciseMuscles(
            exercise(name).copyWith({.primaryMuscle = primary, .clearPrimaryMuscle = !primary})));
    };
    // Choosing one of the preset's main muscles drops the other main one together with its focus:
    // with quadriceps chosen, gluteMax goes, while the assisting muscles stay. The short name
    // "присед" in lower case finds the same preset.
    EXPECT_EQ(muscles("Присед со штангой", std::nullopt),
              "quadriceps,glutes / adductors,lowerBack / gluteMax / ");
    EXPECT_EQ(muscles("присед", MuscleGroup::glutes), "glutes / adductors,lowerBack / gluteMax / ");
    EXPECT_EQ(muscles("Присед со штангой", MuscleGroup::quadriceps),
              "quadriceps / adductors,lowerBack /  / ");
    // Triceps merely assists in this preset. Chosen as the main muscle it stands alone, without
    // the preset's assisting muscles or focus, just as for a name that has no preset.
    EXPECT_EQ(muscles("Жим лёжа", MuscleGroup::triceps), "triceps /  /  / ");
    EXPECT_EQ(muscles("Мой жим", MuscleGroup::shoulders), "shoulders /  /  / ");
    EXPECT_EQ(muscles("Мой жим", std::nullopt), " /  /  / ");
    EXPECT_EQ(muscles("Жим в тренажёре", std::nullopt), " /  /  / ");
}

TEST(MuscleSummary, BenchPressLoadsTheFrontShoulderOnly) {
    const WorkoutSession bench = workout({exercise("Жим лёжа", sets(4))});
    // Four sets of 10 give 40 repetitions to each group involved, main or assisting. The focus
    // counts assisting work at half, so the front delts get 4 / 2 = 2.
    EXPECT_EQ(summaryText(workoutMuscleSummary(bench)),
              "chest: direct 4, assisting 0, reps 40, exercises 1\n"
              "shoulders: direct 0, assisting 4, reps 40, exercises 1\n"
              "triceps: direct 0, assisting 4, reps 40, exercises 1\n"
              "midChest: 4\n"
              "frontDelts: 2\n"
              "front 2, rear 0, on front 2, on back 0\n"
              "workouts 1, exercises 1, sets 4, ungrouped 0");
    const MuscleSummary summary = workoutMuscleSummary(bench);
    EXPECT_EQ(summary.sets(MuscleGroup::chest), 4);
    // Half of the four assisting sets. directSets leaves that half out, and a group that was not
    // trained answers zero.
    EXPECT_EQ(summary.sets(MuscleGroup::triceps), 2);
    EXPECT_EQ(summary.directSets(MuscleGroup::biceps), 0);
}

TEST(MuscleSummary, SideDeltsShowOnBothFiguresAndRowsOnTheBackOnly) {
    // The press trains the shoulders directly with 3 sets, the face pull with 2, and the row
    // assists with 2, giving 24 + 30 + 24 = 78 repetitions. Rear delts get 2 from the face pull
    // and half of the row's 2, so 3. In all the shoulders have 5 + 1 = 6 sets: the front figure
    // shows them without the 3 rear ones, and the back shows all 6, because the press also works
    // the side delts and is not counted as front alone.
    const WorkoutSession session = workout({
        exercise("Жим штанги стоя", sets(3, 8)),
        exercise("Тяга штанги в наклоне", sets(2, 12)),
        exercise("Тяга каната к лицу", sets(2, 15)),
    });
    EXPECT_EQ(summaryText(workoutMuscleSummary(session)),
              "shoulders: direct 5, assisting 2, reps 78, exercises 3\n"
              "biceps: direct 0, assisting 4, reps 54, exercises 2\n"
              "triceps: direct 0, assisting 3, reps 24, exercises 1\n"
              "forearms: direct 0, assisting 2, reps 24, exercises 1\n"
              "lats: direct 2, assisting 0, reps 24, exercises 1\n"
              "upperBack: direct 4, assisting 0, reps 54, exercises 2\n"
              "lowerBack: direct 0, assisting 2, reps 24, exercises 1\n"
              "frontDelts: 3\n"
              "sideDelts: 3\n"
              "rearDelts: 3\n"
              "front 0, rear 3, on front 3, on back 6\n"
              "workouts 1, exercises 3, sets 7, ungrouped 0");
}

TEST(MuscleSummary, CountsRepeatedAndUngroupedExercisesOncePerWorkout) {
    // The two spellings of pull-ups are one exercise with 3 sets and 6 + 4 + 4 = 14 repetitions.
    // Curls with just a warm-up and a planned set add nothing, and neither do the sets passed as
    // the third argument.
    const WorkoutSession first = workout({
        exercise("Мой жим", sets(2, 5)),
        exercise("Подтягивания", sets(1, 6)),
        exercise("подтягивания", sets(2, 4)),
        exercise("Сгибание рук на блоке", {warmup(doneSet()), plannedSet()}),
        exercise("Сгибание ног", {}, sets(3)),
    });
    // The same exercise in another workout counts again, so the lats reach 4 sets, 19 repetitions
    // and 2 exercises.
    const WorkoutSession second = workout({exercise("Подтягивания", sets(1, 5))});
    // Nothing was done here, so it is not counted as a workout either, which leaves 2 of the 3.
    const WorkoutSession empty = workout({exercise("Жим лёжа", {plannedSet()})});
    const MuscleSummary summary =
        muscleSummary({first.copyWith({.finishedAt = first.startedAt()}),
                       second.copyWith({.finishedAt = second.startedAt()}),
                       empty.copyWith({.finishedAt = empty.startedAt()})});
    EXPECT_EQ(summaryText(summary), "—: direct 2, assisting 0, reps 10, exercises 1\n"
                                    "shoulders: direct 0, assisting 4, reps 19, exercises 2\n"
                                    "biceps: direct 0, assisting 4, reps 19, exercises 2\n"
                                    "forearms: direct 0, assisting 4, reps 19, exercises 2\n"
                                    "lats: direct 4, assisting 0, reps 19, exercises 2\n"
                                    "upperBack: direct 0, assisting 4, reps 19, exercises 2\n"
                                    "rearDelts: 2\n"
                                    "front 0, rear 2, on front 0, on back 2\n"
                                    "workouts 2, exercises 3, sets 6, ungrouped 1");
    EXPECT_EQ(summary.directSets(std::nullopt), 2);
}

TEST(MuscleSummary, AnEmptyListAnswersZero) {
    const MuscleSummary summary = muscleSummary({});
    // No group or focus lines at all: the summary has no entries at zero, and asking for an absent
    // one still answers 0.
    EXPECT_EQ(summaryText(summary), "front 0, rear 0, on front 0, on back 0\n"
                                    "workouts 0, exercises 0, sets 0, ungrouped 0");
    EXPECT_EQ(summary.sets(MuscleGroup::chest), 0);
    EXPECT_EQ(summary.exercises(std::nullopt), 0);
}

TEST(MuscleSummary, KeepsFinishedWorkoutsOfTheLocalDays) {
    // Has to be set before any call of at(), which turns local dates and times into instants by
    // the current zone.
    const ScopedTimeZone zone("Europe/Berlin");
    const auto at = [](int day, int hour, int minute) {
        return Instant::fromLocal(QDate(2025, 3, day), QTime(hour, minute));
    };
    const auto finished = [](Instant start) {
        return workout({exercise("Жим лёжа", sets(1))})
            .copyWith({.startedAt = start, .finishedAt = start});
    };
    // One-set workouts placed on both sides of each midnight around 30 March, and an unfinished
    // one whose 5 sets would stand out in the totals.
    const QList<WorkoutSession> workouts = {
        finished(at(29, 23, 59)),
        finished(at(30, 0, 0)),
        finished(at(30, 23, 59)),
        finished(at(31, 0, 0)),
        workout({exercise("Жим лёжа", sets(5))}),
    };
    // 30 March 2025 is the day the clocks go forward there.
    EXPECT_EQ(muscleSummary(workouts, at(30, 12, 0), at(30, 12, 0)).workouts(), 2);
    EXPECT_EQ(muscleSummary(workouts, at(30, 12, 0)).workouts(), 3);
    // The bound is 01:00, yet the workout at 23:59 that day is still included.
    EXPECT_EQ(muscleSummary(workouts, std::nullopt, at(30, 1, 0)).workouts(), 3);
    EXPECT_EQ(muscleSummary(workouts).workingSets(), 4);
}

} // namespace
} // namespace veltram::test
