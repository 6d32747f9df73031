#pragma once

// The technique picture of one exercise, in its start or end position: a 180 × 160 design space
// with a floor, the equipment of the guide and a drawn person whose muscles carry the exercise's
// load colours. Everything is drawn from vector shapes onto an `ArtCanvas`.

#include "illustrations/art_canvas.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_exercise_guide.h"

#include <optional>

namespace veltram::art {

/// The design space and its floor.
inline constexpr qreal designWidth = 180;
inline constexpr qreal designHeight = 160;
inline constexpr qreal floorY = 144;

/// One arm or leg: the hand or ankle, and the elbow or knee. The root comes from the trunk.
struct Limb {
    QPointF joint;
    QPointF end;
    bool operator==(const Limb&) const = default;
};

/// The joints of the drawn person, in design units.
struct Figure {
    QPointF shoulder;
    QPointF hip;
    Limb arm;
    Limb leg;
    std::optional<Limb> backArm;
    std::optional<Limb> backLeg;
    bool frontal = false;
    QPointF foot{8, 0};
};

inline QPointF p(qreal x, qreal y) {
    return {x, y};
}
/// The joint first, then the end.
inline Limb j(qreal jointX, qreal jointY, qreal endX, qreal endY) {
    return {{jointX, jointY}, {endX, endY}};
}

/// The four routines the poses are drawn by.
enum class PoseFamily { legs, upper, pull, support };
PoseFamily poseFamily(GuidePose pose);

namespace palette {
inline constexpr QRgb background = 0xFFFAF9F6;
inline constexpr QRgb ink = 0xFF585C60;
inline constexpr QRgb warmGrey = 0xFFA5A29B;
inline constexpr QRgb steel = 0xFF777B7E;
inline constexpr QRgb light = 0xFFD6D4CE;
inline constexpr QRgb tubeHighlight = 0xFFC2C3C0;
inline constexpr QRgb pad = 0xFF44494E;
} // namespace palette

/// The drawing context of one picture and the kit the pose routines draw with.
class Art {
public:
    Art(ArtCanvas& canvas, const ExerciseGuide& guide, const MuscleProfile& muscles)
        : canvas(canvas), guide(guide), muscles(muscles) {}

    ArtCanvas& canvas;
    const ExerciseGuide& guide;
    const MuscleProfile& muscles;

    static QPen strokePen(QRgb color, qreal width);
    void line(QPointF a, QPointF b, QRgb color, qreal width);
    void path(const QList<QPointF>& points, QRgb color, qreal width);
    void floor();
    void grip(QPointF a, QPointF b);
    void frame(const QList<QPointF>& points);
    void pad(QPointF a, QPointF b);
    void box(const QRectF& rect);
    void pulley(QPointF anchor, const QList<QPointF>& ends);
    void load(GuideGear gear, QPointF at, qreal angle = 0, bool edgeOn = false);
    void motion(QPointF from, QPointF to, QPointF offset = {});
    void person(const Figure& figure);

private:
    void circle(QPointF centre, qreal radius, QRgb color);
};

/// Paints the picture into a canvas of that size, at its origin: the design space scaled to fit
/// and centred, on the background colour.
void paintExerciseArt(ArtCanvas& canvas, QSizeF size, const ExerciseGuide& guide, bool atEnd,
                      const MuscleProfile& muscles);

/// The pose routines of each family; a pose of another family draws nothing.
void drawLegs(Art& art, const ExerciseGuide& guide, bool atEnd);
void drawUpper(Art& art, const ExerciseGuide& guide, bool atEnd);
void drawPull(Art& art, const ExerciseGuide& guide, bool atEnd);
void drawSupport(Art& art, const ExerciseGuide& guide, bool atEnd);

/// The drawn person (the anatomical figure).
void drawFigure(ArtCanvas& canvas, const ExerciseGuide& guide, const MuscleProfile& muscles,
                const Figure& figure);

/// The colour `color` moved `amount` of the way toward `toward`.
QColor mix(const QColor& color, const QColor& toward, qreal amount);

} // namespace veltram::art
