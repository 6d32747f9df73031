#include "energy/energy_diary.h"

#include "tests/body/body_samples.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

const QDate day{2024, 5, 14};

TEST(EnergyDiaryTest, MinutesLabels) {
    const std::pair<qint64, QString> cases[] = {
        {0, "0 мин"}, {45, "45 мин"}, {60, "1 ч"}, {90, "1 ч 30 мин"}, {1440, "24 ч"}};
    for (const auto& [minutes, label] : cases)
        EXPECT_EQ(energyMinutesLabel(minutes), label) << minutes;
}

TEST(EnergyDiaryTest, TheNumberFieldsReadOnlyZeroAsZero) {
    const struct {
        QString text;
        bool decimals;
        qint64 min;
        qint64 max;
        std::optional<double> read;
        QString message;
    } cases[] = {
        {"0", false, 0, 30000, 0, ""},
        {"0,0", false, 0, 30000, std::nullopt, "Введите число от 0 до 30000"},
        {"00", false, 0, 144000, std::nullopt, "Введите число от 0 до 144000"},
        {"-0", false, 0, 30000, std::nullopt, "Введите число от 0 до 30000"},
        {"2500,5", false, 0, 30000, std::nullopt, "Введите число от 0 до 30000"},
        {"30001", false, 0, 30000, 30001, "Введите число от 0 до 30000"},
        {"144000", false, 0, 144000, 144000, ""},
        {"82,5", true, 30, 350, 82.5, ""},
        {"82.5", true, 30, 350, 82.5, ""},
        {"  70 ", true, 30, 350, 70, ""},
        {"82,5,1", true, 30, 350, std::nullopt, "Введите число от 30 до 350"},
        {"1e2", true, 30, 350, std::nullopt, "Введите число от 30 до 350"},
        {"29,9", true, 30, 350, 29.9, "Введите число от 30 до 350"},
        {"", true, 30, 350, std::nullopt, "Введите число от 30 до 350"},
    };
    for (const auto& test : cases) {
        const std::optional<double> read = readEnergyNumber(test.text, test.decimals);
        EXPECT_EQ(read, test.read) << test.text.toStdString();
        EXPECT_EQ(energyBoundsMessage(read, test.min, test.max), test.message)
            << test.text.toStdString();
    }
}

TEST(EnergyDiaryTest, TheWeightOfADayByPreference) {
    const EnergyProfile profile(
        {.sex = NutritionSex::male, .ageYears = 30, .heightCm = 180, .weightKg = 90});
    const QList<BodyMeasurement> measurements = {
        measured(3, day.addDays(1), 70), // after the day: never
        measured(2, day.addDays(-1), 400),
        measured(1, day.addDays(-5), 75),
    };
    const std::optional<BodyMeasurement> newest = energyMeasurementOn(measurements, day);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->id(), 2);
    // Out of range, and older measurements are not searched: the profile's weight counts.
    EXPECT_EQ(energyMeasuredWeight(newest), std::nullopt);
    const std::optional<EnergyWeight> fromProfile =
        energyWeightFor(EnergyDay(day), energyMeasuredWeight(newest), profile);
    ASSERT_TRUE(fromProfile);
    EXPECT_EQ(fromProfile->kg, 90);
    EXPECT_EQ(fromProfile->source, EnergyWeightSource::profile);

    const std::optional<double> measured75 =
        energyMeasuredWeight(energyMeasurementOn(measurements, day.addDays(-2)));
    EXPECT_EQ(measured75, 75);
    EXPECT_EQ(energyWeightFor(EnergyDay(day), measured75, profile)->source,
              EnergyWeightSource::measurements);
    const EnergyDay weighed(EnergyDay::Fields{.date = day, .weightKg = 81});
    EXPECT_EQ(energyWeightFor(weighed, measured75, profile)->kg, 81);
    EXPECT_EQ(energyWeightFor(EnergyDay(day), std::nullopt, std::nullopt), std::nullopt);
}

TEST(EnergyDiaryTest, CorrectionsOfJournalWorkouts) {
    const WorkoutEnergyOverride plainExclusion({.excluded = true});
    const WorkoutEnergyOverride typed({.minutes = 50, .manualDuration = true});
    EXPECT_EQ(toggledWorkout({}, "a"), WorkoutEnergyOverrides({{"a", plainExclusion}}));
    EXPECT_EQ(toggledWorkout({{"a", plainExclusion}}, "a"), WorkoutEnergyOverrides());
    const WorkoutEnergyOverrides excludedTyped = toggledWorkout({{"a", typed}}, "a");
    EXPECT_TRUE(excludedTyped.at("a").excluded());
    EXPECT_EQ(excludedTyped.at("a").minutes(), 50);
    EXPECT_EQ(toggledWorkout(excludedTyped, "a").at("a"), typed);

    const EnergyActivity sameMinutesHarder({.kind = EnergyActivityKind::strength,
                                            .minutes = 45,
                                            .intensity = EnergyIntensity::vigorous});
    const std::optional<WorkoutEnergyOverride> harder =
        editedWorkout(std::nullopt, 45, sameMinutesHarder);
    ASSERT_TRUE(harder);
    EXPECT_EQ(harder->minutes(), std::nullopt);
    EXPECT_EQ(harder->intensity(), EnergyIntensity::vigorous);
    EXPECT_EQ(editedWorkout(std::nullopt, 45,
                            EnergyActivity({.kind = EnergyActivityKind::strength, .minutes = 45})),
              std::nullopt);
    const std::optional<WorkoutEnergyOverride> longer = editedWorkout(
        harder, 45, EnergyActivity({.kind = EnergyActivityKind::strength, .minutes = 70}));
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->minutes(), 70);
    EXPECT_TRUE(longer->manualDuration());
    EXPECT_EQ(longer->intensity(), EnergyIntensity::moderate);
}

TEST(EnergyDiaryTest, ReusingThePreviousDayCopiesItsRoutineSleepAndRest) {
    const auto activity = [](EnergyActivityKind kind, qint64 minutes) {
        return EnergyActivity({.kind = kind, .minutes = minutes});
    };
    const EnergyDay previous(EnergyDay::Fields{
        .date = day.addDays(-1),
        .intakeKcal = 2000,
        .routine = EnergyRoutine::onFeet,
        .activities = {
            activity(EnergyActivityKind::sleep, 400), activity(EnergyActivityKind::walking, 30),
            activity(EnergyActivityKind::rest, 60), activity(EnergyActivityKind::sleep, 40)}});
    const EnergyDay shown(
        EnergyDay::Fields{.date = day, .activities = {activity(EnergyActivityKind::sleep, 480)}});
    const EnergyDay reused = reusedRoutine(shown, previous);
    EXPECT_EQ(reused.routine(), EnergyRoutine::onFeet);
    EXPECT_EQ(reused.intakeKcal(), std::nullopt);
    EXPECT_EQ(reused.activities(), QList<EnergyActivity>({activity(EnergyActivityKind::sleep, 480),
                                                          activity(EnergyActivityKind::rest, 60)}));
    EXPECT_EQ(reusedRoutine(EnergyDay(day), previous).activities().size(), 3);
}

TEST(EnergyDiaryTest, UndoTexts) {
    const EnergyDay full(EnergyDay::Fields{
        .date = day,
        .intakeKcal = 2000,
        .activities = {EnergyActivity({.kind = EnergyActivityKind::rest, .minutes = 30})},
        .walkingSteps = 0});
    EXPECT_EQ(energyUndoText(full, full.copyWith({.activities = QList<EnergyActivity>()})),
              "Занятие удалено");
    EXPECT_EQ(energyUndoText(full, full.copyWith({.clearIntakeKcal = true})), "Значение удалено");
    EXPECT_EQ(energyUndoText(full, full.copyWith({.clearWalkingSteps = true})), "Значение удалено");
    EXPECT_EQ(energyUndoText(full, full.copyWith({.intakeKcal = 1500})), std::nullopt);
}

TEST(EnergyDiaryTest, TheWeightTrendOfThreeWeeks) {
    const QList<BodyMeasurement> measurements = {
        measured(6, day, 79.2),
        measured(5, day.addDays(-1), 79.1),
        measured(4, day.addDays(-10), 60), // the middle week is not used
        measured(3, day.addDays(-19), 80.3),
        measured(2, day.addDays(-20), 80.0),
        measured(1, day.addDays(-20), 99), // a second one of the same date: the first counts
    };
    EXPECT_EQ(energyWeightTrend(day, measurements), EnergyWeightTrend({80.2, 79.2, -1}));
    EXPECT_EQ(energyWeightTrend(day, measurements.mid(1)), std::nullopt);
    EXPECT_EQ(energySignedKcal(-0.4), "0 ккал");
    EXPECT_EQ(energySignedKcal(0.5), "+1 ккал");
    EXPECT_EQ(energySignedKcal(-12.5), "-13 ккал");
}

} // namespace
} // namespace veltram::test
