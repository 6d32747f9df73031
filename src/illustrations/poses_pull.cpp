// Rows, pulldowns, pull-ups, shrugs, curls, wrist curls and the cable pullover.

#include "illustrations/pose_helpers.h"

namespace veltram::art {

namespace {

using enum GuideSetup;

// Reflects a point about x 90, the centre line of the frontal figures: x 117 becomes 63. It fits
// no figure centred elsewhere.
QPointF mirror(QPointF point) {
    return {180 - point.x(), point.y()};
}

// The inverted and seated rows are complete pictures and return early. The rest, bench, chest pad
// and free standing, share the load and motion code at the end.
void pullRow(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.setup == inverted) {
        art.frame({p(117, 144), p(117, 45)});
        art.frame({p(110, 61), p(131, 61)});
        // The body moves instead of the hand: the hand stays at (118, 61) on the bar while the
        // shoulder rises from y 100 to 77 and the elbow passes behind it.
        art.person({.shoulder = at(atEnd, p(104, 100), p(113, 77)),
                    .hip = at(atEnd, p(68, 117), p(71, 104)),
                    .arm = {at(atEnd, p(113, 80), p(98, 91)), p(118, 61)},
                    .leg = {at(atEnd, p(49, 128), p(49, 123)), p(30, 140)}});
        art.grip(p(111, 61), p(126, 61));
        if (atEnd)
            art.motion(p(104, 98), p(113, 77), p(24, 2));
        return;
    }
    if (guide.setup == seated) {
        const bool machine = guide.gear == GuideGear::machine;
        // Both end points are kept beside the current hand, because the motion mark needs the
        // whole path and not just the phase being drawn.
        const QPointF handStart = machine ? p(133, 74) : p(142, 91);
        const QPointF handEnd = machine ? p(99, 79) : p(95, 91);
        const QPointF hand = at(atEnd, handStart, handEnd);
        const QPointF elbow =
            machine ? at(atEnd, p(109, 73), p(64, 82)) : at(atEnd, p(110, 84), p(63, 87));
        art.frame({p(70, 143), p(70, 113), p(103, 113)});
        art.pad(p(59, 110), p(103, 110));
        if (machine) {
            // The handle arm ends at the hand, so it follows the pull; the second frame carries
            // the chest pad.
            art.frame({p(147, 144), p(147, 42), p(127, 42), hand});
            art.frame({p(147, 115), p(98, 115), p(98, 74)});
            art.pad(p(98, 62), p(98, 82));
        } else {
            art.pulley(p(161, 103), {hand});
            art.pad(p(151, 132), p(143, 118));
        }
        Figure figure{.shoulder = machine ? p(85, 62) : p(80, 62),
                      .hip = p(77, 103),
                      .arm = {elbow, hand},
                      .leg = machine ? j(112, 109, 120, 143) : j(111, 110, 143, 128)};
        // A one-sided row gives the other arm a resting place, and the two-handed grip below is
        // then left out.
        if (guide.perSide)
            figure.backArm = j(70, 87, 103, 106);
        art.person(figure);
        if (!guide.perSide)
            art.grip(hand + p(-3, -5), hand + p(4, 4));
        if (atEnd)
            art.motion(handStart, handEnd, p(0, -12));
        return;
    }
    // Declared ahead of the branches, since each branch sets its own path and the shared motion
    // mark at the end reads it.
    QPointF handStart;
    QPointF handEnd;
    Figure figure;
    // The bench needs both supported and one-sided. Supported alone leans on the chest pad below,
    // and one-sided alone is drawn as the free row.
    if (guide.setup == supported && guide.perSide) {
        handStart = p(112, 117);
        handEnd = p(91, 87);
        art.frame({p(44, 143), p(44, 98), p(141, 98), p(141, 143)});
        art.pad(p(37, 96), p(147, 96));
        figure = {.shoulder = p(107, 68),
                  .hip = p(70, 68),
                  .arm = {at(atEnd, p(110, 91), p(88, 62)), at(atEnd, handStart, handEnd)},
                  .leg = j(63, 108, 59, 143),
                  .backArm = j(123, 80, 134, 94),
                  .backLeg = j(77, 92, 49, 92)};
    } else {
        handStart = p(111, 112);
        handEnd = p(94, 90);
        // The chest pad changes the legs and adds the frame, but shoulder, hip and pull path are
        // the same as in the free row.
        const bool chest = guide.setup == supported;
        if (chest) {
            art.frame({p(64, 143), p(64, 112), p(116, 67)});
            art.pad(p(70, 111), p(117, 65));
        }
        figure = {.shoulder = p(103, 60),
                  .hip = p(72, 93),
                  .arm = {at(atEnd, p(108, 86), p(81, 69)), at(atEnd, handStart, handEnd)},
                  .leg = chest ? j(57, 112, 49, 142) : j(82, 111, 76, 141)};
    }
    // Read back from the figure so that the code below works for both branches.
    const QPointF hand = figure.arm.end;
    // The bar turns about (38, 139) and ends at the hand, with the plate 0.7 of the way along.
    // With the hand at (111, 112) the plate lies at about (89, 120), and it rises with the pull.
    if (guide.gear == GuideGear::tBar) {
        art.frame({p(27, 144), p(38, 139), hand});
        art.load(GuideGear::plate, lerp(p(38, 139), hand, 0.7));
    }
    art.person(figure);
    art.load(guide.gear, hand, 0, true);
    if (atEnd)
        art.motion(handStart, handEnd, p(19, 0));
}

void pullVertical(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool single = guide.perSide;
    // The hand's x on the right side. One-sided is tested first, so the grip does not change its
    // 118. Otherwise the distance from the centre line is 36 for wide, 17 for neutral and 25 for
    // the rest.
    const qreal x = single                             ? 118
                    : guide.grip == GuideGrip::wide    ? 126
                    : guide.grip == GuideGrip::neutral ? 107
                                                       : 115;
    const QPointF hand = at(atEnd, p(x, 17), p(x, 65));
    const QPointF elbow =
        at(atEnd, p(x + 1, 37), guide.grip == GuideGrip::wide ? p(124, 89) : p(116, 89));
    // The cable's x. One-sided it equals the hand's 118, so the cable hangs straight down; with
    // two hands it hangs on the centre line and meets the middle of the bar.
    const qreal c = single ? 118 : 90;
    art.frame({p(40, 144), p(40, 9), p(c, 9)});
    art.pulley(p(c, 9), {single ? hand : p(90, hand.y())});
    art.frame({p(72, 143), p(72, 111), p(108, 111), p(108, 143)});
    art.pad(p(69, 109), p(111, 109));
    art.pad(p(76, 105), p(99, 105));
    Figure figure{.shoulder = p(90, 60),
                  .hip = p(90, 106),
                  .arm = {elbow, hand},
                  .leg = j(106, 117, 110, 142),
                  .frontal = true};
    // The idle arm rests by the thigh; for two hands no second arm is named.
    if (single)
        figure.backArm = j(71, 84, 75, 101);
    art.person(figure);
    if (single) {
        art.grip(hand - p(5, 0), hand + p(6, 0));
    } else {
        // The bar runs 5 units past the hand on both sides of x 90: a wide grip gives 49 to 131, a
        // neutral one 68 to 112.
        art.grip(p(180 - x - 5, hand.y()), p(x + 5, hand.y()));
        // Neutral handles stand upright across the bar, at the hand and at its mirrored place.
        if (guide.grip == GuideGrip::neutral) {
            art.grip(p(x, hand.y() - 6), p(x, hand.y() + 4));
            art.grip(p(180 - x, hand.y() - 6), p(180 - x, hand.y() + 4));
        }
    }
    if (atEnd)
        art.motion(p(x, 17), p(x, 65), p(21, 0));
}

void pullHang(Art& art, const ExerciseGuide& guide, bool atEnd) {
    // Half the distance between the hands: neutral puts them at x 66 and 114, the default at 56
    // and 124.
    const qreal w = guide.grip == GuideGrip::neutral   ? 24
                    : guide.grip == GuideGrip::reverse ? 22
                                                       : 34;
    art.frame({p(28, 144), p(28, 26), p(152, 26), p(152, 144)});
    // Short handles crossing the bar, placed by the same half width as the hands, so the two stay
    // aligned.
    if (guide.grip == GuideGrip::neutral) {
        art.frame({p(90 - w, 18), p(90 - w, 32)});
        art.frame({p(90 + w, 18), p(90 + w, 32)});
    }
    // The hand stays at y 26, the height of the bar, in both phases. The shoulder rises 36 units
    // and the hip 33, and the elbow moves down and outward past it.
    art.person({.shoulder = at(atEnd, p(90, 73), p(90, 37)),
                .hip = at(atEnd, p(90, 112), p(90, 79)),
                .arm = {at(atEnd, p(91 + w, 50),
                           guide.grip == GuideGrip::neutral ? p(113, 62) : p(125, 62)),
                        p(90 + w, 26)},
                .leg = {at(atEnd, p(103, 126), p(105, 102)), at(atEnd, p(106, 136), p(106, 127))},
                .frontal = true});
    if (atEnd)
        art.motion(p(90, 73), p(90, 41), p(44, 0));
}

void pullShrug(Art& art, const ExerciseGuide& guide, bool atEnd) {
    // One lift moves shoulder, elbow and hand together, so the arm keeps its shape while hip and
    // legs stay where they are.
    const qreal lift = atEnd ? 8 : 0;
    const bool barbell = guide.gear == GuideGear::barbell;
    const QPointF hand(barbell ? 105 : 117, 111 - lift);
    // The handle links end at x 63 and 117, the machine hand and its mirror image, and at the
    // hand's current height.
    if (guide.gear == GuideGear::machine) {
        art.frame({p(42, 145), p(42, 111), p(138, 111), p(138, 145)});
        art.frame({p(53, 111), p(63, hand.y())});
        art.frame({p(127, 111), p(117, hand.y())});
    }
    art.person({.shoulder = p(90, 58 - lift),
                .hip = p(90, 102),
                .arm = {p(112, 83 - lift), hand},
                .leg = j(100, 123, 108, 143),
                .frontal = true});
    // A barbell is one load on the centre line. Machine grips and separate weights are drawn
    // twice, the second time through mirror.
    if (guide.gear == GuideGear::machine) {
        art.grip(hand - p(4, 0), hand + p(5, 0));
        art.grip(mirror(hand - p(4, 0)), mirror(hand + p(5, 0)));
    } else if (barbell) {
        art.load(guide.gear, p(90, hand.y()));
    } else {
        art.load(guide.gear, hand);
        art.load(guide.gear, mirror(hand));
    }
    if (atEnd)
        art.motion(p(121, 62), p(121, 48), p(8, 0));
}

void pullCurl(Art& art, const ExerciseGuide& guide, bool atEnd) {
    // All five are points of the same type, so swapping two of them in a list below still
    // compiles. There is one elbow for both phases: the upper arm stays still and the forearm
    // alone curls.
    struct Variant {
        QPointF shoulder, hip, elbow, handStart, handEnd;
    };
    // The setup chooses the body and its support, the gear chooses the cable, machine or load. The
    // two are independent, so any setup can meet any gear.
    const GuideSetup setup = guide.setup;
    Variant v;
    if (setup == inclined)
        v = {p(73, 61), p(91, 102), p(77, 89), p(78, 114), p(91, 65)};
    else if (setup == backStep)
        v = {p(92, 57), p(86, 101), p(84, 84), p(86, 111), p(99, 62)};
    else if (setup == preacher)
        v = {p(84, 59), p(65, 100), p(107, 84), p(127, 104), p(107, 58)};
    else if (setup == concentration)
        v = {p(94, 65), p(65, 101), p(108, 100), p(111, 125), p(118, 76)};
    else
        v = {p(85, 57), p(83, 104), p(86, 85), p(91, 111), p(100, 62)};
    const bool seatedCurl = setup == inclined || setup == preacher || setup == concentration;
    const QPointF hand = at(atEnd, v.handStart, v.handEnd);
    // Standing setups, back step included, match none of these and get no bench.
    if (setup == inclined) {
        art.frame({p(65, 143), p(65, 111), p(108, 111), p(108, 143)});
        art.pad(p(57, 47), p(83, 108));
        art.pad(p(80, 110), p(110, 110));
    } else if (setup == preacher) {
        art.frame({p(52, 143), p(52, 109), p(86, 109)});
        art.pad(p(43, 107), p(87, 107));
        art.frame({p(116, 143), p(116, 94), p(91, 69)});
        art.pad(p(90, 69), p(116, 93));
    } else if (setup == concentration) {
        art.frame({p(50, 144), p(50, 108), p(76, 108), p(76, 144)});
        art.pad(p(43, 106), p(83, 106));
    }
    // The cable comes from behind the body for the back step and from in front otherwise. Its
    // other end is the hand, as is that of the machine lever.
    if (guide.gear == GuideGear::cable || guide.gear == GuideGear::rope)
        art.pulley(setup == backStep ? p(30, 133) : p(152, 133), {hand});
    else if (guide.gear == GuideGear::machine)
        art.frame({p(144, 143), p(144, 82), p(118, 82), hand});
    Figure figure{.shoulder = v.shoulder,
                  .hip = v.hip,
                  .arm = {v.elbow, hand},
                  .leg = seatedCurl ? j(107, 111, 118, 143) : j(88, 122, 83, 143)};
    if (setup == backStep)
        figure.backLeg = j(68, 120, 53, 143);
    // The idle arm hangs in a fixed place that does not depend on the setup.
    if (guide.perSide)
        figure.backArm = j(73, 82, 70, 112);
    art.person(figure);
    // The handle is built around the hand: a short upright grip for the cable, a small open
    // triangle of rope.
    if (guide.gear == GuideGear::cable)
        art.grip(hand - p(0, 4), hand + p(0, 5));
    else if (guide.gear == GuideGear::rope)
        art.frame({hand + p(-2, -4), hand + p(8, 5), hand + p(-2, 5)});
    art.load(guide.gear, hand, 0, true);
    if (atEnd)
        art.motion(v.handStart, v.handEnd, p(21, 0));
}

// The arm sweeps down from (135, 45) to (93, 107) around a fixed shoulder at (93, 63), with the
// cable coming from above and in front.
void pullOver(Art& art, bool atEnd) {
    const QPointF hand = at(atEnd, p(135, 45), p(93, 107));
    art.pulley(p(157, 24), {hand});
    art.person({.shoulder = p(93, 63),
                .hip = p(73, 100),
                .arm = {at(atEnd, p(112, 53), p(97, 86)), hand},
                .leg = j(81, 122, 71, 143)});
    art.grip(hand - p(5, 0), hand + p(6, 0));
    if (atEnd)
        art.motion(p(135, 45), p(93, 107), p(14, 0));
}

void pullWrists(Art& art, const ExerciseGuide& guide, bool atEnd) {
    // The forearm does not move. The load's centre swings about this wrist at a constant x 125,
    // from 7 units below it to 8 above.
    const QPointF wrist(113, 106);
    const QPointF centre = at(atEnd, p(125, 113), p(125, 98));
    art.frame({p(46, 144), p(46, 111), p(75, 111)});
    art.pad(p(39, 109), p(80, 109));
    art.frame({p(76, 143), p(76, 109), p(107, 109)});
    art.pad(p(76, 110), p(107, 110));
    art.person({.shoulder = p(75, 68),
                .hip = p(63, 102),
                .arm = {p(82, 106), wrist},
                .leg = j(98, 117, 102, 143)});
    art.line(wrist, centre, palette::warmGrey, 3.5);
    // The fingers branch off just past the middle of the hand, at about (120, 110) in the start
    // position, and end 5 units above the load's centre for a supinated grip or 5 below for any
    // other.
    art.line(lerp(wrist, centre, 0.55),
             centre + (guide.grip == GuideGrip::supinated ? p(-2, -5) : p(-2, 5)),
             palette::warmGrey, 2);
    art.load(guide.gear, centre, 0, true);
    if (atEnd)
        art.motion(p(125, 113), p(125, 98), p(16, 0));
}

} // namespace

// Picks the routine by pose. The pullover takes no guide, as its picture has no variants; poses
// without a case draw nothing.
void drawPull(Art& art, const ExerciseGuide& guide, bool atEnd) {
    switch (guide.pose) {
    case GuidePose::row:
        pullRow(art, guide, atEnd);
        break;
    case GuidePose::pulldown:
        pullVertical(art, guide, atEnd);
        break;
    case GuidePose::pullUp:
        pullHang(art, guide, atEnd);
        break;
    case GuidePose::shrug:
        pullShrug(art, guide, atEnd);
        break;
    case GuidePose::curl:
        pullCurl(art, guide, atEnd);
        break;
    case GuidePose::pullover:
        pullOver(art, atEnd);
        break;
    case GuidePose::wristCurl:
        pullWrists(art, guide, atEnd);
        break;
    default:
        break;
    }
}

} // namespace veltram::art
