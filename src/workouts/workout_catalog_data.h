#pragma once

// The constant tables behind the catalog, read once by the lookups.

#include "workouts/workout_catalog.h"

namespace veltram::catalog {

struct AliasRow {
    /// As a user may type it.
    const char* alias;
    /// The exact name of the preset it names.
    const char* preset;
};

QList<WorkoutPreset> presets();
/// Known by name only: matched, but not listed, searched or explained.
WorkoutPreset nameOnlyPreset();
QList<AliasRow> aliases();
/// Extra words a user may type for a muscle; empty where the label alone serves.
QString searchWords(MuscleGroup group);
QString searchWords(MuscleFocus focus);

} // namespace veltram::catalog
