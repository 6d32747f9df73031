#pragma once

// The drawn technique picture of one guide in one position, as a widget.

#include "workouts/workout_catalog.h"
#include "workouts/workout_exercise_guide.h"

#include <QWidget>

namespace veltram {

class ExerciseGuideDiagram : public QWidget {
    Q_OBJECT

public:
    /// `radius` rounds the corners, as a thumbnail's are; a taller `aspect` (width over height)
    /// than the drawing's own centres it on the background.
    ExerciseGuideDiagram(ExerciseGuide guide, bool atEnd, MuscleProfile muscles, qreal radius = 0,
                         qreal aspect = 1.125);

    const ExerciseGuide& guide() const { return m_guide; }
    bool atEnd() const { return m_atEnd; }

    bool hasHeightForWidth() const override { return true; }
    /// Width over height is the aspect, by default that of the design space.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ExerciseGuide m_guide;
    bool m_atEnd;
    MuscleProfile m_muscles;
    qreal m_radius;
    qreal m_aspect;
};

} // namespace veltram
