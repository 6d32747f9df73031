#include "tests/support/fake_random_source.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

namespace veltram::test {
namespace {

TEST(WorkoutExercise, KeyFoldsTheNameAndTellsKindsAndMachinesApart) {
    const WorkoutExercise press = exercise(" Жим \u00a0ЛЁЖА\t");
    EXPECT_EQ(press.key(), "external:жим лежа");
    EXPECT_EQ(press.copyWith({.kind = LoadKind::dumbbellPair}).key(), "dumbbellPair:жим лежа");
    EXPECT_EQ(press.displayName(), press.name());

    const WorkoutExercise onMachine = exercise("Жим").copyWith({.machine = machine()});
    EXPECT_EQ(onMachine.baseKey(), "external:жим");
    EXPECT_EQ(onMachine.key(), "external:жим|machine=m1");
    EXPECT_EQ(onMachine.displayName(), "Жим · Зал · Смит");
}

TEST(MachineStamp, SettingsListWhatIsGiven) {
    const auto settings = [](QString seat, QString stop, QString note) {
        return MachineStamp({"m", "Зал", "Смит", seat, stop, note}).settings();
    };
    EXPECT_EQ(settings("", "", ""), "");
    EXPECT_EQ(settings("", "", "узкий хват"), "узкий хват");
    EXPECT_EQ(settings("4", "2", "x"), "Сиденье / спинка · 4   •   Ограничитель · 2   •   x");
}

TEST(WorkoutSet, CanCompleteNeedsRepetitionsBothSidesAndALoad) {
    const struct {
        WorkoutSet::Fields set;
        bool withWeight;
        bool withBody;
    } cases[] = {
        {{.kg = 20, .reps = 1}, true, true},
        {{.kg = 20, .leftReps = 5, .rightReps = 0}, true, true},
        {{.kg = 0, .reps = 5}, false, true},
        {{.kg = 20, .reps = 0}, false, false},
        {{.kg = 20, .leftReps = 5}, false, false},
        {{.kg = 20, .leftReps = 5, .rightReps = -1}, false, false},
        {{.kg = -1, .reps = 5}, false, false},
        {{.kg = qInf(), .reps = 5}, false, false},
        {{.kg = qQNaN(), .reps = 5}, false, false},
        {{.kg = 1e308, .reps = 5}, false, false},
        {{.kg = 20, .reps = 5, .bodyWeightKg = qInf()}, true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        const WorkoutSet set(each.set);
        EXPECT_EQ(set.canComplete(LoadKind::external), each.withWeight);
        EXPECT_EQ(set.canComplete(LoadKind::dumbbellPair), each.withWeight);
        EXPECT_EQ(set.canComplete(LoadKind::bodyweight), each.withBody);
    }
}

TEST(WorkoutSet, CopiesKeepTheInvariants) {
    const WorkoutSet set({.kg = 20,
                          .reps = 99,
                          .leftReps = 6,
                          .rightReps = 5,
                          .done = true,
                          .bodyWeightKg = 80,
                          .rir = 2});
    using Reps = std::tuple<qint64, std::optional<qint64>, std::optional<qint64>>;
    const auto reps = [](const WorkoutSet& copy) {
        return Reps(copy.reps(), copy.leftReps(), copy.rightReps());
    };
    EXPECT_EQ(reps(set), Reps(11, 6, 5));
    EXPECT_EQ(reps(set.copyWith({.reps = 10})), Reps(10, std::nullopt, std::nullopt));
    EXPECT_EQ(reps(set.copyWith({.leftReps = 7})), Reps(12, 7, 5));
    EXPECT_EQ(reps(set.copyWith({.reps = 10, .leftReps = 7})), Reps(7, 7, std::nullopt));

    EXPECT_EQ(textOf(set.copyWith({})), textOf(set));
    EXPECT_EQ(set.copyWith({.rir = 5}).rir(), 5);
    for (const WorkoutSet::Changes& changes : std::initializer_list<WorkoutSet::Changes>{
             {.done = false}, {.warmup = true}, {.rir = 6}, {.rir = 1, .clearRir = true}})
        EXPECT_FALSE(set.copyWith(changes).rir());
    EXPECT_FALSE(set.copyWith({.bodyWeightKg = 70, .clearBodyWeight = true}).bodyWeightKg());
}

TEST(WorkoutExercise, CopiesKeepWhatIsNotGivenAndClearingWins) {
    WorkoutExercise::Changes all{.machine = machine(),
                                 .block = TrainingBlock{"b"},
                                 .primaryMuscle = MuscleGroup::abs,
                                 .restSeconds = 90};
    const WorkoutExercise plain = exercise("Жим", {doneSet()}, {plannedSet()});
    const WorkoutExercise full = plain.copyWith(all);
    EXPECT_TRUE(full.machine() && full.block() && full.primaryMuscle() && full.restSeconds());
    EXPECT_EQ(textOf(full.copyWith({})), textOf(full));

    all.clearMachine = all.clearBlock = all.clearPrimaryMuscle = all.clearRestSeconds = true;
    EXPECT_EQ(textOf(full.copyWith(all)), textOf(plain));
}

TEST(WorkoutSession, OnlyAPairedWorkoutHasAPartnersTurn) {
    const WorkoutSession paired = pairedWorkout({}, true);
    EXPECT_TRUE(paired.copyWith({.title = "x"}).partnerTurn());
    EXPECT_FALSE(paired.copyWith({.paired = false}).partnerTurn());
    EXPECT_FALSE(workout().copyWith({.partnerTurn = true}).partnerTurn());
    EXPECT_FALSE(WorkoutSession({.partnerTurn = true}).partnerTurn());
}

TEST(WorkoutTotals, CountWorkingSetsByTheLoadKind) {
    const WorkoutExercise sample =
        exercise("x",
                 {doneSet(10, 5).copyWith({.bodyWeightKg = 80}), doneSet(20, 10), warmup(doneSet()),
                  doneSet(60, 0), plannedSet()},
                 {doneSet()});
    EXPECT_EQ(sample.totals(), (WorkoutTotals{2, 15, 250, 1}));
    EXPECT_EQ(sample.copyWith({.kind = LoadKind::dumbbellPair}).totals().tonnage, 500);
    EXPECT_EQ(sample.copyWith({.kind = LoadKind::bodyweight}).totals().tonnage, 650);
    EXPECT_EQ(exercise("x", {plannedSet()}).totals(), WorkoutTotals());
}

TEST(WorkoutTotals, CountEachExerciseOncePerMachine) {
    const WorkoutSession session = pairedWorkout({
        exercise("Жим лёжа", {doneSet(10, 1)}),
        exercise("жим лежа", {doneSet(10, 2)}, {doneSet(5, 3)}),
        exercise("Жим лёжа", {doneSet(10, 4)}).copyWith({.machine = machine()}),
        exercise("Тяга", {plannedSet()}, {doneSet(5, 5)}),
    });
    EXPECT_EQ(session.totals(), (WorkoutTotals{3, 7, 70, 2}));
    EXPECT_EQ(session.partnerTotals(), (WorkoutTotals{2, 8, 40, 2}));
    EXPECT_EQ(workout().partnerTotals(), WorkoutTotals());
}

TEST(WorkoutTotals, HaveWorkingSetsExactlyWhenTheyCountOne) {
    const struct {
        WorkoutSession session;
        bool worked;
    } cases[] = {
        {workout({}), false},
        {workout({exercise("Жим", {plannedSet(), warmup(doneSet())})}), false},
        {workout({exercise("Жим", {doneSet(60, 0)})}), false},
        {pairedWorkout({exercise("Тяга", {plannedSet()}, {doneSet()})}), false},
        {pairedWorkout({exercise("Тяга", {plannedSet()}, {doneSet()})}, true), false},
        {workout(
             {exercise("Жим", {plannedSet()}), exercise("Тяга", {warmup(doneSet()), doneSet()})}),
         true},
    };
    for (const auto& [session, worked] : cases) {
        EXPECT_EQ(session.hasWorkingSets(), worked) << textOf(session).toStdString();
        EXPECT_EQ(session.totals().sets > 0, worked);
    }
}

TEST(WorkoutSession, StartsNowWithAFreshId) {
    const ScopedFakeClock clock;
    const ScopedFakeRandomSource random;
    EXPECT_EQ(textOf(WorkoutSession::start()),
              R"({"version":1,"id":"000102030405060708090a0b0c0d0e0f","title":"Тренировка",)"
              R"("startedAt":"2025-03-01T12:00:00.000Z","finishedAt":null,"source":null,)"
              R"("exercises":[]})");
}

TEST(WorkoutSession, RepeatPlansTheOwnSetsAgain) {
    const WorkoutSet recorded(
        {.kg = 20, .leftReps = 6, .rightReps = 5, .done = true, .bodyWeightKg = 80, .rir = 2});
    const WorkoutExercise lunges =
        exercise("Выпады").copyWith({.machine = machine(), .restSeconds = 90});
    const WorkoutSource source{.programId = "p"};
    const WorkoutSession old({
        .id = "old",
        .title = "Ноги",
        .finishedAt = Instant(),
        .source = source,
        .readiness = WorkoutReadiness::tired,
        .unfinishedPlan = QList<WorkoutPlanGap>(),
        .exercises = {linked(lunges, BlockKind::superset)
                          .copyWith({.deferred = true,
                                     .sets = QList{warmup(doneSet()), recorded},
                                     .partnerSets = QList{doneSet()}}),
                      linked(exercise("Только напарник", {}, {doneSet()}), BlockKind::superset),
                      linked(exercise("Без подходов"), BlockKind::drop, "d")},
        .paired = true,
    });

    const Instant now = instant("2025-03-08T10:00Z");
    const WorkoutSession again = old.repeat(now);

    EXPECT_EQ(again.id().size(), 32);
    const WorkoutSet planned({.kg = 20, .leftReps = 6, .rightReps = 5});
    EXPECT_EQ(textOf(again),
              textOf(WorkoutSession({
                  .id = again.id(),
                  .title = "Ноги",
                  .startedAt = now,
                  .source = source,
                  .exercises = {lunges.copyWith({.sets = QList{warmup(plannedSet()), planned}}),
                                old.exercises()[2]},
              })));
}

TEST(WorkoutBlocks, OnlyBlocksOfAFittingSizeKeepTheirLinks) {
    using enum BlockKind;
    const std::tuple<BlockKind, int, bool> cases[] = {
        {superset, 1, false}, {superset, 2, true}, {superset, 3, false}, {drop, 1, true},
        {drop, 2, false},     {circuit, 1, false}, {circuit, 2, true},   {circuit, 4, true},
    };
    for (const auto& [kind, members, valid] : cases) {
        QList<WorkoutExercise> given;
        QList<WorkoutExercise> unlinked;
        for (int i = 0; i < members; ++i) {
            const WorkoutExercise between = linked(exercise("y"), drop, QString::number(i));
            given << linked(exercise("x"), kind) << between;
            unlinked << exercise("x") << between;
        }
        EXPECT_EQ(textOf(normalizeBlocks(given)), textOf(valid ? given : unlinked));
    }
}

TEST(WorkoutStartOn, UsesLocalDays) {
    for (const char* name : {"UTC", "Europe/Berlin", "America/Los_Angeles"}) {
        SCOPED_TRACE(name);
        const ScopedTimeZone zone(name);
        const ScopedFakeClock clock;
        const Instant now = instant("2025-03-31T00:10:45.5");
        clock->set(now);

        EXPECT_EQ(workoutStartOn(std::nullopt, 600), now);
        EXPECT_EQ(workoutStartOn(QDate(2025, 3, 31), 600), now);
        EXPECT_EQ(workoutStartOn(QDate(2025, 4, 1)), now);
        EXPECT_EQ(workoutStartOn(QDate(2025, 3, 30), 1110), instant("2025-03-30T18:30"));
        EXPECT_EQ(workoutStartOn(QDate(2025, 3, 30)), instant("2025-03-30T00:10"));
    }
}

TEST(WorkoutStartOn, MovesASkippedHourForward) {
    const ScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(workoutStartOn(QDate(2025, 3, 30), 150, instant("2025-04-02T12:00")),
              instant("2025-03-30T03:30+02:00"));
}

} // namespace
} // namespace veltram::test
