#include "workouts/workout_catalog.h"

#include "workouts/workout_catalog_data.h"

#include "tests/workouts/workout_samples.h"

#include <QSet>

namespace veltram::test {
namespace {

QString presetName(const QString& name) {
    const WorkoutPreset* preset = matchWorkoutPreset(name);
    return preset ? preset->name() : "—";
}

TEST(ExerciseLookupKey, FoldsCaseYoPunctuationAndSpaces) {
    const std::pair<QString, QString> cases[] = {
        {"Гакк-присед", "гакк присед"},
        {"Болгарский сплит-присед · общий вес", "болгарский сплит присед общий вес"},
        {"  ЖИМ\u00a0 «ЛЁЖА»!! ", "жим лежа"},
        {"Сгибание рук с EZ-грифом (узко)", "сгибание рук с ez грифом узко"},
        {"Жим 2×10", "жим 2 10"},
        {"-—·.", ""},
        {"Тяга Т-грифа с упором грудью", "тяга т грифа с упором грудью"},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(exerciseLookupKey(text), key) << text.toStdString();
}

TEST(MatchWorkoutPreset, FindsPresetsByNameAliasAndTitle) {
    const std::pair<QString, QString> cases[] = {
        {"ЖИМ ЛЁЖА", "Жим лёжа"},
        {"  жим   лёжа ", "Жим лёжа"},
        {"Жим-лёжа!", "Жим лёжа"},
        {"face pull", "Тяга каната к лицу"},
        {"Фейс пулл", "Тяга каната к лицу"},
        {"тяга к лицу", "Тяга каната к лицу"},
        {"Гоблет-присед", "Присед с гантелью у груди"},
        {"Болгарский сплит-присед · общий вес", "Болгарский сплит-присед"},
        {"болгарские выпады", "Болгарский сплит-присед"},
        {"Болгарский сплит-присед с гантелями · вес одной гантели",
         "Болгарский сплит-присед с гантелями"},
        {"Разгибание рук стоя из-за головы в кроссовере", "Разгибание рук над головой на блоке"},
        {"подтягивание", "Подтягивания"},
        {"присед", "Присед со штангой"},
        {"Жим в смите на наклонной", "Жим на наклонной скамье в Смите"},
        {"Жим в тренажёре", "Жим в тренажёре"},
        {"Жим штанги", "—"},
        {"", "—"},
        {"Мой жим", "—"},
    };
    for (const auto& [name, preset] : cases)
        EXPECT_EQ(presetName(name), preset) << name.toStdString();
}

TEST(MatchWorkoutPreset, TheNameOnlyPresetIsNeitherListedNorLoaded) {
    const WorkoutPreset* preset = matchWorkoutPreset("жим в тренажере");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->kind(), LoadKind::external);
    EXPECT_EQ(preset->muscles(), MuscleProfile());
    EXPECT_EQ(preset->title(), preset->name());
    EXPECT_FALSE(std::ranges::any_of(workoutPresets(), [&](const WorkoutPreset& listed) {
        return listed.name() == preset->name();
    }));
}

TEST(WorkoutPreset, ShowsItsTitleWhileACopyShowsItsName) {
    const WorkoutPreset& bulgarian = *matchWorkoutPreset("Болгарский сплит-присед");
    EXPECT_EQ(bulgarian.displayName(), "Болгарский сплит-присед · общий вес");
    EXPECT_EQ(bulgarian.key(), "external:болгарский сплит-присед");
    EXPECT_TRUE(bulgarian.sets().isEmpty());
    EXPECT_FALSE(bulgarian.primaryMuscle());
    const WorkoutExercise copy = bulgarian.copyWith({.sets = QList{doneSet()}});
    EXPECT_EQ(copy.displayName(), "Болгарский сплит-присед");
    EXPECT_EQ(matchWorkoutPreset("Жим лёжа")->displayName(), "Жим лёжа");
}

TEST(WorkoutCatalog, ListsEveryPresetOnceWithItsLoadKind) {
    const QList<WorkoutPreset>& presets = workoutPresets();
    ASSERT_EQ(presets.size(), 153);
    EXPECT_EQ(presets.first().name(), "Присед со штангой");
    EXPECT_EQ(presets.at(112).name(), "Тяга каната к лицу");
    EXPECT_EQ(presets.last().name(), "Повороты корпуса в кроссовере");

    QHash<LoadKind, int> kinds;
    QSet<QString> keys{exerciseLookupKey("Жим в тренажёре")};
    QList<MuscleProfile> profiles;
    QStringList differingTitles;
    for (const WorkoutPreset& preset : presets) {
        ++kinds[preset.kind()];
        keys.insert(exerciseLookupKey(preset.name()));
        if (!profiles.contains(preset.muscles()))
            profiles.append(preset.muscles());
        if (preset.title() != preset.name())
            differingTitles.append(preset.name());
        EXPECT_EQ(matchWorkoutPreset(preset.name()), &preset) << preset.name().toStdString();
        EXPECT_EQ(matchWorkoutPreset(preset.title()), &preset) << preset.name().toStdString();
    }
    EXPECT_EQ(kinds[LoadKind::external], 95);
    EXPECT_EQ(kinds[LoadKind::dumbbellPair], 25);
    EXPECT_EQ(kinds[LoadKind::bodyweight], 33);
    EXPECT_EQ(keys.size(), 154);
    EXPECT_EQ(profiles.size(), 43);
    EXPECT_EQ(differingTitles,
              QStringList({"Болгарский сплит-присед", "Разгибание рук над головой на блоке",
                           "Болгарский сплит-присед с гантелями"}));
    EXPECT_EQ(presetName("Боковые выпады с гантелью"), "Боковые выпады с гантелью");
    EXPECT_EQ(matchWorkoutPreset("Боковые выпады с гантелью")->kind(), LoadKind::external);
    EXPECT_EQ(matchWorkoutPreset("Жим гантелей лёжа")->kind(), LoadKind::dumbbellPair);
    EXPECT_EQ(matchWorkoutPreset("Подтягивания")->kind(), LoadKind::bodyweight);
}

TEST(WorkoutCatalog, EveryFocusBelongsToAGroupOfItsOwnList) {
    for (const WorkoutPreset& preset : workoutPresets()) {
        const MuscleProfile& muscles = preset.muscles();
        EXPECT_FALSE(muscles.primary.isEmpty()) << preset.name().toStdString();
        for (MuscleFocus focus : muscles.primaryFocus)
            EXPECT_TRUE(muscles.primary.contains(group(focus))) << preset.name().toStdString();
        for (MuscleFocus focus : muscles.assistingFocus)
            EXPECT_TRUE(muscles.assisting.contains(group(focus))) << preset.name().toStdString();
    }
}

TEST(WorkoutCatalog, NoAliasFoldsToAPresetNameOrToAnotherAlias) {
    QSet<QString> names;
    for (const WorkoutPreset& preset : workoutPresets())
        names.insert(exerciseLookupKey(preset.name()));
    names.insert(exerciseLookupKey(catalog::nameOnlyPreset().name()));

    QStringList aliases;
    for (const catalog::AliasRow& row : catalog::aliases()) {
        aliases.append(row.alias);
        EXPECT_EQ(presetName(row.alias), row.preset) << row.alias;
    }
    EXPECT_EQ(aliases.size(), 39);
    for (const WorkoutPreset& preset : workoutPresets()) {
        if (preset.title() != preset.name())
            aliases.append(preset.title());
    }
    QSet<QString> aliasKeys;
    for (const QString& alias : std::as_const(aliases)) {
        const QString key = exerciseLookupKey(alias);
        EXPECT_FALSE(names.contains(key)) << alias.toStdString();
        EXPECT_FALSE(aliasKeys.contains(key)) << alias.toStdString();
        aliasKeys.insert(key);
    }
    EXPECT_EQ(aliasKeys.size(), 42);
}

TEST(WorkoutNameMatches, SearchesNamesAliasesAndPrimaryMuscles) {
    const struct {
        QString name;
        QString query;
        std::optional<MuscleGroup> primary;
        bool matches;
    } cases[] = {
        {"Жим лёжа", "", {}, true},
        {"Что угодно", " -·- ", {}, true},
        {"Жим лёжа", "грудь жим", {}, true},
        {"Жим лёжа", "ЛЕЖА горизонтальной", {}, true},
        {"Жим лёжа", "середина груди", {}, true},
        {"Жим лёжа", "трицепс", {}, false},
        {"Жим лёжа", "баттерфляй", {}, false},
        {"Сведение рук в тренажёре", "баттерфляй", {}, true},
        {"Мой жим", "плечо", MuscleGroup::shoulders, true},
        {"Мой жим", "плечо", MuscleGroup::chest, false},
        {"Мой жим", "мой", {}, true},
        {"Мой жим", "грудь", {}, false},
        {"Жим лёжа", "плечо", MuscleGroup::shoulders, true},
        {"Жим лёжа", "середина", MuscleGroup::chest, false},
        {"Отжимания", "жим", {}, true},
        {"Тяга каната к лицу", "pull face", {}, true},
        {"Тяга каната к лицу", "задний пучок", {}, true},
        {"Отведение бедра в кроссовере", "отведения в сторону", {}, true},
        {"Скручивания", "кор", {}, true},
        {"Скручивания", "спина", {}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE((each.name + " / " + each.query).toStdString());
        EXPECT_EQ(workoutNameMatches(each.name, each.query, each.primary), each.matches);
    }
}

TEST(WorkoutLoadExample, HintsOnlyTheBulgarianSplitSquats) {
    const auto hint = [](QString name, LoadKind kind) {
        return workoutLoadExample(exercise(name).copyWith({.kind = kind})).value_or("—");
    };
    EXPECT_EQ(hint("болгарский сплит присед", LoadKind::dumbbellPair),
              "Две гантели по 10 кг — введите 10 кг. В тоннаж войдут обе");
    EXPECT_EQ(hint("Болгарский сплит-присед с гантелями", LoadKind::external),
              "Две гантели по 10 кг — введите общий вес 20 кг");
    EXPECT_EQ(hint("Болгарские выпады", LoadKind::bodyweight),
              "Укажите вес тела и отдельно отягощение");
    EXPECT_EQ(hint("Болгарский сплит-присед без отягощения", LoadKind::bodyweight), "—");
    EXPECT_EQ(hint("Жим лёжа", LoadKind::external), "—");
}

} // namespace
} // namespace veltram::test
