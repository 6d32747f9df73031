#include "workouts/workout_catalog.h"

#include "workouts/workout_catalog_data.h"

#include <QHash>

namespace veltram {
namespace {

/// The search words of a preset, folded once.
struct SearchTerms {
    QString muscles;
    QString names;
};

using PresetIndex = QHash<QString, const WorkoutPreset*>;

const WorkoutPreset& nameOnlyPreset() {
    static const WorkoutPreset preset = catalog::nameOnlyPreset();
    return preset;
}

const PresetIndex& presetsByName() {
    static const PresetIndex index = [] {
        PresetIndex byName;
        for (const WorkoutPreset& preset : workoutPresets())
            byName.insert(exerciseLookupKey(preset.name()), &preset);
        byName.insert(exerciseLookupKey(nameOnlyPreset().name()), &nameOnlyPreset());
        return byName;
    }();
    return index;
}

/// The alias keys in the order they were added, with the preset each one names.
const QList<std::pair<QString, const WorkoutPreset*>>& aliasEntries() {
    static const QList<std::pair<QString, const WorkoutPreset*>> entries = [] {
        QList<std::pair<QString, const WorkoutPreset*>> list;
        for (const catalog::AliasRow& row : catalog::aliases()) {
            const WorkoutPreset* preset = presetsByName().value(exerciseLookupKey(row.preset));
            // The tables ship with every alias naming a preset; anything else is a broken build.
            Q_ASSERT(preset);
            if (preset)
                list.append({exerciseLookupKey(row.alias), preset});
        }
        for (const WorkoutPreset& preset : workoutPresets()) {
            if (preset.title() != preset.name())
                list.append({exerciseLookupKey(preset.title()), &preset});
        }
        return list;
    }();
    return entries;
}

const PresetIndex& presetsByAlias() {
    static const PresetIndex index = [] {
        PresetIndex byAlias;
        for (const auto& [key, preset] : aliasEntries())
            byAlias.insert(key, preset);
        return byAlias;
    }();
    return index;
}

QString groupWords(MuscleGroup group) {
    return label(group) + u' ' + catalog::searchWords(group);
}

const QHash<QString, SearchTerms>& searchTermsByKey() {
    static const QHash<QString, SearchTerms> terms = [] {
        QHash<const WorkoutPreset*, QStringList> aliasKeys;
        for (const auto& [key, preset] : aliasEntries())
            aliasKeys[preset].append(key);
        QHash<QString, SearchTerms> byKey;
        for (const WorkoutPreset& preset : workoutPresets()) {
            QStringList muscles;
            for (MuscleGroup group : preset.muscles().primary)
                muscles.append(groupWords(group));
            for (MuscleFocus focus : preset.muscles().primaryFocus)
                muscles.append(label(focus) + u' ' + catalog::searchWords(focus));
            const QStringList names =
                QStringList{exerciseLookupKey(preset.name())} + aliasKeys.value(&preset);
            byKey.insert(preset.key(), {.muscles = exerciseLookupKey(muscles.join(u' ')),
                                        .names = names.join(u' ')});
        }
        return byKey;
    }();
    return terms;
}

} // namespace

WorkoutPreset::WorkoutPreset(QString name, LoadKind kind, MuscleProfile muscles, QString title)
    : WorkoutExercise({.name = name, .kind = kind}), m_muscles(std::move(muscles)),
      m_title(title.isEmpty() ? std::move(name) : std::move(title)) {}

const QList<WorkoutPreset>& workoutPresets() {
    static const QList<WorkoutPreset> presets = catalog::presets();
    return presets;
}

QString exerciseLookupKey(const QString& text) {
    const QList<uint> points = WorkoutExercise::normalizedName(text).toUcs4();
    QString key;
    key.reserve(points.size());
    bool gap = false;
    for (const char32_t point : points) {
        if (!QChar::isLetterOrNumber(point)) {
            gap = true;
            continue;
        }
        if (gap && !key.isEmpty())
            key.append(u' ');
        gap = false;
        key.append(QString::fromUcs4(&point, 1));
    }
    return key;
}

const WorkoutPreset* matchWorkoutPreset(const QString& name) {
    const QString key = exerciseLookupKey(name);
    if (const WorkoutPreset* preset = presetsByName().value(key))
        return preset;
    return presetsByAlias().value(key);
}

bool workoutNameMatches(const QString& name, const QString& query,
                        std::optional<MuscleGroup> primary) {
    const QString words = exerciseLookupKey(query);
    if (words.isEmpty())
        return true;
    const WorkoutPreset* preset = matchWorkoutPreset(name);
    const SearchTerms terms = preset ? searchTermsByKey().value(preset->key()) : SearchTerms();
    const QString muscles = primary ? exerciseLookupKey(groupWords(*primary)) : terms.muscles;
    const QString haystack = exerciseLookupKey(name) + u' ' + terms.names + u' ' + muscles;
    const QStringList parts = words.split(u' ');
    return std::ranges::all_of(parts, [&](const QString& word) { return haystack.contains(word); });
}

std::optional<QString> workoutLoadExample(const WorkoutExercise& exercise) {
    const WorkoutPreset* preset = matchWorkoutPreset(exercise.name());
    if (!preset
        || (preset->name() != "Болгарский сплит-присед"
            && preset->name() != "Болгарский сплит-присед с гантелями"))
        return std::nullopt;
    switch (exercise.kind()) {
    case LoadKind::external:
        return "Две гантели по 10 кг — введите общий вес 20 кг";
    case LoadKind::dumbbellPair:
        return "Две гантели по 10 кг — введите 10 кг. В тоннаж войдут обе";
    case LoadKind::bodyweight:
        return "Укажите вес тела и отдельно отягощение";
    }
    Q_UNREACHABLE();
}

} // namespace veltram
