#pragma once

// The built-in exercise catalog. Everything in the training tools reaches it by an exercise's name
// alone: a name, an alias or a title that folds to the same lookup key finds the preset.

#include "workouts/workout_exercise.h"

namespace veltram {

/// The muscle groups an exercise trains and helps with, and the regions inside them.
struct MuscleProfile {
    /// A working set counts one set for each.
    QList<MuscleGroup> primary;
    /// A working set counts half a set for each.
    QList<MuscleGroup> assisting;
    /// Regions inside the primary groups.
    QList<MuscleFocus> primaryFocus;
    /// Regions inside the assisting groups.
    QList<MuscleFocus> assistingFocus;

    bool hasGroups() const { return !primary.isEmpty() || !assisting.isEmpty(); }
    bool operator==(const MuscleProfile&) const = default;
};

/// A catalog exercise: a ready-made exercise without sets, with its muscles and screen title.
/// Copying it into a workout (or through `copyWith`) gives a plain exercise that shows its name.
class WorkoutPreset : public WorkoutExercise {
public:
    WorkoutPreset(QString name, LoadKind kind, MuscleProfile muscles, QString title = {});

    const MuscleProfile& muscles() const { return m_muscles; }
    /// Equal to the name for all but three presets.
    const QString& title() const { return m_title; }
    QString displayName() const { return m_title; }

private:
    MuscleProfile m_muscles;
    QString m_title;
};

/// The 153 presets in the order of the exercise picker.
const QList<WorkoutPreset>& workoutPresets();

/// The preset whose name, alias or differing title folds to the same key as `name`; names win
/// over aliases. Also finds the one preset that is known by name only and not listed.
const WorkoutPreset* matchWorkoutPreset(const QString& name);

/// Whether an exercise of that name answers a search: every word of the folded query occurs in
/// the exercise's name, the catalog names and aliases of its preset, or the words of its primary
/// muscles. `primary`, the exercise's chosen primary muscle, replaces the preset's muscle words.
bool workoutNameMatches(const QString& name, const QString& query,
                        std::optional<MuscleGroup> primary = std::nullopt);

/// The weight-entry hint of the Bulgarian split squats, chosen by the exercise's own load kind.
std::optional<QString> workoutLoadExample(const WorkoutExercise& exercise);

/// A name or query folded for the catalog: the identity form of the name, with every run of
/// characters that are neither letters nor digits turned into one space, then trimmed.
QString exerciseLookupKey(const QString& text);

} // namespace veltram
