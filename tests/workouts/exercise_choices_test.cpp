#include "tests/workouts/workout_samples.h"
#include "workouts/exercise_choices.h"
#include "workouts/session_tools.h"

#include <gtest/gtest.h>

namespace veltram::test {
namespace {

QStringList keysOf(const ExerciseChoices& choices, qsizetype count) {
    QStringList keys;
    for (const auto& choice : choices.choices()) {
        if (keys.size() == count)
            break;
        keys.append(choice.key + (choice.recent ? " (recent)" : ""));
    }
    return keys;
}

WorkoutExercise onMachine(QString name) {
    return exercise(name, {doneSet()}).copyWith({.machine = machine()});
}

TEST(ExerciseChoicesTest, RecentComeFirstNewestFirstAndPresetsKeepTheirPlace) {
    const QString bench = WorkoutExercise({.name = "Жим лёжа"}).key();
    const QString squat = WorkoutExercise({.name = "Присед со штангой"}).key();
    const QString own = WorkoutExercise({.name = "Мой жим"}).key();
    const QString firstPreset = workoutPresets()[0].key();
    struct Case {
        const char* name;
        QList<WorkoutSession> history;
        QStringList expected;
    };
    const WorkoutExercise ownDone = exercise("Мой жим", {doneSet()});
    // The first preset that is neither of the two recorded ones.
    QString remaining;
    for (const WorkoutPreset& preset : workoutPresets())
        if (preset.key() != bench && preset.key() != squat) {
            remaining = preset.key();
            break;
        }
    const Case cases[] = {
        {"no history: the presets in catalog order",
         {},
         {firstPreset, workoutPresets()[1].key(), workoutPresets()[2].key()}},
        {"the newest workout first, a preset at its recent place",
         {workout({ownDone, exercise("Жим лёжа", {doneSet()})}),
          workout({exercise("Присед со штангой", {doneSet()})})},
         {own + " (recent)", bench + " (recent)", squat + " (recent)", remaining}},
        {"one done by the partner alone is skipped",
         {workout({exercise("Мой жим", {}, {doneSet()}), exercise("Жим лёжа", {doneSet()})})},
         {bench + " (recent)", firstPreset == bench ? workoutPresets()[1].key() : firstPreset}},
        {"the same exercise on a machine is a choice of its own",
         {workout({onMachine("Мой жим"), ownDone})},
         {onMachine("Мой жим").key() + " (recent)", own + " (recent)", firstPreset}},
    };
    for (const Case& test : cases) {
        const ExerciseChoices choices(test.history, {});
        EXPECT_EQ(keysOf(choices, test.expected.size()), test.expected) << test.name;
    }
    // 153 presets in all, each key once.
    const ExerciseChoices mixed(cases[1].history, {});
    EXPECT_EQ(mixed.choices().size(), 154);
    EXPECT_EQ(ExerciseChoices({}, {}).choices().size(), 153);
}

TEST(ExerciseChoicesTest, TheNewestVersionOfARecentExerciseIsOfferedWithoutItsSets) {
    const WorkoutExercise older = exercise("Мой жим", {doneSet()});
    const WorkoutExercise newer =
        linked(exercise("Мой жим", {doneSet(), doneSet()}), BlockKind::superset)
            .copyWith({.primaryMuscle = MuscleGroup::triceps, .restSeconds = 90});
    // History is newest first.
    const ExerciseChoices choices({workout({newer}), workout({older})}, {});
    const WorkoutExercise& offered = choices.choices()[0].exercise;
    EXPECT_EQ(offered.primaryMuscle(), MuscleGroup::triceps);
    EXPECT_EQ(offered.restSeconds(), 90);
    EXPECT_TRUE(offered.sets().isEmpty());
    EXPECT_FALSE(offered.block());
    const ExerciseChoices reversed({workout({older}), workout({newer})}, {});
    EXPECT_FALSE(reversed.choices()[0].exercise.primaryMuscle());
}

TEST(ExerciseChoicesTest, SearchFilterAndExactMatch) {
    const ExerciseChoices choices({workout({exercise("Мой жим", {doneSet()})})},
                                  {WorkoutExercise({.name = "Новое"}).key()});
    struct Case {
        QString query;
        bool exact;
    };
    const Case cases[] = {
        {"", false},
        {"Жим лёжа", true},
        {"  жим   лежа ", true},
        {"жим штанги лежа", true}, // an alias of a preset among the choices
        {"МОЙ ЖИМ", true},
        {"Жим лёжа с паузой", false},
        {"Новое", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(choices.exactMatch(test.query), test.exact) << test.query.toStdString();

    // The filter keeps exercises whose primary muscles hold the group and the region.
    const auto chest = choices.matches("", MuscleGroup::chest, std::nullopt);
    ASSERT_FALSE(chest.empty());
    for (const int index : chest)
        EXPECT_TRUE(
            choices.choices()[std::size_t(index)].muscles.primary.contains(MuscleGroup::chest));
    const auto upper = choices.matches("", MuscleGroup::chest, MuscleFocus::upperChest);
    EXPECT_LT(upper.size(), chest.size());
    EXPECT_FALSE(upper.empty());
    EXPECT_TRUE(choices.matches("Жим лёжа", MuscleGroup::calves, std::nullopt).empty());

    // Adding one's own: not while present, not under a choice's name whatever the load kind.
    EXPECT_FALSE(choices.canAdd("Новое", LoadKind::external));
    EXPECT_TRUE(choices.canAdd("Новое", LoadKind::bodyweight));
    EXPECT_FALSE(choices.canAdd("Мой жим", LoadKind::bodyweight));
    EXPECT_FALSE(choices.canAdd("   ", LoadKind::external));
    EXPECT_EQ(ExerciseChoices::custom(" Тяга   к поясу ", LoadKind::dumbbellPair, MuscleGroup::lats)
                  .name(),
              "Тяга к поясу");
}

QStringList toolsOf(const WorkoutSession& draft, std::optional<int> index) {
    QStringList found;
    for (const GymToolRow& row : gymToolRows(draft, index))
        found.append(QString(enumName(row.tool)) + ": " + row.title + " / " + row.subtitle);
    return found;
}

TEST(GymToolsTest, TheMenuOffersWhatFitsTheWorkoutAndTheExercise) {
    const WorkoutExercise bench = exercise("Жим лёжа", {plannedSet()});
    const WorkoutExercise pushups =
        WorkoutExercise({.name = "Отжимания", .kind = LoadKind::bodyweight});
    const WorkoutSession open = workout({bench, pushups});
    const WorkoutSession finished = open.copyWith({.finishedAt = open.startedAt()});
    struct Case {
        const char* name;
        WorkoutSession draft;
        std::optional<int> index;
        QStringList expected;
    };
    const Case cases[] = {
        {"an empty workout",
         workout({}),
         std::nullopt,
         {"partner: Тренировка с напарником / Один план, разные веса и повторения",
          "tempo: Метроном / Темп повторений и сигналы",
          "plates: Калькулятор блинов / Гриф, доступные диски и вес на сторону"}},
        {"a paired workout in the partner's turn",
         pairedWorkout({bench}, true),
         std::nullopt,
         {"time: Сократить тренировку / Выберите время и главные упражнения",
          "partner: Управление очередью / Сейчас напарник",
          "tempo: Метроном / Темп повторений и сигналы",
          "plates: Калькулятор блинов / Гриф, доступные диски и вес на сторону"}},
        {"a body-weight exercise of an open workout",
         open,
         1,
         {"machine: Мой зал / Тренажёры и их настройки",
          "busy: Тренажёр занят / Отложить или временно заменить упражнение",
          "group: Группы и подходы / Суперсет, дроп-сет или круг",
          "tempo: Метроном / Темп повторений и сигналы"}},
        {"a barbell exercise of a finished workout",
         finished,
         0,
         {"machine: Мой зал / Тренажёры и их настройки",
          "plates: Калькулятор блинов / Гриф, доступные диски и вес на сторону"}},
        {"a deferred exercise in a drop set on a machine",
         workout(
             {linked(bench, BlockKind::drop).copyWith({.machine = machine(), .deferred = true})}),
         0,
         {"machine: Мой зал / " + machine().gym() + " · " + machine().name(),
          "busy: Вернуться к упражнению / Отложить или временно заменить упражнение",
          "group: Группы и подходы / Дроп-сет", "tempo: Метроном / Темп повторений и сигналы",
          "plates: Калькулятор блинов / Гриф, доступные диски и вес на сторону"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(toolsOf(test.draft, test.index), test.expected) << test.name;
}

} // namespace
} // namespace veltram::test
