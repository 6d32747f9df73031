/*
 * Draws one exercise picture on a canvas as flat vector strokes and fills. `paintExerciseArt`
 * clips and fills the whole area, switches to design units, lays the floor and hands over to one
 * of four family routines chosen by the pose. Those routines get an `Art`, whose methods draw
 * equipment, arrows and the person in design coordinates, and which share the canvas, guide and
 * muscle profile by reference. Later strokes cover earlier ones, so the order of calls is also the
 * stacking order.
 */
#include "illustrations/exercise_art.h"

#include <algorithm>
#include <cmath>

namespace veltram::art {

namespace {

// The path stays open: a closed shape has to repeat its first point at the end, as the hexagon in
// `load` does.
QPainterPath polyline(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.size() < 2)
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    return path;
}

bool barGear(GuideGear gear) {
    return gear == GuideGear::barbell || gear == GuideGear::smith || gear == GuideGear::ezBar
           || gear == GuideGear::trapBar;
}

bool dumbbellGear(GuideGear gear) {
    return gear == GuideGear::dumbbell || gear == GuideGear::dumbbells;
}

} // namespace

// The family decides which routine gets the pose, and a routine draws nothing for a pose of
// another family. Moving a pose between groups here therefore means moving its drawing code too.
PoseFamily poseFamily(GuidePose pose) {
    using enum GuidePose;
    switch (pose) {
    case squat:
    case deadlift:
    case hipHinge:
    case legPress:
    case legExtension:
    case legCurl:
    case nordicCurl:
        return PoseFamily::legs;
    case benchPress:
    case chestFly:
    case cableFly:
    case pushUp:
    case dip:
    case overheadPress:
    case landminePress:
    case frontRaise:
    case lateralRaise:
    case reverseFly:
    case facePull:
    case pushdown:
    case overheadExtension:
    case lyingExtension:
    case armKickback:
        return PoseFamily::upper;
    case row:
    case pulldown:
    case pullUp:
    case shrug:
    case curl:
    case wristCurl:
    case pullover:
        return PoseFamily::pull;
    case hipBridge:
    case calfRaise:
    case hipAbduction:
    case hipAdduction:
    case kickback:
    case stepUp:
    case lunge:
    case lateralLunge:
    case backExtension:
    case crunch:
    case legRaise:
    case rollout:
    case pallofPress:
    case rotation:
        return PoseFamily::support;
    }
    // Reached only by a value that matches no case above.
    return PoseFamily::support;
}

// Works on each channel separately, alpha included: 100 toward 200 by 0.25 gives 125. The amount
// is not clamped, so it has to stay within 0 to 1 to keep channels between 0 and 255.
QColor mix(const QColor& color, const QColor& toward, qreal amount) {
    const auto channel = [amount](int from, int to) {
        return int(std::lround(from + (to - from) * amount));
    };
    return QColor(channel(color.red(), toward.red()), channel(color.green(), toward.green()),
                  channel(color.blue(), toward.blue()), channel(color.alpha(), toward.alpha()));
}

// Round caps extend a stroke by half its width past each end, which gives pads and grips their
// rounded ends.
QPen Art::strokePen(QRgb color, qreal width) {
    QPen pen{QColor::fromRgba(color), width};
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Art::line(QPointF a, QPointF b, QRgb color, qreal width) {
    QPainterPath segment(a);
    segment.lineTo(b);
    canvas.stroke(segment, strokePen(color, width));
}

void Art::path(const QList<QPointF>& points, QRgb color, qreal width) {
    if (points.size() < 2)
        return;
    canvas.stroke(polyline(points), strokePen(color, width));
}

void Art::floor() {
    canvas.note("floor", {{12, floorY}, {168, floorY}});
    line({12, floorY}, {168, floorY}, palette::light, 1.5);
}

void Art::grip(QPointF a, QPointF b) {
    canvas.note("grip", {a, b});
    line(a, b, palette::steel, 3);
}

// The same points are stroked twice, wide and dark first, then narrow and light, so the middle
// reads as the shine on a tube. Swapping the two would hide the highlight.
void Art::frame(const QList<QPointF>& points) {
    canvas.note("frame", points);
    path(points, palette::steel, 2.7);
    path(points, palette::tubeHighlight, 1.05);
}

void Art::pad(QPointF a, QPointF b) {
    canvas.note("pad", {a, b});
    line(a, b, palette::pad, 6);
    // Y grows downward, so the lighter stripe is raised by 0.8. On a level pad it covers 2.2 above
    // to 0.6 below the centre line, inside the pad's 3 on either side.
    line(a - QPointF(0, 0.8), b - QPointF(0, 0.8), palette::steel, 2.8);
}

void Art::box(const QRectF& rect) {
    canvas.note("box", {rect.topLeft(), rect.bottomRight()});
    QPainterPath shape;
    shape.addRoundedRect(rect, 2, 2);
    QColor tint = QColor::fromRgba(palette::steel);
    // The fill is mostly transparent, so whatever was drawn earlier shows through the box.
    tint.setAlphaF(0.21);
    canvas.fill(shape, tint);
    canvas.stroke(shape, strokePen(palette::steel, 1.8));
}

void Art::circle(QPointF centre, qreal radius, QRgb color) {
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    canvas.fill(disc, QColor::fromRgba(color));
}

void Art::pulley(QPointF anchor, const QList<QPointF>& ends) {
    canvas.note("pulley", QList<QPointF>{anchor} + ends);
    // The post begins level with the wheel only when that is between 12 and 26. A low wheel at y
    // 80 still gets a post from 26 down to the floor.
    const qreal top = std::clamp(anchor.y(), 12.0, 26.0);
    frame({{anchor.x(), top}, {anchor.x(), floorY}});
    circle(anchor, 3.5, palette::steel);
    for (const QPointF& end : ends) {
        line(anchor, end, palette::steel, 1.4);
        circle(end, 2.5, palette::ink);
    }
}

// Draws the weight around `at`, either as a disc seen from its end or as a bar seen from the side.
// Plates and rollers take the disc view whatever `edgeOn` says; gear outside the three groups
// leaves neither a drawing nor a note.
void Art::load(GuideGear gear, QPointF at, qreal angle, bool edgeOn) {
    const bool bar = barGear(gear);
    const bool dumbbell = dumbbellGear(gear);
    const bool disc = gear == GuideGear::plate || gear == GuideGear::roller;
    if (!bar && !dumbbell && !disc)
        return;
    // The angle travels as the x of a second point, because a note carries only text and points.
    canvas.note(QString("load ") + enumName(gear) + (edgeOn || disc ? " edgeOn" : ""),
                {at, {angle, 0}});
    canvas.save();
    canvas.translate(at);
    canvas.rotate(angle);
    if (gear == GuideGear::trapBar)
        path({{-19, 0}, {-11, -5}, {11, -5}, {19, 0}, {11, 5}, {-11, 5}, {-19, 0}}, palette::steel,
             2.2);
    if (edgeOn || disc) {
        const qreal r = gear == GuideGear::roller ? 8 : dumbbell ? 5 : 9;
        // The end of the bar is drawn before the origin moves to its far tip, as both use the same
        // coordinates. The plate then lands on that tip, narrowed to 0.78 of its width.
        if (bar && guide.pose == GuidePose::benchPress) {
            line({4, 2}, {-14, -8}, palette::steel, 2.8);
            canvas.translate({-14, -8});
            canvas.scale(0.78, 1);
        }
        // Painted from largest to smallest so each layer stays visible: with r = 9 the radii are
        // 9, 7.65, about 6 for the ring and 1.9 for the hub.
        circle({}, r, palette::ink);
        circle({}, 0.85 * r, palette::steel);
        QPainterPath ring;
        ring.addEllipse(QPointF(), 0.67 * r, 0.67 * r);
        canvas.stroke(ring, strokePen(palette::ink, 0.6));
        circle({}, 0.21 * r, palette::light);
    } else {
        const qreal a = bar ? 22 : 8;
        line({-a, 0}, {a, 0}, palette::steel, 2.5);
        const qreal b = bar ? 8 : 5;
        const qreal width = bar ? 5 : 4;
        // Weights sit 2 units in from the ends: at ±20 and 16 tall on a bar, at ±6 and 10 tall on
        // a dumbbell.
        for (const qreal x : {-(a - 2), a - 2})
            line({x, -b}, {x, b}, palette::ink, width);
    }
    canvas.restore();
}

// Draws an arrow along the movement, centred on its midpoint plus `offset`, so it can stand beside
// the limb instead of on it.
void Art::motion(QPointF from, QPointF to, QPointF offset) {
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    // Also keeps the division by `length` below away from zero.
    if (length < 3)
        return;
    canvas.note("motion", {from, to, offset});
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    // The arrow shows direction rather than true distance: a travel of 100 is drawn 45 long, and
    // one of 5 is drawn 12 long.
    const qreal shown = std::clamp(length, 12.0, 45.0);
    const QPointF centre = (from + to) / 2 + offset;
    const QPointF tail = centre - u * shown / 2;
    const QPointF tip = centre + u * shown / 2;
    line(tail, tip, palette::ink, 2.1);
    const QPointF base = tip - u * 6;
    path({base + n * 3.8, tip, base - n * 3.8}, palette::ink, 2.1);
}

void Art::person(const Figure& figure) {
    QString what = figure.frontal ? "person frontal" : "person";
    // Seven points always come first in this order, then two for a back arm and two for a back
    // leg. The words added to `what` tell which of the optional pairs follow.
    QList<QPointF> points{figure.shoulder,  figure.hip,     figure.arm.joint, figure.arm.end,
                          figure.leg.joint, figure.leg.end, figure.foot};
    if (figure.backArm) {
        what += " backArm";
        points << figure.backArm->joint << figure.backArm->end;
    }
    if (figure.backLeg) {
        what += " backLeg";
        points << figure.backLeg->joint << figure.backLeg->end;
    }
    canvas.note(what, points);
    drawFigure(canvas, guide, muscles, figure);
}

void paintExerciseArt(ArtCanvas& canvas, QSizeF size, const ExerciseGuide& guide, bool atEnd,
                      const MuscleProfile& muscles) {
    // The smaller ratio makes both sides fit: a 360 × 160 canvas gives min(2, 1) = 1 and leaves 90
    // free on the left and right.
    const qreal s = std::min(size.width() / designWidth, size.height() / designHeight);
    canvas.save();
    QPainterPath area;
    area.addRect(QRectF(QPointF(), size));
    canvas.clip(area);
    // Filled before scaling, in canvas units, so the background also covers the margins around the
    // design space.
    canvas.fill(area, QColor::fromRgba(palette::background));
    // A size with a zero side gives scale 0; only the background step is done and `restore` still
    // balances `save`.
    if (s > 0) {
        canvas.translate(
            {(size.width() - designWidth * s) / 2, (size.height() - designHeight * s) / 2});
        canvas.scale(s, s);
        Art art(canvas, guide, muscles);
        art.floor();
        switch (poseFamily(guide.pose)) {
        case PoseFamily::legs:
            drawLegs(art, guide, atEnd);
            break;
        case PoseFamily::upper:
            drawUpper(art, guide, atEnd);
            break;
        case PoseFamily::pull:
            drawPull(art, guide, atEnd);
            break;
        case PoseFamily::support:
            drawSupport(art, guide, atEnd);
            break;
        }
    }
    canvas.restore();
}

} // namespace veltram::art
