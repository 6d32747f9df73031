#pragma once

// The technique guide of a catalog exercise and the button that opens it, which the workouts'
// screens and those of other features put beside an exercise alike.

#include "workouts/workout_models.h"

#include <optional>

class QWidget;

namespace veltram {

/// How the guide button of an exercise looks.
struct GuideButtonOptions {
    /// A book icon button.
    bool iconOnly = false;
    /// A picture icon button; wins over `iconOnly`.
    bool thumbnailOnly = false;
    /// The labelled button carries a picture in place of the book.
    bool withThumbnail = false;
};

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
