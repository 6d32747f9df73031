#include "workouts/workout_adaptation.h"

#include "programs/training_templates.h"
#include "programs/workout_template_facts.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_groups.h"

namespace veltram::test {
namespace {

using enum BlockKind;

WorkoutSet open(qint64 reps = 10) {
    return WorkoutSet({.reps = reps});
}

/// Three open working sets of 10 repetitions: 105, 135 and 135 s with a rest of 90 s.
WorkoutExercise threeSets(const QString& name) {
    return exercise(name, {open(), open(), open()});
}

QString names(const QList<WorkoutExercise>& exercises) {
    QStringList parts;
    for (const WorkoutExercise& each : exercises)
        parts.append(each.name() + (each.deferred() ? "*" : ""));
    return parts.join(", ");
}

/// The kept sets of every row, as "A 2/3".
QString kept(const TimePlan& plan) {
    QStringList parts;
    for (const TimePlanRow& row : plan.rows)
        parts.append(row.exercise.name() + " " + QString::number(row.keptSets) + "/"
                     + QString::number(row.plannedSets));
    return parts.join(", ");
}

TimePlan plan(const QList<WorkoutExercise>& exercises, int minutes,
              TimePriority priority = TimePriority::variety, QSet<int> pinned = {}) {
    return planMinutes(workout(exercises), minutes, pinned, priority, 90);
}

TEST(TimePlan, CostsFollowTheEstimate) {
    const WorkoutSet warm = warmup(open(8));
    const struct {
        const char* what;
        WorkoutExercise exercise;
        qint64 total;
        int planned;
    } cases[] = {
        {"three working sets", threeSets("A"), 105 + 135 + 135, 3},
        {"a pause of 2 s", threeSets("A").copyWith({.restSeconds = 2}), 375 + 3 * 18, 3},
        {"a warm-up before two sets", exercise("A", {warm, open(), open()}), 99 + 135 + 135, 3},
        {"no sets at all", exercise("A").copyWith({.restSeconds = 3}), 105 + 9 * 3, 1},
        {"no repetitions counts 10", exercise("A", {open(0), open(-4)}), 105 + 135, 2},
        {"done sets cost nothing", exercise("A", {doneSet(), open()}), 105, 1},
        {"a shared plan of two sets", seedPartner(exercise("A", {open(), open()})), 150 + 180, 2},
        {"the partner's own sets count", exercise("A", {open()}, {open(), doneSet()}), 105 + 135,
         2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TimePlan result = plan({each.exercise}, 999);
        EXPECT_EQ(result.totalSeconds, each.total);
        EXPECT_EQ(result.usedSeconds, each.total);
        EXPECT_EQ(result.rows.first().plannedSets, each.planned);
        EXPECT_EQ(result.rows.first().keptSets, each.planned);
        EXPECT_FALSE(result.adaptation) << "all of it fits";
    }
}

TEST(TimePlan, AWarmUpIsNeverPlannedOnItsOwn) {
    const WorkoutExercise warmed = exercise("A", {warmup(open(8)), open(), open()});
    // 99 + 135 = 234 s covers the warm-up and the first working set; 4 minutes hold no more.
    const TimePlan result = plan({warmed}, 4);
    EXPECT_EQ(kept(result), "A 2/3");
    EXPECT_EQ(result.rows.first().seconds, 234);
    ASSERT_TRUE(result.adaptation);
    EXPECT_EQ(result.adaptation->exercises.first().sets().size(), 2);
    EXPECT_TRUE(result.adaptation->exercises.first().sets().first().warmup());
    // Three minutes do not even hold the first portion.
    EXPECT_EQ(plan({warmed}, 3).usedSeconds, 0);
}

TEST(TimePlan, PrioritiesShareTenMinutes) {
    const QList<WorkoutExercise> abc = {threeSets("A"), threeSets("B"), threeSets("C")};
    const struct {
        TimePriority priority;
        const char* kept;
    } cases[] = {
        {TimePriority::variety, "A 2/3, B 2/3, C 1/3"},
        {TimePriority::order, "A 3/3, B 1/3, C 1/3"},
    };
    for (const auto& each : cases) {
        const TimePlan result = plan(abc, 10, each.priority);
        EXPECT_EQ(kept(result), each.kept);
        EXPECT_EQ(result.usedSeconds, 585);
        EXPECT_EQ(result.totalSeconds, 3 * 375);
        ASSERT_TRUE(result.adaptation);
        EXPECT_EQ(result.adaptation->message, "План на сегодня · около 10 мин");
        EXPECT_EQ(result.adaptation->focus, 0);
    }
}

TEST(TimePlan, OrderSkipsAPortionThatDoesNotFitAndTriesTheNext) {
    // A's second set of 20 repetitions (165 s) does not fit after its first; B's first (105 s)
    // still does.
    const WorkoutExercise longer = exercise("A", {open(), open(20), open()});
    const TimePlan result = plan({longer, threeSets("B")}, 4, TimePriority::order);
    EXPECT_EQ(kept(result), "A 1/3, B 1/3");
    EXPECT_EQ(result.usedSeconds, 210);
    ASSERT_TRUE(result.adaptation);
    EXPECT_EQ(result.adaptation->message, "План на сегодня · около 4 мин");
}

TEST(TimePlan, TheMinimumIsTheCheapestFirstPortionWithoutWholeWork) {
    const TimePlan result = plan({threeSets("A"), exercise("B", {warmup(open(8)), open()})}, 1);
    EXPECT_EQ(result.minimumSeconds, 105);
    EXPECT_EQ(result.usedSeconds, 0);
    EXPECT_FALSE(result.adaptation);
}

TEST(TimePlan, ProtectedWorkStaysWholeAndNeverShortens) {
    const WorkoutSession grouped =
        workout(groupExercises({threeSets("A"), threeSets("B"), threeSets("C")}, {0, 1}, superset));
    const struct {
        const char* what;
        WorkoutSession workout;
        QSet<int> pinned;
        std::optional<QString> protectedBy;
        qint64 whole;
        int minutes;
    } cases[] = {
        {"pinned", workout({threeSets("A"), threeSets("C")}), {0}, std::nullopt, 375, 8},
        {"a group", grouped, {}, "Суперсет", 750, 15},
        {"the partner's records",
         workout({exercise("A", {open(), open(), open()}, {doneSet()}), threeSets("C")}),
         {},
         "Записи напарника",
         375,
         8},
        {"put off",
         workout({threeSets("A").copyWith({.deferred = true}), threeSets("C")}),
         {},
         "Отложено",
         375,
         8},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TimePlan fits =
            planMinutes(each.workout, each.minutes, each.pinned, TimePriority::variety, 90);
        EXPECT_EQ(fits.rows.first().keptSets, 3);
        EXPECT_EQ(fits.rows.first().protectedBy, each.protectedBy);
        EXPECT_EQ(fits.minimumSeconds, each.whole);
        EXPECT_EQ(fits.rows.last().keptSets, 1);
        ASSERT_TRUE(fits.adaptation);
        EXPECT_EQ(fits.adaptation->exercises.first().sets().size(), 3);

        // Less time than the whole work needs: nothing changes, though C's first set would fit.
        const TimePlan tight = planMinutes(each.workout, 3, each.pinned, TimePriority::order, 90);
        EXPECT_EQ(tight.minimumSeconds, each.whole);
        EXPECT_FALSE(tight.adaptation);
    }
}

TEST(TimePlan, CutsOnlyOpenSetsAndDropsExercisesWithNothingKept) {
    const WorkoutExercise started = exercise("A", {doneSet(), open(), open(), open()});
    const TimePlan result = plan({started, exercise("B"), threeSets("C")}, 3, TimePriority::order);
    // A: 105 s for its first open set; B (105 s) and then C do not fit the 75 s left.
    EXPECT_EQ(kept(result), "A 1/3, B 0/1, C 0/3");
    ASSERT_TRUE(result.adaptation);
    EXPECT_EQ(names(result.adaptation->exercises), "A");
    const QList<WorkoutSet> sets = result.adaptation->exercises.first().sets();
    ASSERT_EQ(sets.size(), 2);
    EXPECT_TRUE(sets[0].done());
    EXPECT_FALSE(sets[1].done());

    // An exercise with done sets stays, with those alone, when nothing of its plan fits.
    const TimePlan later = plan({threeSets("B"), started}, 2, TimePriority::order);
    ASSERT_TRUE(later.adaptation);
    EXPECT_EQ(names(later.adaptation->exercises), "B, A");
    EXPECT_EQ(later.adaptation->exercises[1].sets().size(), 1);
    EXPECT_EQ(later.adaptation->focus, 0);
}

TEST(TimePlan, CuttingASharedPlanCutsBothAthletes) {
    const WorkoutExercise shared = seedPartner(exercise("A", {open(), open()}));
    ASSERT_TRUE(sharedTemplate(shared));
    const TimePlan result = planMinutes(pairedWorkout({shared}), 3, {}, TimePriority::order, 90);
    EXPECT_EQ(kept(result), "A 1/2");
    EXPECT_TRUE(result.rows.first().shared);
    ASSERT_TRUE(result.adaptation);
    const WorkoutExercise& cut = result.adaptation->exercises.first();
    EXPECT_EQ(cut.sets().size(), 1);
    EXPECT_EQ(cut.partnerSets().size(), 1);
}

TEST(TimePlan, NoAdaptationForAFinishedWorkout) {
    const WorkoutSession finished =
        workout({threeSets("A"), threeSets("B")}).copyWith({.finishedAt = platform::now()});
    EXPECT_FALSE(planMinutes(finished, 5, {}, TimePriority::order, 90).adaptation);
}

TEST(TimePlan, RefusesMinutesOutOfRangeAndANegativeRest) {
    const std::pair<int, int> cases[] = {{0, 90}, {1000, 90}, {-5, 90}, {30, -1}};
    for (const auto& [total, pause] : cases) {
        const int minutes = total;
        const int rest = pause;
        EXPECT_EQ(failureOf<ArgumentError>(
                      [&] { planMinutes(workout(), minutes, {}, TimePriority::order, rest); }),
                  "Некорректное время");
    }
    EXPECT_NO_THROW(planMinutes(workout(), 999, {}, TimePriority::order, 0));
}

TEST(TimePlan, TheTemplateDayGivesTheRest) {
    const TrainingProgram program = trainingTemplates().first();
    const TrainingDay& day = program.days().first();
    const TrainingPrescription& prescription = day.prescriptions().first();
    const WorkoutExercise planned =
        prescription.exercise.copyWith({.sets = QList<WorkoutSet>{open(), open()}});
    const WorkoutSession fromDay = WorkoutSession::start(
        {.source = WorkoutSource{.programId = program.id(), .dayId = *day.id()},
         .exercises = {planned}});
    const WorkoutTemplateFacts facts = workoutTemplateFacts(fromDay);
    ASSERT_TRUE(facts.restByKey.contains(planned.baseKey()));
    EXPECT_EQ(facts.restByKey.value(planned.baseKey()), prescription.rest);
    ASSERT_NE(prescription.rest, 17);
    const TimePlan result = planMinutes(fromDay, 999, {}, TimePriority::order, 17, facts);
    EXPECT_EQ(result.totalSeconds, 105 + prescription.rest + 45);
    // Another program or day leaves the default.
    const WorkoutSession other = WorkoutSession::start(
        {.source = WorkoutSource{.programId = "catalog-program", .dayId = *day.id()},
         .exercises = {planned}});
    EXPECT_TRUE(workoutTemplateFacts(other).restByKey.isEmpty());
}

TEST(Deferring, AGroupMovesToTheEndTogether) {
    const QList<WorkoutExercise> list = groupExercises(
        {exercise("A", {open()}), exercise("B", {doneSet()}), exercise("C", {open()})}, {0, 1},
        superset);
    const WorkoutSession session = workout(list);
    const auto deferred = deferExercise(session, 0);
    EXPECT_FALSE(deferExercise(session, 1)) << "B has nothing left to do";
    ASSERT_TRUE(deferred);
    // B goes with its group but is not marked.
    EXPECT_EQ(names(deferred->exercises), "C, A*, B");
    EXPECT_EQ(deferred->focus, 0);
    EXPECT_EQ(deferred->message, "В конце занятия напомним об отложенных упражнениях");

    const auto back = deferExercise(workout(deferred->exercises), 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(names(back->exercises), "C, A, B");
    EXPECT_EQ(back->focus, 1);
    EXPECT_EQ(back->message, "Можно продолжать");
}

TEST(Deferring, FocusFallsBackToAnExerciseWithWorkLeft) {
    const auto alone =
        deferExercise(workout({exercise("A", {open()}), exercise("B", {doneSet()})}), 0);
    ASSERT_TRUE(alone);
    EXPECT_EQ(names(alone->exercises), "B, A*");
    EXPECT_EQ(alone->focus, 1);
    EXPECT_FALSE(deferExercise(workout({exercise("A", {doneSet()})}), 0));
    EXPECT_FALSE(deferExercise(
        workout({exercise("A", {open()})}).copyWith({.finishedAt = platform::now()}), 0));
}

TEST(Deferring, ThePromptListsFourAndCountsTheRest) {
    QList<WorkoutExercise> list;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        list.append(exercise(name, {open()}).copyWith({.deferred = true}));
    list.append(exercise("G", {doneSet()}).copyWith({.deferred = true}));
    EXPECT_EQ(deferredPrompt(workout(list)),
              "Остались отложенные упражнения\n• A\n• B\n• C\n• D\nИ ещё 2\n\n"
              "Чтобы вернуться к ним, нажмите «Отмена».");
    EXPECT_EQ(deferredPrompt(workout({list[0], list[6]})),
              "Остались отложенные упражнения\n• A\n\nЧтобы вернуться к ним, нажмите «Отмена».");
    EXPECT_FALSE(deferredPrompt(workout({list[6], exercise("H", {open()})})));
}

TEST(AdaptationName, TitleOrNameWithTheMachine) {
    EXPECT_EQ(adaptationName(exercise("жим лёжа")), "Жим лёжа");
    EXPECT_EQ(adaptationName(exercise("Своё движение")), "Своё движение");
    EXPECT_EQ(adaptationName(exercise("жим лёжа").copyWith({.machine = machine()})),
              "жим лёжа · Зал · Смит");
}

const WorkoutPreset& preset(const QString& name) {
    const WorkoutPreset* found = matchWorkoutPreset(name);
    if (!found)
        throw std::runtime_error("no preset");
    return *found;
}

TEST(Replacing, DoneSetsStayWithTheOldExercise) {
    const WorkoutExercise started =
        exercise("Жим лёжа", {doneSet(), doneSet(), warmup(open()), open(6), open()})
            .copyWith({.machine = machine(), .deferred = true, .restSeconds = 3});
    const WorkoutSession session = workout({exercise("Присед со штангой"), started});
    const auto replaced = replaceForToday(session, 1, preset("Жим гантелей лёжа"));
    ASSERT_TRUE(replaced);
    ASSERT_EQ(replaced->exercises.size(), 3);
    const WorkoutExercise& old = replaced->exercises[1];
    EXPECT_EQ(old.sets().size(), 2);
    EXPECT_FALSE(old.deferred());
    const WorkoutExercise& fresh = replaced->exercises[2];
    EXPECT_EQ(fresh.name(), "Жим гантелей лёжа");
    EXPECT_EQ(fresh.kind(), LoadKind::dumbbellPair);
    ASSERT_EQ(fresh.sets().size(), 3);
    EXPECT_TRUE(fresh.sets()[0].warmup());
    for (const WorkoutSet& set : fresh.sets()) {
        EXPECT_EQ(set.kg(), 0);
        EXPECT_EQ(set.reps(), 0);
        EXPECT_FALSE(set.done());
    }
    EXPECT_FALSE(fresh.machine());
    EXPECT_FALSE(fresh.restSeconds());
    EXPECT_EQ(replaced->focus, 2);
    EXPECT_EQ(replaced->message, "Замена только на сегодня · Жим гантелей лёжа");
}

TEST(Replacing, AnUntouchedExerciseGivesWayAndASharedPlanIsSeeded) {
    const WorkoutSession session =
        pairedWorkout({seedPartner(exercise("Жим лёжа", {open(), open()}))});
    const auto replaced = replaceForToday(session, 0, preset("Жим гантелей лёжа"));
    ASSERT_TRUE(replaced);
    ASSERT_EQ(replaced->exercises.size(), 1);
    EXPECT_EQ(replaced->focus, 0);
    EXPECT_EQ(replaced->exercises[0].partnerSets().size(), 2);
    EXPECT_TRUE(sharedTemplate(replaced->exercises[0]));
}

TEST(Replacing, RefusesWhatTheLimitsNameOrTheWorkoutHolds) {
    const struct {
        const char* what;
        WorkoutSession session;
        const char* preset;
        std::optional<QString> limit;
    } cases[] = {
        {"all done", workout({exercise("Жим лёжа", {doneSet()})}), "Жим гантелей лёжа",
         "Все подходы уже выполнены"},
        {"a group",
         workout(groupExercises({exercise("Жим лёжа"), exercise("Присед со штангой")}, {0, 1},
                                superset)),
         "Жим гантелей лёжа", "Сохраним всю группу вместе. Для замены сначала уберите объединение"},
        {"the partner's records", workout({exercise("Жим лёжа", {open()}, {doneSet()})}),
         "Жим гантелей лёжа", "Есть подходы напарника. Перенесите упражнение вместе с ними"},
        {"already present", workout({exercise("Жим лёжа", {open()}), exercise("Жим ногами")}),
         "Жим ногами", std::nullopt},
        {"finished",
         workout({exercise("Жим лёжа", {open()})}).copyWith({.finishedAt = platform::now()}),
         "Жим ногами", std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(replacementLimit(each.session.exercises().first()), each.limit);
        EXPECT_FALSE(replaceForToday(each.session, 0, preset(each.preset)));
        if (each.limit) {
            EXPECT_TRUE(machineAlternatives(each.session, 0, true, {}).isEmpty());
        }
    }
    // Present under another spelling is present too.
    const WorkoutSession spelled = workout({exercise("Присед"), exercise("ЖИМ  ЛЁЖА")});
    EXPECT_FALSE(replaceForToday(spelled, 0, preset("Жим лёжа")));
    // A copy that is no catalog preset is refused.
    const WorkoutPreset made("Жим лёжа стоя на руках", LoadKind::external, {});
    EXPECT_FALSE(replaceForToday(workout({exercise("A", {open()})}), 0, made));
}

QStringList titles(const QList<WorkoutPreset>& presets) {
    QStringList list;
    for (const WorkoutPreset& each : presets)
        list.append(each.title());
    return list;
}

TEST(Alternatives, TheWholeCatalogLessWhatIsPresentAndBestFirst) {
    const WorkoutSession session =
        workout({exercise("Жим лёжа", {open()}), exercise("Жим ногами")});
    const QList<WorkoutPreset> all = machineAlternatives(session, 0, true, {});
    EXPECT_EQ(all.size(), workoutPresets().size() - 2);
    const QStringList shown = titles(all);
    EXPECT_FALSE(shown.contains("Жим лёжа"));
    EXPECT_FALSE(shown.contains("Жим ногами"));
    // Chest presets come first, the one drawn like the bench press at the very top.
    const MuscleProfile& first = all.first().muscles();
    EXPECT_TRUE(first.primary.contains(MuscleGroup::chest));
    const qsizetype lastChest =
        std::distance(all.begin(), std::ranges::find_if(all, [](const WorkoutPreset& each) {
                          return !each.muscles().primary.contains(MuscleGroup::chest);
                      }));
    for (qsizetype i = lastChest; i < all.size(); ++i)
        EXPECT_FALSE(all[i].muscles().primary.contains(MuscleGroup::chest)) << all[i].title();
}

TEST(Alternatives, SimilarOnesShareTheGroupAndTheRegion) {
    const WorkoutSession session = workout({exercise("Жим штанги на наклонной скамье", {open()})});
    const QList<WorkoutPreset> similar = machineAlternatives(session, 0, false, {});
    ASSERT_FALSE(similar.isEmpty());
    for (const WorkoutPreset& each : similar) {
        EXPECT_TRUE(each.muscles().primary.contains(MuscleGroup::chest)) << each.title();
        EXPECT_TRUE(each.muscles().primaryFocus.contains(MuscleFocus::upperChest)) << each.title();
    }
    const QList<WorkoutPreset> searched = machineAlternatives(session, 0, false, "гантел");
    for (const WorkoutPreset& each : searched)
        EXPECT_TRUE(workoutNameMatches(each.name(), "гантел"));
    EXPECT_LT(searched.size(), similar.size());
}

TEST(Alternatives, ARegionTemplateNarrowsTheRegions) {
    const WorkoutExercise press = exercise("Жим штанги стоя", {open()});
    const WorkoutSession plain = workout({press});
    const WorkoutSession fromRegion = WorkoutSession::start(
        {.source = WorkoutSource{.programId = "local-focus-region-sideDelts", .dayId = "w1-d1"},
         .exercises = {press}});
    const WorkoutTemplateFacts facts = workoutTemplateFacts(fromRegion);
    ASSERT_EQ(facts.region, MuscleFocus::sideDelts);
    ASSERT_EQ(facts.group, MuscleGroup::shoulders);
    // Both regions of the press, or only the one the template trains.
    EXPECT_TRUE(
        titles(machineAlternatives(plain, 0, false, {})).contains("Подъём гантелей перед собой"));
    const QList<WorkoutPreset> narrowed = machineAlternatives(fromRegion, 0, false, {}, facts);
    ASSERT_FALSE(narrowed.isEmpty());
    for (const WorkoutPreset& each : narrowed)
        EXPECT_TRUE(each.muscles().primaryFocus.contains(MuscleFocus::sideDelts)) << each.title();
    // The region's presets rise above the rest of the catalog.
    const QList<WorkoutPreset> all = machineAlternatives(fromRegion, 0, true, {}, facts);
    EXPECT_TRUE(all.first().muscles().primaryFocus.contains(MuscleFocus::sideDelts));
}

TEST(Alternatives, EqualScoresGoByCodeUnits) {
    // An exercise outside the catalog has no muscles and no guide: every preset, each with a
    // guide of its own, scores the 1 of another gear, so the titles alone decide.
    const QList<WorkoutPreset> all =
        machineAlternatives(workout({exercise("Своё движение", {open()})}), 0, true, {});
    ASSERT_EQ(all.size(), workoutPresets().size());
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QString& a = all[i - 1].title();
        const QString& b = all[i].title();
        EXPECT_TRUE(std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                                 b.utf16() + b.size()))
            << a << " / " << b;
    }
}

} // namespace
} // namespace veltram::test
