/*
 * Checks the lookup that leads from an exercise name to its guide with texts, picture, pose, gear
 * and grip. The preset list drives the broad checks, where presets must not share a picture or a
 * pair of texts, and tables of single names pin the details, the counting per side and the title
 * shown for an exercise. The lookup answers with a null pointer when a name has no guide, so the
 * tests that read fields directly go through a helper that throws instead. The expected totals
 * belong to the preset list and change with it.
 */
#include "workouts/workout_exercise_guide.h"

#include "tests/workouts/workout_samples.h"

#include <QSet>

namespace veltram::test {
namespace {

const ExerciseGuide& guideOf(const QString& name) {
    const ExerciseGuide* guide = workoutExerciseGuide(name);
    // An ASSERT macro needs a function returning void, so a missing guide is reported by an
    // exception, which GoogleTest counts as a failure of the running test.
    if (!guide)
        throw std::runtime_error("no guide for " + name.toStdString());
    return *guide;
}

TEST(ExerciseGuide, EveryPresetHasOneGuideWithItsOwnTextsAndImage) {
    // A set drops duplicates, so two presets sharing a picture would leave its size one short of
    // the total checked below.
    QSet<QString> images;
    QSet<QString> texts;
    for (const WorkoutPreset& preset : workoutPresets()) {
        SCOPED_TRACE(preset.name().toStdString());
        const ExerciseGuide* guide = workoutExerciseGuide(preset.name());
        // Leaves the test on null, before the lines below dereference the pointer.
        ASSERT_TRUE(guide);
        // Compares addresses: name and title must reach the same guide object, not just equal
        // ones.
        EXPECT_EQ(workoutExerciseGuide(preset.title()), guide);
        EXPECT_TRUE(guide->start.endsWith(u'.'));
        EXPECT_TRUE(guide->movement.endsWith(u'.'));
        images.insert(guide->imageId);
        // The separator marks where the first text ends; without it "A." with "B. C." and "A. B."
        // with "C." could run together alike.
        texts.insert(guide->start + u'|' + guide->movement);
    }
    EXPECT_EQ(images.size(), 153);
    EXPECT_EQ(texts.size(), 153);
    // Matching a preset is not enough to get a guide: this name matches one and still yields null.
    EXPECT_FALSE(workoutExerciseGuide("Жим в тренажёре"));
    EXPECT_TRUE(matchWorkoutPreset("Жим в тренажёре"));
    EXPECT_FALSE(workoutExerciseGuide("Мой жим"));
}

TEST(ExerciseGuide, AnAliasFindsThePresetsGuide) {
    const ExerciseGuide& pullUp = guideOf("подтягивание");
    EXPECT_EQ(pullUp.pose, GuidePose::pullUp);
    EXPECT_EQ(pullUp.gear, GuideGear::pullupBar);
    EXPECT_EQ(pullUp.grip, GuideGrip::overhand);
    EXPECT_EQ(pullUp.setup, GuideSetup::standard);
    EXPECT_EQ(pullUp.imageId, "atlas-026");

    // Written with е where the preset's title has ё, and in lower case, yet it finds the same
    // guide.
    const ExerciseGuide& bench = guideOf("жим лежа");
    EXPECT_EQ(bench.start, "Лягте на горизонтальную скамью, упритесь стопами в пол и возьмите гриф "
                           "чуть шире плеч.");
    EXPECT_EQ(bench.imageAsset(), "assets/exercise_guides/bench-press.webp");
    EXPECT_EQ(guideOf("Присед со штангой").imageAsset(), "assets/exercise_guides/back-squat.webp");
    EXPECT_EQ(guideOf("Жим Паллофа в кроссовере").imageId, "atlas-151");
    EXPECT_EQ(guideOf("Становая тяга").imageId, "atlas-002");
    EXPECT_EQ(guideOf("Гоблет присед").imageId, "goblet-squat");

    const ExerciseGuide& row = guideOf("Тяга гантели одной рукой");
    EXPECT_EQ(row.pose, GuidePose::row);
    EXPECT_EQ(row.gear, GuideGear::dumbbell);
    EXPECT_EQ(row.setup, GuideSetup::supported);
    EXPECT_EQ(row.grip, GuideGrip::neutral);
    EXPECT_EQ(label(row.gear), "Гантель");
    EXPECT_EQ(label(row.grip), "Нейтральный хват");
    EXPECT_EQ(label(GuideGear::none), "");
    EXPECT_EQ(qualifiedEnumName(GuideSetup::copenhagen), "GuideSetup.copenhagen");
}

TEST(ExerciseGuide, CountsRepetitionsPerSideForSidedPosesToo) {
    const struct {
        // In these rows perSide brings repsPerSide() with it, but not the reverse: the split squat
        // has the flag unset and still counts each side.
        QString name;
        bool perSide;
        bool repsPerSide;
    } cases[] = {
        {"Болгарский сплит-присед", false, true},
        {"Жим лёжа", false, false},
        {"Тяга гантели одной рукой", true, true},
        {"Выпады в ходьбе с гантелями", false, true},
        {"Боковые выпады с гантелью", false, true},
        {"Зашагивания без отягощения", false, true},
        {"Повороты корпуса в кроссовере", false, true},
        {"Жим Паллофа в кроссовере", false, true},
        {"Подъём на носок на одной ноге", true, true},
        {"Подъём на носки без отягощения", false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        EXPECT_EQ(guideOf(each.name).perSide, each.perSide);
        EXPECT_EQ(guideOf(each.name).repsPerSide(), each.repsPerSide);
    }
    // Totals the rule over the whole preset list, so a change that spares the ten names above
    // still shows up.
    int perSide = 0;
    for (const WorkoutPreset& preset : workoutPresets())
        perSide += guideOf(preset.name()).repsPerSide() ? 1 : 0;
    EXPECT_EQ(perSide, 39);
}

// The note on weight stays only while the load kind agrees with it: "общий вес" appears for
// external and goes for bodyweight. An alias is replaced by the preset's title, and a name that
// matches nothing comes back untouched, outer spaces included.
TEST(WorkoutExerciseTitle, ShowsTheTitleUnlessTheWeightNoteWouldBeWrong) {
    const auto title = [](QString name, LoadKind kind) {
        return workoutExerciseTitle(exercise(name).copyWith({.kind = kind}));
    };
    const std::tuple<QString, LoadKind, QString> cases[] = {
        {"Болгарский сплит-присед", LoadKind::external, "Болгарский сплит-присед · общий вес"},
        {"Болгарский сплит-присед", LoadKind::bodyweight, "Болгарский сплит-присед"},
        {"болгарские выпады", LoadKind::dumbbellPair, "Болгарский сплит-присед"},
        {"Болгарский сплит-присед с гантелями", LoadKind::dumbbellPair,
         "Болгарский сплит-присед с гантелями · вес одной гантели"},
        {"Болгарский сплит-присед с гантелями", LoadKind::external,
         "Болгарский сплит-присед с гантелями"},
        {"Разгибание рук над головой на блоке", LoadKind::dumbbellPair,
         "Разгибание рук стоя из-за головы в кроссовере"},
        {"жим лежа", LoadKind::external, "Жим лёжа"},
        {"Жим лёжа", LoadKind::dumbbellPair, "Жим лёжа"},
        {"  Мой жим ", LoadKind::external, "  Мой жим "},
    };
    for (const auto& [name, kind, expected] : cases)
        EXPECT_EQ(title(name, kind), expected) << name.toStdString();
}

} // namespace
} // namespace veltram::test
