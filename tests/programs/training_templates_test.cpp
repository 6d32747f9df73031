/*
 * Pins the built-in training templates to fixed expectations: their order and ids, the numeric
 * limits of their lifts, how week 2 relates to week 1, and some exact texts. The tests read
 * trainingTemplates() or a lookup by group, region or id, resolve lift names through
 * matchWorkoutPreset and compare exercises by their textOf form. The last two leave the listing:
 * one edits a template day's exercises and asks which targets survive, the other checks goal
 * labels. No state passes between tests, but a change to the template data must be matched here in
 * the totals, the list of lowered lifts and the literal texts.
 */
#include "programs/training_templates.h"

#include "tests/workouts/workout_samples.h"
#include "workouts/workout_catalog.h"

#include <QSet>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// The prescriptions of week 1, lift by lift, of the whole template.
QList<TrainingPrescription> firstWeek(const TrainingProgram& program) {
    QList<TrainingPrescription> all;
    for (const TrainingDay& day : program.days()) {
        // Days are picked by their own week number, not by position, so the result does not depend
        // on week 1 coming first.
        if (day.week() == 1)
            all.append(day.prescriptions());
    }
    return all;
}

// The expected ids are built from the enums, so order is checked along with content: goals, then
// groups, then regions, each in enum order. An enum value without a template fails here, and so
// does a template without an enum value.
TEST(TrainingTemplates, AreListedGoalsGroupsAndRegions) {
    QStringList ids;
    for (const TrainingProgram& program : trainingTemplates())
        ids.append(program.id());
    QStringList expected;
    for (const TrainingGoal goal : enumValues<TrainingGoal>())
        expected.append("local-goal-" + enumName(goal));
    for (const MuscleGroup group : enumValues<MuscleGroup>())
        expected.append("local-focus-" + enumName(group));
    for (const MuscleFocus region : enumValues<MuscleFocus>())
        expected.append("local-focus-region-" + enumName(region));
    EXPECT_EQ(ids, expected);
    // The ids above follow the enums, so a value removed from an enum and from the listing alike
    // would still match. The fixed count catches that.
    EXPECT_THAT(trainingTemplates(), SizeIs(27));

    for (const MuscleGroup group : enumValues<MuscleGroup>()) {
        EXPECT_EQ(trainingTemplateFor(group).group(), group);
        EXPECT_EQ(trainingTemplateFor(group).title(), "Акцент на мышцы · " + label(group));
    }
    for (const MuscleFocus region : enumValues<MuscleFocus>()) {
        const TrainingProgram program = trainingTemplateForRegion(region);
        EXPECT_EQ(program.region(), region);
        // A region template also carries the group its region belongs to. Having a group therefore
        // does not mark a group template; code that tells the two apart has to ask for the region
        // first.
        EXPECT_EQ(program.group(), veltram::group(region));
    }
    const TrainingProgram medius = trainingTemplateForRegion(MuscleFocus::gluteMedius);
    EXPECT_EQ(medius.group(), MuscleGroup::glutes);
    EXPECT_EQ(medius.title(), "Акцент на мышцы · Средняя и малая ягодичные");

    // Ids match exactly. A UUID, an empty id, a prefix with no member after it and a member in the
    // wrong letter case are refused by both the lookup and the predicate.
    for (const QString& id : {QString("7d9e1b2c-1111-4a2b-9c3d-0123456789ab"), QString(),
                              QString("local-goal-"), QString("local-focus-Chest")}) {
        EXPECT_EQ(trainingTemplateById(id), std::nullopt) << id;
        EXPECT_FALSE(isTrainingTemplate(id)) << id;
    }
    EXPECT_TRUE(isTrainingTemplate("local-focus-calves"));
}

TEST(TrainingTemplates, KeepTheBoundsOfTheTables) {
    const QSet<int> rests{90, 120, 150, 180, 240};
    // Lifts of week 1 summed by kind of template, compared with fixed totals after the loop.
    qsizetype goalLifts = 0, groupLifts = 0, regionLifts = 0;
    for (const TrainingProgram& program : trainingTemplates()) {
        SCOPED_TRACE(program.id().toStdString());
        // An assertion that stops the test, because the guide is dereferenced right below.
        ASSERT_TRUE(program.guide());
        EXPECT_EQ(program.guide()->schedule, "3 занятия в неделю · день отдыха между ними");
        EXPECT_FALSE(program.summary().isEmpty());
        const bool noNotice =
            program.id() == "local-goal-muscleGain" || program.id() == "local-goal-maintenance";
        EXPECT_EQ(program.guide()->notice.has_value(), !noNotice);
        // Holds for region templates too, since they also have a group.
        if (program.group()) {
            EXPECT_EQ(program.goal(), TrainingGoal::muscleGain);
        }

        // The comparison of the weeks below indexes days 0 to 5, so a wrong count has to stop the
        // test here.
        ASSERT_THAT(program.days(), SizeIs(6));
        QStringList ids;
        for (const TrainingDay& day : program.days()) {
            ids.append(*day.id());
            // The id encodes the position: "w2-d3" has week 2 at index 1 and workout 3 as its last
            // character, and the title has to repeat that 3.
            EXPECT_EQ(day.week(), day.id()->mid(1, 1).toInt());
            EXPECT_TRUE(day.title().startsWith("Тренировка " + day.id()->right(1) + " · "));
            EXPECT_TRUE(day.text().startsWith("Перед первым тяжёлым движением сделайте несколько "
                                              "лёгких подходов, постепенно приближаясь к рабочему "
                                              "весу.\n\n"));
            EXPECT_GE(day.prescriptions().size(), 5);
            EXPECT_LE(day.prescriptions().size(), 6);
            for (const TrainingPrescription& prescription : day.prescriptions()) {
                const WorkoutExercise& exercise = prescription.exercise;
                SCOPED_TRACE(exercise.name().toStdString());
                const WorkoutPreset* preset = matchWorkoutPreset(exercise.name());
                ASSERT_NE(preset, nullptr);
                // matchWorkoutPreset also accepts other spellings of a name, so finding a preset
                // is not enough: a template has to use the catalog's own spelling.
                EXPECT_EQ(preset->name(), exercise.name());
                EXPECT_EQ(exercise.kind(), preset->kind());
                EXPECT_GE(exercise.sets().size(), 2);
                EXPECT_LE(exercise.sets().size(), 4);
                EXPECT_GE(prescription.repsMin, 3);
                EXPECT_LE(prescription.repsMin, 12);
                EXPECT_GE(prescription.repsMax, 5);
                EXPECT_LE(prescription.repsMax, 18);
                // The separate ranges for the two bounds overlap, so on their own they would allow
                // a minimum of 12 with a maximum of 5.
                EXPECT_LE(prescription.repsMin, prescription.repsMax);
                EXPECT_TRUE(prescription.reserve == 2 || prescription.reserve == 3);
                EXPECT_TRUE(rests.contains(prescription.rest));
                // A template plans no weight and fills in the lower bound of the repetitions. With
                // repsMin 8, a lift counted per side has 8 left, 8 right and 16 in total; another
                // lift has just 8.
                for (const WorkoutSet& set : exercise.sets()) {
                    EXPECT_EQ(set.kg(), 0);
                    EXPECT_FALSE(set.done());
                    EXPECT_FALSE(set.warmup());
                    if (prescription.perSide) {
                        EXPECT_EQ(set.leftReps(), prescription.repsMin);
                        EXPECT_EQ(set.rightReps(), prescription.repsMin);
                        EXPECT_EQ(set.reps(), 2 * prescription.repsMin);
                    } else {
                        EXPECT_EQ(set.leftReps(), std::nullopt);
                        EXPECT_EQ(set.reps(), prescription.repsMin);
                    }
                }
            }
        }
        EXPECT_EQ(ids, QStringList({"w1-d1", "w1-d2", "w1-d3", "w2-d1", "w2-d2", "w2-d3"}));

        // Week 2 repeats week 1; only the listed lifts lower their reserve, to 2.
        for (int day = 0; day < 3; ++day) {
            // The ids checked above put week 1 at indexes 0 to 2 and week 2 at 3 to 5, so adding 3
            // gives the same workout one week later.
            const TrainingDay& one = program.days()[day];
            const TrainingDay& two = program.days()[day + 3];
            EXPECT_EQ(one.title(), two.title());
            EXPECT_EQ(one.text(), two.text());
            ASSERT_EQ(one.prescriptions().size(), two.prescriptions().size());
            for (qsizetype at = 0; at < one.prescriptions().size(); ++at) {
                const TrainingPrescription& a = one.prescriptions()[at];
                const TrainingPrescription& b = two.prescriptions()[at];
                EXPECT_EQ(textOf(a.exercise), textOf(b.exercise));
                // The reserve is 2 or 3 by the check above, so a change to 2 is a drop from 3. The
                // key joins program id, workout number from 1 and lift name. The list permits a
                // drop and does not demand one.
                if (a.reserve != b.reserve) {
                    EXPECT_EQ(b.reserve, 2);
                    const QString lift =
                        QString("%1 %2 %3").arg(program.id()).arg(day + 1).arg(a.exercise.name());
                    EXPECT_TRUE(QStringList({"local-goal-muscleGain 1 Сгибание ног сидя",
                                             "local-goal-muscleGain 1 Разведение гантелей в "
                                             "стороны",
                                             "local-goal-muscleGain 2 Разгибание ног",
                                             "local-goal-muscleGain 3 Сгибание рук с гантелями "
                                             "одновременно",
                                             "local-goal-muscleGain 3 Разгибание рук на блоке",
                                             "local-goal-strength 1 Присед со штангой",
                                             "local-goal-strength 2 Становая тяга",
                                             "local-goal-strength 3 Жим лёжа"})
                                    .contains(lift))
                        << lift.toStdString();
                }
            }
        }

        // Week 1 is enough, as week 2 has the same lifts. The region is asked first because a
        // region template has a group as well and would otherwise be added to groupLifts.
        const qsizetype lifts = firstWeek(program).size();
        (program.region() ? regionLifts : program.group() ? groupLifts : goalLifts) += lifts;
    }
    // Three workouts of 5 or 6 lifts make 15 to 18 per template, so the four goals could give
    // anything from 60 to 72. The exact totals notice a single lift added or removed within those
    // limits.
    EXPECT_EQ(goalLifts, 69);
    EXPECT_EQ(groupLifts, 227);
    EXPECT_EQ(regionLifts, 136);
}

TEST(TrainingTemplates, FocusWorkoutsStartWithTheirTarget) {
    // Members whose second workout trains legs and core. A member in neither list is expected to
    // get the upper body workout, so a new chest, arm or shoulder member has to be entered here.
    const QStringList legsAndCore{"chest",      "shoulders", "biceps",     "triceps",  "forearms",
                                  "lats",       "upperBack", "upperChest", "midChest", "lowerChest",
                                  "frontDelts", "sideDelts", "rearDelts"};
    const QStringList legsAndShoulders{"abs", "lowerBack", "hipFlexors"};
    for (const TrainingProgram& program : trainingTemplates()) {
        if (!program.group())
            continue;
        SCOPED_TRACE(program.id().toStdString());
        // The member is the part after the last hyphen: "local-focus-region-upperChest" gives
        // "upperChest" and "local-focus-chest" gives "chest".
        const QString member = program.id().section('-', -1);
        const QString support = legsAndCore.contains(member) ? "Поддержка ног и корпуса"
                                : legsAndShoulders.contains(member) ? "Поддержка ног и плеч"
                                                                    : "Поддержка верха тела";
        EXPECT_EQ(program.days()[1].title(), "Тренировка 2 · " + support);
        // Workouts 1 and 3 of week 1 open with a lift for the target; the one between them is the
        // support workout checked above.
        for (const int day : {0, 2}) {
            const MuscleProfile muscles =
                matchWorkoutPreset(program.days()[day].prescriptions().first().exercise.name())
                    ->muscles();
            // A region template must hit the narrower region, not merely the group it also
            // carries.
            const bool trainsTarget = program.region()
                                          ? muscles.primaryFocus.contains(*program.region())
                                          : muscles.primary.contains(*program.group());
            EXPECT_TRUE(trainsTarget) << day;
        }
    }
    // A shared workout has the same lifts wherever it stands.
    EXPECT_EQ(textOf(*trainingTemplateFor(MuscleGroup::chest).days()[1].exercises()),
              textOf(*trainingTemplateForRegion(MuscleFocus::rearDelts).days()[1].exercises()));
}

TEST(TrainingTemplates, TheStrengthTemplate) {
    const TrainingProgram strength = *trainingTemplateById("local-goal-strength");
    EXPECT_EQ(strength.title(), "План для развития силы");
    EXPECT_EQ(strength.goal(), TrainingGoal::strength);
    EXPECT_EQ(strength.summary(), "Тяжёлые подходы в приседе, жиме и становой, плюс повторная "
                                  "практика приседа и жима");
    EXPECT_EQ(strength.group(), std::nullopt);
    const TrainingPrescription squat = strength.days()[0].prescriptions()[0];
    EXPECT_EQ(squat.exercise.name(), "Присед со штангой");
    EXPECT_EQ(squat.reserve, 3);
    // Index 3 is the first workout of week 2, the counterpart of index 0, so the same squat goes
    // from a reserve of 3 to 2.
    EXPECT_EQ(strength.days()[3].prescriptions()[0].reserve, 2);
    EXPECT_EQ(strength.days()[3].id(), "w2-d1");
    EXPECT_EQ(strength.days()[0].title(), "Тренировка 1 · Тяжёлый присед и жим с запасом");
    // The text is the warm-up paragraph shared by the templates, a blank line, then the advice for
    // this workout.
    EXPECT_EQ(strength.days()[0].text(),
              "Перед первым тяжёлым движением сделайте несколько лёгких подходов, постепенно "
              "приближаясь к рабочему весу.\n\nИспользуйте знакомую стойку и глубину приседа. В "
              "жиме отрабатывайте одинаковую траекторию и фиксацию в каждом повторении.");

    const TrainingPrescription row = strength.days()[2].prescriptions()[2];
    EXPECT_EQ(row.exercise.name(), "Тяга гантели одной рукой");
    EXPECT_TRUE(row.perSide);
    // The expected sets name only the sides; the total of 14 is derived from 7 + 7.
    EXPECT_EQ(textOf(row.exercise.sets()),
              textOf(QList<WorkoutSet>(3, WorkoutSet({.leftReps = 7, .rightReps = 7}))));
    EXPECT_EQ(row.exercise.sets().first().reps(), 14);
}

TEST(TrainingDay, TargetsFollowTheExercisesLeftAsPlanned) {
    const TrainingDay day = trainingTemplateFor(MuscleGroup::chest).days()[0];
    const QList<WorkoutExercise> planned = *day.exercises();
    // Untouched exercises keep their five targets, and an empty workout has none.
    EXPECT_THAT(day.targetsFor(planned), SizeIs(5));
    EXPECT_THAT(day.targetsFor({}), IsEmpty());

    // The first four lifts are each edited differently: a weight on one set, logged results on the
    // sets, a machine, and the first set removed. The fifth stays as planned. Two of the five
    // targets remain.
    QList<WorkoutExercise> edited = planned;
    QList<WorkoutSet> sets = edited[0].sets();
    sets[1] = sets[1].copyWith({.kg = 20});
    edited[0] = edited[0].copyWith({.sets = sets});
    QList<WorkoutSet> done = edited[1].sets();
    for (WorkoutSet& set : done)
        set = set.copyWith({.done = true, .bodyWeightKg = 80, .rir = 2});
    edited[1] = edited[1].copyWith({.sets = done});
    edited[2] = edited[2].copyWith({.machine = machine()});
    edited[3] = edited[3].copyWith({.sets = edited[3].sets().mid(1)});
    QStringList kept;
    for (const TrainingPrescription& prescription : day.targetsFor(edited))
        kept.append(prescription.exercise.name());
    EXPECT_EQ(kept, QStringList({"Сведение рук в тренажёре", "Сгибание ног сидя"}));

    // Of two exercises of one key, the later one counts.
    EXPECT_THAT(day.targetsFor({planned[0], edited[0]}), IsEmpty());
    EXPECT_THAT(day.targetsFor({edited[0], planned[0]}), SizeIs(1));

    // A day given only as title and text has no prescriptions. Its exercises are nullopt rather
    // than an empty list, and it yields no targets even when its text names a lift.
    const TrainingDay catalogDay({.title = "День 1", .text = "Жим лёжа\n3 × 10"});
    EXPECT_EQ(catalogDay.exercises(), std::nullopt);
    EXPECT_THAT(catalogDay.targetsFor(planned), IsEmpty());
}

TEST(TrainingGoal, LabelsAndGenitives) {
    // Collected in enum order, so a goal added or moved fails along with a changed word.
    QStringList texts;
    for (const TrainingGoal goal : enumValues<TrainingGoal>())
        texts.append(label(goal) + " / " + genitive(goal));
    EXPECT_EQ(texts, QStringList({"Набор массы / набора массы", "Снижение веса / снижения веса",
                                  "Поддержание веса / поддержания веса",
                                  "Развитие силы / развития силы"}));
    EXPECT_EQ(enumFromName<TrainingGoal>(u"strength"), TrainingGoal::strength);
    // Names are matched with their letter case.
    EXPECT_EQ(enumFromName<TrainingGoal>(u"Strength"), std::nullopt);
}

} // namespace
} // namespace veltram::test
