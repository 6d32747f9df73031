#pragma once

// The built-in two-week programs: one per goal, one per muscle group and one per region of a group.
// They are built from constant tables on first use and shared by the whole process.

#include "programs/training_program.h"

namespace veltram {

/// The 27 templates: the goals, then the groups, then the regions, each in its enumeration's order.
const QList<TrainingProgram>& trainingTemplates();

/// The template of that id ("local-goal-strength", "local-focus-calves",
/// "local-focus-region-gluteMedius"), or none.
std::optional<TrainingProgram> trainingTemplateById(const QString& id);
bool isTrainingTemplate(const QString& id);

/// The focus template of the group; every group has one.
TrainingProgram trainingTemplateFor(MuscleGroup group);
/// The focus template of the region; every region has one.
TrainingProgram trainingTemplateForRegion(MuscleFocus region);

} // namespace veltram
