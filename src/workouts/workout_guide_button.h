#pragma once

#include "workouts/workout_views.h"

class QWidget;

namespace veltram {

/// The button that opens the technique guide of a catalog exercise; null for an exercise without
/// a preset or a guide.
QWidget* makeWorkoutExerciseGuideButton(const WorkoutExercise& exercise,
                                        GuideButtonOptions options = {});

/// The titles of the two stages of the guide with that image id and the text of its assisting
/// legend, or none.
struct GuideStageTexts {
    QString first;
    QString second;
    std::optional<QString> assisting;
};
GuideStageTexts guideStageTexts(const QString& imageId, bool presetHasAssisting);

} // namespace veltram
