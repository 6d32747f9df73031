#pragma once

// Painted pictures kept for reuse: a technique picture costs a few milliseconds to draw, a copy
// of it a fraction of one.

#include "illustrations/exercise_art.h"

namespace veltram::art {

/// The technique picture at that size in device pixels, painted on first use and kept per guide,
/// phase, muscle profile and size.
QImage exerciseArtImage(const ExerciseGuide& guide, bool atEnd, const MuscleProfile& muscles,
                        QSize pixels, qreal devicePixelRatio);

/// The number of pictures kept, for tests.
int exerciseArtImagesKept();

} // namespace veltram::art
