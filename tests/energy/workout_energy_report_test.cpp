#include "energy/workout_energy_report.h"

#include "energy/workout_energy.h"

#include "tests/body/body_samples.h"
#include "tests/energy/energy_workout_samples.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate day{2025, 3, 10};

class WorkoutEnergyReportTest : public testing::Test {
protected:
    std::optional<QString> report(const WorkoutSession& workout,
                                  const QList<WorkoutSession>& history = {}, bool partial = false) {
        return await(readWorkoutEnergyReport(workout, history, partial, journal, measurements));
    }

    void put(const EnergyDay& energyDay) {
        await(journal.replaceDay(EnergyDay(energyDay.date()), energyDay));
    }

    static EnergyProfile profile(std::optional<double> weight = 80) {
        return EnergyProfile(
            {.sex = NutritionSex::male, .ageYears = 30, .heightCm = 180, .weightKg = weight});
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    DailyEnergyJournal journal;
    MeasurementJournal measurements;
};

TEST_F(WorkoutEnergyReportTest, NoneWithoutADayAProfileOrAFinish) {
    const WorkoutSession workout = finishedWorkout("a", day, {18, 0}, 60min);
    EXPECT_EQ(report(workout), std::nullopt);
    put(EnergyDay(EnergyDay::Fields{.date = day, .intakeKcal = 2500}));
    EXPECT_EQ(report(workout), std::nullopt);
    await(journal.saveProfile(profile()));
    EXPECT_NE(report(workout), std::nullopt);
    const WorkoutSession open({.id = "o", .startedAt = workout.startedAt()});
    EXPECT_EQ(report(open), std::nullopt);
    await(journal.saveProfile(profile(std::nullopt)));
    EXPECT_EQ(report(workout), std::nullopt);
}

TEST_F(WorkoutEnergyReportTest, TheSharedWorkoutCountsBesideTheDayAndItsHistory) {
    await(journal.saveProfile(profile()));
    const WorkoutSession shared = finishedWorkout("shared", day, {18, 0}, 60min);
    const WorkoutSession earlier = finishedWorkout("earlier", day, {8, 0}, 30min);
    const EnergyDay energyDay(EnergyDay::Fields{.date = day, .intakeKcal = 2500});
    put(energyDay);
    const EnergyProfile person = profile();
    const auto expected = [&](const QList<EnergyActivity>& workouts, bool partial) {
        return energyReportText(
            energyDay, summarizeEnergy(energyDay, workouts, person.restingKcal(80), 80), partial);
    };
    const EnergyActivity hour({.kind = EnergyActivityKind::strength, .minutes = 60});
    const EnergyActivity half({.kind = EnergyActivityKind::strength, .minutes = 30});
    // Just finished, the workout is not in the history yet and still counts.
    EXPECT_EQ(report(shared, {earlier}), expected({half, hour}, false));
    EXPECT_EQ(report(shared, {earlier, shared}, true), expected({half, hour}, true));
    EXPECT_TRUE(report(shared, {}, true)->startsWith("Предварительная оценка за сутки"));

    // Excluded on the day, it adds nothing and the rest of the day stays.
    await(journal.replaceDay(
        energyDay,
        energyDay.copyWith({.workoutOverrides = WorkoutEnergyOverrides{
                                {"shared", WorkoutEnergyOverride({.excluded = true})}}})));
    const EnergyDay excluded = *await(journal.readDay(day));
    EXPECT_EQ(report(shared, {earlier}),
              energyReportText(
                  excluded, summarizeEnergy(excluded, {half}, person.restingKcal(80), 80), false));
}

TEST_F(WorkoutEnergyReportTest, AnUnusableDayWeightGivesWayToTheMeasurementOrTheProfile) {
    await(journal.saveProfile(profile(90)));
    const WorkoutSession shared = finishedWorkout("shared", day, {18, 0}, 60min);
    const EnergyDay light(EnergyDay::Fields{.date = day, .intakeKcal = 2000});
    put(light);
    const auto withWeight = [&](double kg) {
        const EnergyActivity hour({.kind = EnergyActivityKind::strength, .minutes = 60});
        return energyReportText(
            light, summarizeEnergy(light, {hour}, profile(90).restingKcal(kg), kg), false);
    };
    EXPECT_EQ(report(shared), withWeight(90));
    await(measurements.add(given(day.addDays(-1), 76)));
    EXPECT_EQ(report(shared), withWeight(76));
    await(measurements.add(given(day, 25)));
    EXPECT_EQ(report(shared), withWeight(90));
}

} // namespace
} // namespace veltram::test
