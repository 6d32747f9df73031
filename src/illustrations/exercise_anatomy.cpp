// The drawn person of every technique picture: shaded body shapes built in the local frame of
// each segment, with the main muscles as spindle-shaped bellies coloured by the exercise's load.

#include "illustrations/exercise_art.h"

#include <QLinearGradient>

#include <cmath>

namespace veltram::art {

namespace {

// The four base tones: body without load, main muscles, assisting muscles, and the colour of
// outlines and fibres. Shading is mixed from these.
constexpr QRgb neutralTone = 0xFFD5D3CA;
constexpr QRgb primaryTone = 0xFFD96A46;
constexpr QRgb assistingTone = 0xFF7098BC;
constexpr QRgb outlineTone = 0xFF55544F;

qreal length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

qreal cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}

qreal dot(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}

/// Builds a closed path from a start point and a list of segments written as in the drawings:
/// two numbers a line, four a quadratic (control, end), six a cubic.
class Shape {
public:
    explicit Shape(qreal x, qreal y) { m_path.moveTo(x, y); }
    Shape& q(qreal cx, qreal cy, qreal x, qreal y) {
        m_path.quadTo(cx, cy, x, y);
        return *this;
    }
    Shape& c(qreal c1x, qreal c1y, qreal c2x, qreal c2y, qreal x, qreal y) {
        m_path.cubicTo(c1x, c1y, c2x, c2y, x, y);
        return *this;
    }
    Shape& l(qreal x, qreal y) {
        m_path.lineTo(x, y);
        return *this;
    }
    // Closes the stored path itself and returns a copy, so a Shape is meant to be finished once.
    QPainterPath closed() {
        m_path.closeSubpath();
        return m_path;
    }
    QPainterPath open() const { return m_path; }

private:
    QPainterPath m_path;
};

// Paints one figure, from the far limbs to the near arm. A segment is drawn in its own frame, with
// the origin at its first joint, +y running along the bone and +x towards a chosen side. The
// guide, the muscles and the canvas are held by reference and have to outlive the object. m_behind
// and m_showLoad are modes that draw() sets before it paints a group of parts.
class AnatomicalFigure {
public:
    AnatomicalFigure(ArtCanvas& canvas, const ExerciseGuide& guide, const MuscleProfile& muscles)
        : m_canvas(canvas), m_guide(guide), m_muscles(muscles) {}

    void draw(const Figure& figure);

private:
    QColor tone(std::optional<MuscleGroup> group,
                std::optional<MuscleFocus> focus = std::nullopt) const;
    void fill(const QPainterPath& path, const QColor& color, qreal line = 0.45);
    void line(const QPainterPath& path, qreal opacity = 0.35, qreal width = 0.45);
    // Moves the canvas into the segment's frame and leaves it there, so the caller has to wrap the
    // call in save() and restore().
    qreal bone(QPointF from, QPointF to, QPointF side);
    static QPointF foldSide(QPointF root, const Limb& limb, QPointF fallback, bool flip);
    void belly(QPointF from, QPointF to, std::optional<MuscleGroup> group, qreal w,
               std::optional<MuscleFocus> focus = std::nullopt, qreal fullness = 0.46);
    void torso(QPointF shoulder, QPointF hip, QPointF front, bool frontal, bool fromBehind);
    void halfTorso(bool back);
    void arm(QPointF root, const Limb& limb, QPointF front, bool frontal, bool fromBehind,
             qreal side);
    void leg(QPointF root, const Limb& limb, QPointF foot, QPointF front, bool frontal, qreal side,
             bool fromBehind);
    void oval(QPointF centre, qreal width, qreal height);
    void fibres(const QList<qreal>& ys);

    ArtCanvas& m_canvas;
    const ExerciseGuide& m_guide;
    const MuscleProfile& m_muscles;
    bool m_behind = false;
    bool m_showLoad = true;
};

// Chooses the colour by load: a main muscle wins over an assisting one, and a part without a group
// stays neutral. Fading for far limbs comes last, so it applies to coloured and neutral parts
// alike.
QColor AnatomicalFigure::tone(std::optional<MuscleGroup> group,
                              std::optional<MuscleFocus> focus) const {
    QColor color = QColor::fromRgba(neutralTone);
    if (m_showLoad && group) {
        if (m_muscles.primary.contains(*group)) {
            color = QColor::fromRgba(primaryTone);
            if (focus) {
                bool groupHasFocus = false;
                // The namespace is spelled out because the parameter named group hides the
                // function.
                for (const MuscleFocus region : m_muscles.primaryFocus)
                    groupHasFocus = groupHasFocus || veltram::group(region) == *group;
                // A main muscle is toned down when the exercise stresses another region of the
                // same group. With gluteMedius as the focus, the gluteMax belly is blended with
                // neutral by 0.67. A focus that belongs to a different group changes nothing here.
                if (groupHasFocus && !m_muscles.primaryFocus.contains(*focus))
                    color = mix(color, QColor::fromRgba(neutralTone), 0.67);
            }
        } else if (m_muscles.assisting.contains(*group)) {
            color = QColor::fromRgba(assistingTone);
        }
    }
    if (m_behind)
        color = mix(color, QColor::fromRgba(palette::background), 0.24);
    return color;
}

void AnatomicalFigure::fill(const QPainterPath& path, const QColor& color, qreal width) {
    const QRectF bounds = path.boundingRect();
    // A path without width or height has no diagonal for the gradient to run along, so it is
    // skipped.
    if (bounds.left() >= bounds.right() || bounds.top() >= bounds.bottom())
        return;
    // The light runs from the top left to the bottom right of the shape's local bounds, so it is
    // mirrored together with a mirrored frame. The unchanged tone is the second stop, at 0.48.
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setColorAt(0, mix(color, Qt::white, 0.45));
    gradient.setColorAt(0.48, color);
    gradient.setColorAt(1, mix(color, QColor::fromRgba(outlineTone), 0.3));
    m_canvas.fill(path, gradient);
    // Far limbs get a fainter outline, which helps them recede behind the body.
    QPen pen(mix(color, QColor::fromRgba(outlineTone), m_behind ? 0.38 : 0.65), width);
    pen.setJoinStyle(Qt::RoundJoin);
    m_canvas.stroke(path, pen);
}

void AnatomicalFigure::line(const QPainterPath& path, qreal opacity, qreal width) {
    QColor color = QColor::fromRgba(outlineTone);
    color.setAlphaF(opacity);
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    m_canvas.stroke(path, pen);
}

qreal AnatomicalFigure::bone(QPointF from, QPointF to, QPointF side) {
    const QPointF d = to - from;
    m_canvas.translate(from);
    // Turns the frame so that local +y follows the bone. A bone pointing straight down has an
    // angle of 90°, so nothing turns; one pointing right has 0°, which gives a turn of −90°.
    m_canvas.rotate(std::atan2(d.y(), d.x()) - M_PI / 2);
    // After the turn local +x points to (d.y, −d.x); mirror it when `side` lies the other way.
    if (dot(QPointF(d.y(), -d.x()), side) < 0)
        m_canvas.scale(-1, 1);
    // The length is measured before any scaling by the caller, in the units of the surrounding
    // frame.
    return length(d);
}

// Finds which side of a limb should be local +x from the way it bends. Without flip this is the
// side the second bone bends towards, which puts the biceps inside the elbow. With flip it is the
// opposite side, which puts the quadriceps in front of the knee.
QPointF AnatomicalFigure::foldSide(QPointF root, const Limb& limb, QPointF fallback, bool flip) {
    const QPointF p = limb.joint - root;
    const QPointF q = limb.end - limb.joint;
    // The cross product divided by both lengths is the sine of the bend. Below 0.18, roughly 10°,
    // the limb counts as straight, or as folded right back, and its bend gives no dependable side,
    // so the body's front is used.
    if (std::abs(cross(p, q)) < 0.18 * length(p) * length(q))
        return fallback;
    const QPointF m(p.y(), -p.x());
    // For an upper bone (0, 10) and a lower bone (5, 8), m is (10, 0) and the dot product is 50,
    // so the limb bends towards m. The result is m without flip and −m with it.
    const bool agrees = dot(m, q) > 0;
    return agrees != flip ? m : -m;
}

// Draws a muscle as a spindle between two points of the current frame. Its width scales with w,
// and f sets how far along the length it bulges most: with w = 3 and a length of 20, the default
// 0.46 puts the left control point at (−3.99, 9.2).
void AnatomicalFigure::belly(QPointF from, QPointF to, std::optional<MuscleGroup> group, qreal w,
                             std::optional<MuscleFocus> focus, qreal f) {
    const QPointF d = to - from;
    const qreal b = length(d);
    // Returns before save(), so a belly too short to see leaves the canvas stack balanced.
    if (b < 0.6)
        return;
    m_canvas.save();
    m_canvas.translate(from);
    m_canvas.rotate(std::atan2(d.y(), d.x()) - M_PI / 2);
    const QPainterPath shape = Shape(0, 0)
                                   .c(-0.64 * w, 0.04 * b, -1.33 * w, f * b, -0.58 * w, 0.76 * b)
                                   .q(-0.22 * w, 0.95 * b, 0, b)
                                   .c(0.32 * w, 0.9 * b, 1.31 * w, f * b, 0.73 * w, 0.23 * b)
                                   .q(0.42 * w, 0.05 * b, 0, 0)
                                   .closed();
    fill(shape, tone(group, focus), 0.35);
    // Fibre lines are left out of narrow or short bellies: a width of 2.95 can get them, a width
    // of 2 cannot.
    if (w >= 2.4 && b >= 6) {
        QColor fibre = QColor::fromRgba(outlineTone);
        fibre.setAlphaF(0.23);
        QPen pen(fibre, 0.3);
        pen.setCapStyle(Qt::RoundCap);
        for (const qreal k : {-0.5, 0.45})
            m_canvas.stroke(Shape(0, 0.12 * b).q(k * w * 1.55, f * b, 0.1 * w, 0.87 * b).open(),
                            pen);
    }
    m_canvas.restore();
}

void AnatomicalFigure::oval(QPointF centre, qreal width, qreal height) {
    QPainterPath shape;
    // addEllipse() takes radii, while the parameters are full width and height.
    shape.addEllipse(centre, width / 2, height / 2);
    fill(shape, tone(std::nullopt));
}

// Strokes start near the midline at the given heights and all end at (12, 4.8), so they fan in
// towards the shoulder.
void AnatomicalFigure::fibres(const QList<qreal>& ys) {
    QColor fibre = QColor::fromRgba(outlineTone);
    fibre.setAlphaF(0.3);
    QPen pen(fibre, 0.3);
    pen.setCapStyle(Qt::RoundCap);
    for (const qreal y : ys)
        m_canvas.stroke(Shape(1.15, y).q(7.8, y + 1.3, 12, 4.8).open(), pen);
}

// Draws the muscles on the +x half of the trunk, in units where shoulder to hip is 41. The caller
// mirrors the canvas for the other half. Later shapes cover earlier ones, so on the back the
// gluteMax belly lies over the gluteMedius one.
void AnatomicalFigure::halfTorso(bool back) {
    using enum MuscleGroup;
    if (back) {
        belly({2, -4}, {11, 8}, upperBack, 3.4);
        belly({11, 3}, {1, 21}, upperBack, 4.5);
        belly({11, 9}, {3.1, 30}, lats, 4.6);
        belly({2, 20}, {2.6, 37}, lowerBack, 2.5);
        belly({6.8, 30}, {8.4, 39.7}, glutes, 3.3, MuscleFocus::gluteMedius);
        belly({2, 32.6}, {6.7, 45.4}, glutes, 5.6, MuscleFocus::gluteMax);
        return;
    }
    fill(Shape(0.8, 2)
             .q(8.4, 0.7, 12.6, 2.8)
             .q(14.1, 4.6, 12.6, 8.5)
             .q(8, 15.1, 1.1, 12.4)
             .q(-0.1, 9.9, 0.8, 2)
             .closed(),
         tone(chest));
    fibres({4.1, 7.2, 10.5});
    // Three blocks down the front, 4.5 apart. The one at 15 ends near 18.2, which leaves a narrow
    // gap before the next at 19.5.
    for (const qreal g : {15.0, 19.5, 24.0})
        fill(Shape(0.6, g)
                 .q(3.8, g - 0.9, 4.9, g + 0.5)
                 .q(5, g + 2.4, 4, g + 3.2)
                 .q(1, g + 4.1, 0.4, g + 3.2)
                 .closed(),
             tone(abs), 0.32);
    belly({2.1, 28}, {1, 35.8}, abs, 2);
    // The side strip uses the same group as the blocks above, so they change colour together.
    belly({8.4, 14}, {5.9, 31}, abs, 2.8);
    belly({7.6, 32.8}, {5.4, 41}, hipFlexors, 2.25);
    line(Shape(0.3, 39.8).q(4, 36, 8.5, 34.2).open());
}

void AnatomicalFigure::torso(QPointF shoulder, QPointF hip, QPointF front, bool frontal,
                             bool fromBehind) {
    m_canvas.save();
    const qreal span = bone(shoulder, hip, front);
    // Stretches the fixed drawing to the real trunk: a span of 61.5 gives a vertical scale of 1.5.
    // A side view is narrowed to 0.74. Neck, head and pen widths are drawn under the same scale.
    m_canvas.scale(frontal ? 1 : 0.74, span / 41);
    const QPainterPath outline = Shape(-4, -5)
                                     .q(-9, -1, -13, 0)
                                     .c(-17, 5, -12, 16, -10, 22)
                                     .q(-7.3, 29, -9.6, 37)
                                     .q(-9.9, 42, -5.8, 44)
                                     .q(-2.3, 45, 0, 45)
                                     .q(6.7, 46, 9.3, 41.3)
                                     .q(10, 38, 8, 33)
                                     .q(7.1, 28, 10, 20)
                                     .q(16.2, 11, 14, 2)
                                     .q(8.5, -1, 4, -5)
                                     .closed();
    fill(outline, tone(std::nullopt));
    m_canvas.save();
    // Keeps the muscles inside the body's outline. The clip has its own save and restore because
    // the neck and head, drawn afterwards, lie outside that outline.
    m_canvas.clip(outline);
    // Seen from the front or from behind, both halves show the same side of the body.
    if (frontal) {
        m_canvas.save();
        m_canvas.scale(-1, 1);
        halfTorso(fromBehind);
        m_canvas.restore();
        halfTorso(fromBehind);
    } else {
        m_canvas.save();
        m_canvas.scale(-1, 1);
        // In a side view the frame's +x points to the front, so the mirrored half carries the back
        // muscles and the plain half the front ones.
        halfTorso(true);
        m_canvas.restore();
        halfTorso(false);
    }
    m_canvas.restore();
    fill(
        Shape(-4, -8).q(-3.4, -3.4, -6, 0).q(-0.1, 2.6, 5.6, -0.1).q(3.1, -3.9, 3.8, -7.7).closed(),
        tone(std::nullopt));
    line(Shape(3, -7).q(2, -4, -1, 0.1).open());
    Shape head(-4.6, -7.6);
    head.c(-8, -11.1, -7.4, -18.9, -3.8, -21.3)
        .c(0.4, -24.1, 6.8, -21.9, 6.9, -17)
        .q(6.8, -15.2, 6.2, -14.5);
    // The extra point forms the nose, which sticks out of the head's outline just in a side view.
    if (!frontal)
        head.l(8.5, -12.1);
    head.q(7.1, -11, 6.6, -10.9).q(6.3, -7.1, 4.4, -6.2).q(0.5, -4.9, -4.6, -7.6);
    fill(head.closed(), mix(tone(std::nullopt), QColor::fromRgba(palette::background), 0.32));
    // A head turned away gets no face. A side view still has one, even for a pose that is
    // otherwise coloured from behind.
    if (!(frontal && fromBehind)) {
        QPainterPath face;
        if (frontal) {
            face.moveTo(-4.5, -15.4);
            face.lineTo(-1.7, -15.6);
            face.moveTo(1.5, -15.6);
            face.lineTo(4.8, -15.3);
            face.moveTo(0.6, -14.6);
            face.lineTo(1.1, -12.1);
            face.lineTo(-0.1, -11.5);
            face.moveTo(-1.9, -9.2);
            face.lineTo(2, -9.2);
            line(face, 0.48);
        } else {
            face.moveTo(3.3, -15.5);
            face.lineTo(5.9, -15.7);
            face.moveTo(4.7, -9.9);
            face.lineTo(6.3, -9.8);
            face.moveTo(-1.3, -14.2);
            face.quadTo(-3, -16, -3.2, -13.6);
            face.quadTo(-2.8, -10.9, -1.5, -11.7);
            line(face, 0.55);
        }
    }
    m_canvas.restore();
}

void AnatomicalFigure::arm(QPointF root, const Limb& limb, QPointF front, bool frontal,
                           bool fromBehind, qreal s) {
    using enum MuscleGroup;
    // Seen frontally, +x points towards the midline, because s is the side of the body the arm is
    // on. In a side view the bend of the elbow decides.
    const QPointF side = frontal ? QPointF(-s, 0) : foldSide(root, limb, front, false);
    m_canvas.save();
    // Heights below are fractions of this length and widths are fixed, so a longer arm stretches
    // without getting thicker. At L = 20 the triceps runs from 3.2 to 19.2.
    const qreal L = bone(root, limb.joint, side);
    fill(Shape(-3.2, -0.8)
             .q(-6.1, 0.26 * L, -4.1, 0.63 * L)
             .q(-3.3, 0.84 * L, -2.5, L)
             .q(0, L + 2, 2.4, L - 0.1)
             .q(3.2, 0.68 * L, 4.2, 0.48 * L)
             .q(5.5, 0.04 * L, 2, -1)
             .closed(),
         tone(std::nullopt));
    belly({-1.6, 0.16 * L}, {-1.7, 0.96 * L}, triceps, 2.65);
    if (frontal && fromBehind)
        belly({0.9, 0.12 * L}, {1.1, 0.89 * L}, triceps, 2.7);
    else
        belly({1.7, 0.17 * L}, {1.3, 0.89 * L}, biceps, 2.95);
    // Picks the part of the shoulder that faces the viewer or that the pose works. A view from
    // behind comes first, then a frontal one, and the pose matters in a side view. tone() uses the
    // result to tone the shoulder down when the exercise stresses another part.
    MuscleFocus delt = MuscleFocus::frontDelts;
    if (fromBehind)
        delt = MuscleFocus::rearDelts;
    else if (frontal)
        delt = MuscleFocus::sideDelts;
    else if (m_guide.pose == GuidePose::row || m_guide.pose == GuidePose::facePull
             || m_guide.pose == GuidePose::reverseFly)
        delt = MuscleFocus::rearDelts;
    else if (m_guide.pose == GuidePose::lateralRaise)
        delt = MuscleFocus::sideDelts;
    // Painted after the upper arm's muscles and started above the joint, so it covers their upper
    // ends and the seam with the trunk.
    belly({-0.2, -4.2}, {-1, 0.41 * L}, shoulders, 5.4, delt);
    m_canvas.restore();

    m_canvas.save();
    // Uses the upper arm's side again, so the forearm does not flip over at the elbow.
    const qreal F = bone(limb.joint, limb.end, side);
    fill(Shape(-2.2, -1)
             .q(-4.4, 0.15 * F, -3.3, 0.43 * F)
             .l(-1.45, F)
             .l(1.5, F)
             .q(2.1, 0.7 * F, 3.8, 0.38 * F)
             .q(4.6, 0.12 * F, 2, -1)
             .closed(),
         tone(std::nullopt));
    // The low fullness moves the bulge towards the elbow.
    belly({0.25, 0.02 * F}, {0.8, 0.85 * F}, forearms, 3, std::nullopt, 0.29);
    line(Shape(-1.3, 0.23 * F).q(-2.2, 0.45 * F, -0.5, 0.94 * F).open(), 0.4);
    if (m_guide.pose != GuidePose::wristCurl) {
        fill(Shape(-1.6, F - 1)
                 .q(-3.6, F, -3, F + 2.6)
                 .q(-1.6, F + 5, 1.4, F + 3.1)
                 .q(3.1, F + 2.3, 2.8, F + 0.4)
                 .q(1.5, F - 1.6, -1.6, F - 1)
                 .closed(),
             tone(std::nullopt));
        line(Shape(-1.1, F + 1.5).q(0.3, F + 0.3, 2.3, F + 0.7).open());
    }
    m_canvas.restore();
}

void AnatomicalFigure::leg(QPointF root, const Limb& limb, QPointF foot, QPointF front,
                           bool frontal, qreal s, bool fromBehind) {
    using enum MuscleGroup;
    // Flipped, unlike the arm, because a knee folds backwards: +x has to be the front of the
    // thigh.
    const QPointF side = frontal ? QPointF(-s, 0) : foldSide(root, limb, front, true);
    m_canvas.save();
    const qreal T = bone(root, limb.joint, side);
    fill(Shape(-4.6, -2)
             .q(-8.1, 0.3 * T, -5.7, 0.59 * T)
             .q(-3.6, 0.85 * T, -3.2, T)
             .q(0, T + 2.8, 3.4, T + 0.5)
             .q(4, 0.72 * T, 6.1, 0.44 * T)
             .q(7.7, 0.13 * T, 4.5, -1.8)
             .closed(),
         tone(std::nullopt));
    if (!frontal) {
        belly({-2.2, 0.1 * T}, {-2.1, 0.91 * T},
              m_guide.pose == GuidePose::hipAdduction ? adductors : hamstrings, 3.55);
        belly({2, 0.02 * T}, {1.6, 0.94 * T}, quadriceps, 4.2);
        belly({1.6, 0.04 * T}, {0.7, 0.64 * T}, quadriceps, 1.85);
    } else if (!fromBehind) {
        belly({1.4, 0.01 * T}, {2.9, 0.66 * T}, adductors, 3.1);
        belly({-1.3, 0.09 * T}, {-0.3, 0.94 * T}, quadriceps, 4.3);
        belly({0.9, 0.52 * T}, {2.1, 0.92 * T}, quadriceps, 2.25);
    } else {
        belly({-2, 0.03 * T}, {-1.9, 0.95 * T}, hamstrings, 3.8);
        belly({1, 0.1 * T}, {2, 0.85 * T}, adductors, 3.5);
    }
    // Drawn just for a main muscle; as an assisting one it is visible on the trunk alone. It
    // starts above the hip joint, so it bridges the trunk and the thigh.
    if (m_muscles.primary.contains(hipFlexors))
        belly({2.2, -3.1}, {2.6, 0.38 * T}, hipFlexors, 3.05, std::nullopt, 0.4);
    // The knee covers the end of the thigh, and the shin painted next overlaps it.
    oval({0.3, T - 0.5}, 5.6, 5.2);
    m_canvas.restore();

    m_canvas.save();
    // In a side view the toes give the front of the shin, which puts the calf at −x, behind the
    // bone. The knee's bend is not used here.
    const qreal S = bone(limb.joint, limb.end, frontal ? QPointF(-s, 0) : foot);
    fill(Shape(-2.9, -1)
             .q(-5.4, 0.15 * S, -4.4, 0.43 * S)
             .q(-2.3, 0.7 * S, -1.8, S)
             .l(1.8, S)
             .q(1.9, 0.64 * S, 2.95, 0.41 * S)
             .q(4, 0.15 * S, 2.6, -0.3)
             .closed(),
         tone(std::nullopt));
    belly({-1.6, 0.05 * S}, {-1.9, 0.8 * S}, calves, 2.95, std::nullopt, 0.3);
    // This belly takes the calf's colour when seen from behind; otherwise it stays neutral, since
    // that side is then the shin.
    belly({0.8, 0.1 * S}, {0.7, 0.84 * S}, fromBehind ? std::optional(calves) : std::nullopt, 1.45,
          std::nullopt, 0.3);
    QPainterPath shinLine({-1.4, 0.56 * S});
    shinLine.lineTo(-0.8, 0.96 * S);
    line(shinLine, 0.32);
    m_canvas.restore();

    m_canvas.save();
    // foot is an offset from the ankle, not a position. The side (0, −1) points up the screen,
    // which keeps the instep on top whichever way the toes point.
    const qreal P = bone(limb.end, limb.end + foot, {0, -1});
    fill(Shape(-1.8, -1.7)
             .q(-2.7, -0.8, -2.2, P)
             .q(-1, P + 2.2, 0.6, P + 1.7)
             .q(1.2, P + 1, 1.3, 0.65 * P)
             .q(1.7, 0.28 * P, 3, 0.6)
             .l(2, -1.5)
             .closed(),
         tone(std::nullopt));
    m_canvas.restore();
}

// Works out which way the body faces, fills in the limbs that were not given and paints from far
// to near. The order matters because nothing but later painting hides earlier parts.
void AnatomicalFigure::draw(const Figure& figure) {
    QPointF u = figure.hip - figure.shoulder;
    // Without a distance between shoulder and hip there is no direction for the trunk, and the
    // division below would be by zero, so nothing is drawn.
    if (length(u) < 0.01)
        return;
    u /= length(u);
    // Perpendicular to the trunk: an upright body has u = (0, 1) and n = (1, 0), pointing right.
    const QPointF n(u.y(), -u.x());
    using enum GuidePose;
    const GuidePose pose = m_guide.pose;
    const GuideGear gear = m_guide.gear;
    const GuideSetup setup = m_guide.setup;
    // Lying face up follows from the pose for some exercises. A crunch or a leg raise also needs a
    // trunk close to horizontal, since both can be done in other positions.
    const bool onBack =
        ((pose == benchPress || pose == chestFly) && gear != GuideGear::machine
         && gear != GuideGear::cable)
        || pose == hipBridge || pose == lyingExtension
        || ((pose == crunch || pose == legRaise) && setup != GuideSetup::kneeling
            && setup != GuideSetup::seated && !figure.frontal && std::abs(u.x()) > 0.65);
    const bool faceDown = setup == GuideSetup::prone || pose == pushUp || pose == rollout;
    const bool fromBehind =
        pose == pulldown || pose == pullUp || pose == shrug || pose == reverseFly;
    // The sign turns n into the direction of the chest. Upright or upside down, it faces right.
    // With the hip to the right of the shoulder, u = (1, 0) and n points up, so a body on its back
    // keeps n and a face-down one takes −n. Being on the back is checked first.
    qreal c = u.y() >= 0 ? 1 : -1;
    if (onBack)
        c = u.x() < 0 ? -1 : 1;
    else if (faceDown && u.x() != 0 && std::abs(u.x()) > 0.5)
        c = u.x() < 0 ? 1 : -1;
    const QPointF front = n * c;

    // Reflects a limb across a vertical line: with the axis at 50, a joint at 62 moves to 38.
    const auto mirrored = [](const Limb& limb, qreal axis) {
        return Limb{{2 * axis - limb.joint.x(), limb.joint.y()},
                    {2 * axis - limb.end.x(), limb.end.y()}};
    };
    const auto shifted = [](const Limb& limb, QPointF by) {
        return Limb{limb.joint + by, limb.end + by};
    };
    // A missing far arm is derived from the near one: mirrored when the figure is seen frontally,
    // otherwise moved slightly left and up so that it shows behind the body.
    const Limb backArm = figure.backArm.value_or(
        figure.frontal ? mirrored(figure.arm, figure.shoulder.x()) : shifted(figure.arm, {-5, -3}));
    const Limb backLeg = figure.backLeg.value_or(
        figure.frontal ? mirrored(figure.leg, figure.hip.x()) : shifted(figure.leg, {-5, -2}));

    // Tells which side of the trunk the given arm is on, and the next line does the same for the
    // leg. The far limb receives the opposite sign.
    const qreal d = figure.arm.joint.x() >= figure.shoulder.x() ? 1 : -1;
    const qreal e = figure.leg.joint.x() >= figure.hip.x() ? 1 : -1;
    // Frontal shoulders sit 12 units either side of the centre line. In a side view they almost
    // coincide, with the far one set back. Subtracting u also moves far joints one unit towards
    // the head.
    const QPointF nearShoulder = figure.shoulder + n * (figure.frontal ? 12 * d : 1.7);
    const QPointF farShoulder = figure.shoulder + n * (figure.frontal ? -12 * d : -3) - u;
    const QPointF nearHip = figure.hip + n * (figure.frontal ? 5.4 * e : 1);
    const QPointF farHip = figure.hip + n * (figure.frontal ? -5.4 * e : -3) - u;

    // Far limbs fade in a side view; frontally, both sides are equally near.
    m_behind = !figure.frontal;
    // An exercise done one side at a time leaves the far limbs uncoloured, so the load shows on
    // the working side.
    m_showLoad = !m_guide.perSide;
    leg(farHip, backLeg, figure.foot, front, figure.frontal, -e, fromBehind);
    arm(farShoulder, backArm, front, figure.frontal, fromBehind, -d);
    // Both modes are reset before the trunk; otherwise it and the near limbs would be painted
    // faded or without load.
    m_behind = false;
    m_showLoad = true;
    m_canvas.note("torso", {figure.shoulder, figure.hip});
    torso(figure.shoulder, figure.hip, front, figure.frontal, fromBehind);
    leg(nearHip, figure.leg, figure.foot, front, figure.frontal, e, fromBehind);
    // The near leg has just covered this area, so a loaded glute is painted again on top. This
    // also makes it visible in a frontal view, where the trunk's front half has no glutes.
    if (m_muscles.primary.contains(MuscleGroup::glutes)) {
        const bool medius = m_muscles.primaryFocus.contains(MuscleFocus::gluteMedius);
        const qreal width = medius || figure.frontal ? 2.9 : 4.1;
        // Outwards from the midline when seen frontally, and towards the back in a side view.
        const QPointF h = figure.frontal ? n * e : -front;
        // Works in canvas units, not in a segment's frame: the belly starts 6 or 8.5 units above
        // the hip and ends 3 below it, along the trunk.
        const auto accent = [&](QPointF at, QPointF direction) {
            belly(at - u * (medius ? 8.5 : 6) + direction * 2.1, at + u * 3 + direction * 3.2,
                  MuscleGroup::glutes, width,
                  medius ? MuscleFocus::gluteMedius : MuscleFocus::gluteMax);
        };
        accent(nearHip, h);
        // The second hip gets its accent when both are visible and both work.
        if (figure.frontal && !m_guide.perSide)
            accent(farHip, -h);
    }
    // The near arm comes last because it may pass in front of the trunk and the leg.
    arm(nearShoulder, figure.arm, front, figure.frontal, fromBehind, d);
}

} // namespace

void drawFigure(ArtCanvas& canvas, const ExerciseGuide& guide, const MuscleProfile& muscles,
                const Figure& figure) {
    AnatomicalFigure(canvas, guide, muscles).draw(figure);
}

} // namespace veltram::art
