// Presses, flies, push-ups, dips, raises, face pulls, pushdowns, triceps extensions and kickbacks.

#include "illustrations/pose_helpers.h"

#include <cmath>

namespace veltram::art {

namespace {

using enum GuideSetup;

// Reflects a point across x = 90, the centre line of the front-view figures, so (57, 53) becomes
// (123, 53). Those poses define one side only and get the other from here, which holds as long as
// the shoulder and hip stay at x = 90.
QPointF mirror(QPointF point) {
    return {180 - point.x(), point.y()};
}

/// The load at the moving hand's position, and in the end position the arrow between them.
void action(Art& art, GuideGear gear, bool atEnd, QPointF from, QPointF to, QPointF shift,
            bool edgeOn = false) {
    // Picks the point with the same atEnd test that callers use for the hand, so from and to must
    // be the caller's own start and end hand positions or the load leaves the hand.
    art.load(gear, atEnd ? to : from, 0, edgeOn);
    if (atEnd)
        art.motion(from, to, shift);
}

// Ties both hands to the cable through a knot 16% of the way from their midpoint to the wheel. For
// hands at (127, 55) and (129, 60) and a wheel at (160, 40), the midpoint is (128, 57.5) and the
// knot about (133.1, 54.7).
void rope(Art& art, QPointF wheel, QPointF a, QPointF b) {
    const QPointF knot = lerp((a + b) / 2, wheel, 0.16);
    art.pulley(wheel, {knot});
    art.frame({a, knot, b});
}

// Everything hangs off the hip except the base, which stays at floor height y = 143. The backrest
// leans left going up, so it suits a figure facing right; pass back = false when the caller draws
// its own.
void seat(Art& art, QPointF hip, bool back = true) {
    art.frame({p(hip.x(), hip.y() + 5), p(hip.x(), 143)});
    art.frame({p(hip.x() - 21, 143), p(hip.x() + 24, 143)});
    art.pad(hip + p(-12, 6), hip + p(20, 6));
    if (back)
        art.pad(hip + p(-8, 2), hip + p(-13, -45));
}

// Builds the pad along the hip-to-shoulder line, so it tilts with the torso. It runs 24% of the
// torso length past the hip and 37% past the shoulder to carry the head, 6 units lower than the
// joints. Hip (75, 88) and shoulder (119, 86) give a pad from about (64.4, 94.5) to (135.3, 91.3).
// The leg insets of 8 and 6 point inwards only while the shoulder is right of the hip.
void benchSupport(Art& art, QPointF hip, QPointF shoulder) {
    const QPointF d = shoulder - hip;
    const QPointF a = hip - 0.24 * d + p(0, 6);
    const QPointF b = shoulder + 0.37 * d + p(0, 6);
    art.frame({p(a.x() + 8, 143), a + p(8, 0)});
    art.frame({p(b.x() - 6, 143), b - p(6, 0)});
    art.pad(a, b);
}

// Has two separate pictures: an upright seated press for machines, which returns early, and a
// lying press for all other gear. In the lying one the hands, elbow and bench derive from hip and
// shoulder, so moving those two points moves the rest.
void upperBench(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool incline = guide.setup == inclined;
    if (guide.gear == GuideGear::machine) {
        const QPointF hip(77, 100);
        const QPointF shoulder = incline ? p(64, 58) : p(76, 55);
        const QPointF handStart = incline ? p(78, 60) : p(96, 55);
        const QPointF handEnd = incline ? p(111, 34) : p(126, 54);
        const QPointF hand = at(atEnd, handStart, handEnd);
        // The incline version leaves out the standard backrest because the next step adds one that
        // follows its own shoulder position.
        seat(art, hip, !incline);
        if (incline)
            art.pad(hip + p(-7, -2), shoulder + p(-7, -9));
        art.frame({p(144, 142), p(144, 31), p(130, 31)});
        art.box(rect(147, 88, 158, 140));
        // The lever ends at the hand, so it moves with the pose and no separate load is drawn in
        // this branch.
        art.frame({p(131, 31), hand});
        // At the end the elbow is the midpoint of shoulder and hand, lowered by 4 so that the arm
        // keeps a slight bend: (76, 55) and (126, 54) give (101, 58.5).
        art.person({.shoulder = shoulder,
                    .hip = hip,
                    .arm = {atEnd     ? (shoulder + hand) / 2 + p(0, 4)
                            : incline ? p(68, 81)
                                      : p(67, 66),
                            hand},
                    .leg = j(106, 105, 106, 140)});
        if (atEnd)
            art.motion(handStart, handEnd, p(0, -12));
        return;
    }
    const bool decline = guide.setup == declined;
    const bool smith = guide.gear == GuideGear::smith;
    const bool close = guide.grip == GuideGrip::close;
    // Any setup other than inclined or declined gets the flat values. Since y grows downwards,
    // decline puts the hip (73) above the shoulder (95), and incline does the opposite (98 and
    // 67).
    const QPointF hip(75, incline ? 98 : decline ? 73 : 88);
    const QPointF shoulder(incline ? 112 : 119, incline ? 67 : decline ? 95 : 86);
    const QPointF handStart = shoulder + p(-12, -5);
    // On the Smith machine the hand keeps its x offset of -12, so the path is vertical and stays
    // beside the rail drawn below at handStart.x() + 5. With other gear it drifts 7 units towards
    // the shoulder: on a flat bench from (107, 81) to (114, 39).
    const QPointF handEnd = shoulder + (smith ? p(-12, -47) : p(-5, -47));
    const QPointF hand = at(atEnd, handStart, handEnd);
    // The bent elbow sits 16 below the shoulder, and a close grip moves it 8 further towards the
    // hip. The pressed arm needs no grip case, as its elbow lies just past halfway on the
    // shoulder-to-hand line.
    const QPointF elbow =
        atEnd ? lerp(shoulder, hand, 0.53) : shoulder + (close ? p(-23, 16) : p(-15, 16));
    benchSupport(art, hip, shoulder);
    if (guide.gear == GuideGear::barbell)
        art.frame({p(145, 143), p(145, 38), p(135, 38)});
    if (smith) {
        art.frame({p(143, 142), p(143, 17), p(92, 17), p(92, 141)});
        art.frame({p(handStart.x() + 5, 16), p(handStart.x() + 5, 115)});
    }
    // Adds the leg support for the declined bench; its fixed coordinates match the fixed decline
    // leg below, so change them together.
    if (decline) {
        art.frame({p(48, 82), p(56, 97)});
        art.pad(p(36, 81), p(49, 81));
    }
    Figure figure{.shoulder = shoulder,
                  .hip = hip,
                  .arm = {elbow, hand},
                  .leg = decline ? j(52, 66, 40, 87) : j(52, 101, 53, 139),
                  .foot = decline ? p(-8, -5) : p(10, 2)};
    if (close)
        figure.backArm = Limb{elbow - p(6, 4), hand - p(3, 1)};
    art.person(figure);
    action(art, guide.gear, atEnd, handStart, handEnd, p(13, 0), true);
}

// Shows both arms from the side, so their paths differ: on a flat bench the near hand goes from
// (86, 113) to (101, 40) and the far hand from (139, 62) to (124, 36). The horizontal gap shrinks
// from 53 to 23, which is what reads as closing the arms.
void upperLyingFly(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool incline = guide.setup == inclined;
    const QPointF shoulder = incline ? p(113, 68) : p(113, 85);
    const QPointF hip = incline ? p(70, 97) : p(70, 88);
    const QPointF nearStart = shoulder + p(-27, 28);
    const QPointF nearEnd = shoulder + p(-12, -45);
    const QPointF backStart = shoulder + p(26, -23);
    const QPointF backEnd = shoulder + p(11, -49);
    benchSupport(art, hip, shoulder);
    const QPointF backHand = at(atEnd, backStart, backEnd);
    art.person(
        {.shoulder = shoulder,
         .hip = hip,
         .arm = {shoulder + at(atEnd, p(-11, 17), p(-17, -25)), at(atEnd, nearStart, nearEnd)},
         .leg = j(48, 106, 48, 141),
         .backArm = Limb{shoulder + at(atEnd, p(17, -9), p(10, -25)), backHand}});
    // The far hand needs its own load and arrow because action() handles a single hand.
    art.load(GuideGear::dumbbell, backHand);
    action(art, GuideGear::dumbbell, atEnd, nearStart, nearEnd, p(-12, 0));
    if (atEnd)
        art.motion(backStart, backEnd, p(10, -4));
}

// Chooses between three pictures: lying on a bench for a dumbbell chest fly, bent over for a
// dumbbell reverse fly, and a front view with cables or a machine for the rest. The two dumbbell
// cases return early.
void upperFly(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool reverse = guide.pose == GuidePose::reverseFly;
    if (guide.pose == GuidePose::chestFly && guide.gear == GuideGear::dumbbells) {
        upperLyingFly(art, guide, atEnd);
        return;
    }
    if (reverse && guide.gear == GuideGear::dumbbells) {
        const QPointF backHand = at(atEnd, p(116, 111), p(143, 60));
        art.person({.shoulder = p(105, 65),
                    .hip = p(70, 95),
                    .arm = {at(atEnd, p(105, 90), p(84, 65)), at(atEnd, p(106, 114), p(62, 73))},
                    .leg = j(82, 116, 80, 141),
                    .backArm = Limb{at(atEnd, p(114, 88), p(126, 65)), backHand}});
        art.load(GuideGear::dumbbell, backHand);
        action(art, GuideGear::dumbbell, atEnd, p(106, 114), p(62, 73), p(-8, -4));
        return;
    }
    // The enumerators of GuideSetup are in scope unqualified, so a local named just seated would
    // hide the enumerator and end up compared with itself.
    const bool seatedFly = guide.setup == seated;
    const QPointF open = guide.setup == low    ? p(33, 88)
                         : guide.setup == high ? p(32, 38)
                                               : p(29, 56);
    const QPointF closed(82, guide.setup == low ? 51 : guide.setup == high ? 88 : 62);
    // A reverse fly is the same movement run backwards, so only the two ends are swapped and the
    // open and closed positions serve both directions.
    const QPointF from = reverse ? closed : open;
    const QPointF to = reverse ? open : closed;
    const QPointF hand = at(atEnd, from, to);
    // The elbow depends on where the hand is and not on atEnd, because a reverse fly is open at
    // the end and other flies at the start. For the middle height, open gives (53, 59.5) and
    // closed gives (60, 72).
    const bool isOpen = hand == open;
    const QPointF elbow = isOpen ? p(53, (51 + hand.y()) / 2 + 6) : p(60, hand.y() + 10);
    if (seatedFly) {
        art.box(rect(79, 41, 101, 103));
        art.frame({p(65, 140), p(65, 96), p(115, 96), p(115, 140)});
        art.frame({p(23, 101), p(23, 53), hand});
        art.frame({p(157, 101), p(157, 53), mirror(hand)});
    } else {
        const qreal y = guide.setup == low ? 111 : guide.setup == high ? 28 : 54;
        // In a reverse fly each cable runs to the hand on the opposite side, so the cables cross
        // in front of the body: at the start the left wheel at x = 16 reaches the hand at x = 98.
        art.pulley(p(16, y), {reverse ? mirror(hand) : hand});
        art.pulley(p(164, y), {reverse ? hand : mirror(hand)});
    }
    art.person({.shoulder = p(90, 51),
                .hip = seatedFly ? p(90, 98) : p(90, 96),
                .arm = {elbow, hand},
                .leg = seatedFly ? j(67, 111, 63, 141) : j(77, 116, 73, 141),
                .frontal = true});
    if (atEnd) {
        art.motion(from, to, p(0, -13));
        art.motion(mirror(from), mirror(to), p(0, -13));
    }
}

// Hands and ankles stay fixed while the shoulder drops by 19, and the other joints are worked out
// from these points. A raised hand position lifts the shoulder path with it, from y = 100 to y =
// 61.
void upperPushUp(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool handsHigh = guide.setup == handsUp;
    const bool feetHigh = guide.setup == feetUp;
    const bool close = guide.grip == GuideGrip::close;
    const QPointF hand(134, handsHigh ? 101 : 140);
    const QPointF ankle(31, feetHigh ? 102 : 133);
    const qreal y0 = handsHigh ? 61 : 100;
    const QPointF shoulderStart(126, y0);
    const QPointF shoulderEnd(132, y0 + 19);
    const QPointF shoulder = at(atEnd, shoulderStart, shoulderEnd);
    // Keeps the body nearly straight in both positions by placing the hip 1 below the mean height
    // of shoulder and ankle: 117.5 at the top and 127 at the bottom with feet on the floor.
    const QPointF hip(79, (shoulder.y() + ankle.y()) / 2 + 1);
    // At the bottom a close grip keeps the elbow nearer the hand (x = 115 against 106). At the top
    // the arm is straight, so the elbow is the midpoint.
    const QPointF elbow = atEnd ? p(close ? 115 : 106, shoulder.y() + 2) : (shoulder + hand) / 2;
    const QPointF backHand = hand + (close ? p(2, -3) : p(9, -3));
    // The box top at y = 110 equals the raised ankle at 102 plus the foot offset of 8, so the foot
    // rests on it. Change the three values together.
    if (feetHigh)
        art.box(rect(14, 110, 53, 142));
    if (handsHigh)
        art.box(rect(111, 105, 164, 143));
    art.person({.shoulder = shoulder,
                .hip = hip,
                .arm = {elbow, hand},
                .leg = {lerp(hip, ankle, 0.56), ankle},
                .backArm = Limb{elbow + p(5, -3), backHand},
                .foot = p(6, 8)});
    art.grip(hand, backHand);
    if (atEnd)
        art.motion(shoulderStart, shoulderEnd, p(18, -15));
}

// The hand stays at (98, 82), between the two bar tops at y = 78 and 86, while the body sinks
// around it. The arrow therefore follows the shoulder, and its end points repeat the shoulder
// coordinates given to the figure.
void upperDip(Art& art, bool atEnd) {
    art.frame({p(63, 143), p(63, 78), p(123, 78), p(123, 143)});
    art.frame({p(71, 143), p(71, 86), p(131, 86), p(131, 143)});
    art.person({.shoulder = at(atEnd, p(98, 37), p(107, 66)),
                .hip = at(atEnd, p(87, 77), p(89, 103)),
                .arm = {at(atEnd, p(96, 60), p(77, 76)), p(98, 82)},
                .leg = {at(atEnd, p(81, 105), p(80, 128)), at(atEnd, p(59, 117), p(53, 134))},
                .foot = p(-3, 7)});
    if (atEnd)
        art.motion(p(98, 37), p(107, 66), p(22, 0));
}

// Front view built from the left-hand side of the picture and mirrored for the rest. Grip and gear
// change only the arm positions, while the seated setup changes hip, legs and furniture.
void upperPress(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool seatedPress = guide.setup == seated;
    const bool alternating = guide.grip == GuideGrip::alternating;
    const bool barbell = guide.gear == GuideGear::barbell;
    const QPointF handStart = alternating ? p(78, 56) : barbell ? p(69, 53) : p(57, 53);
    const QPointF handEnd = barbell ? p(69, 16) : p(66, 16);
    const QPointF hand = at(atEnd, handStart, handEnd);
    // The raised elbow is halfway between the hand and x = 80, giving 73 or, with a barbell, 74.5.
    // At the start the alternating grip is tested before the barbell, in the same order as for
    // handStart, so hand and elbow come from the same case.
    const QPointF elbow = atEnd         ? p((hand.x() + 80) / 2, 38)
                          : alternating ? p(69, 74)
                          : barbell     ? p(64, 76)
                                        : p(56, 76);
    if (seatedPress) {
        art.box(rect(75, 49, 105, 105));
        art.frame({p(61, 142), p(67, 106), p(114, 106), p(120, 142)});
    }
    if (guide.gear == GuideGear::machine) {
        art.frame({p(33, 143), p(33, 33), p(49, 25), hand});
        art.frame({p(147, 143), p(147, 33), p(131, 25), mirror(hand)});
    }
    art.person({.shoulder = p(90, 59),
                .hip = seatedPress ? p(90, 101) : p(90, 96),
                .arm = {elbow, hand},
                .leg = seatedPress ? j(66, 107, 67, 141) : j(78, 120, 76, 141),
                .frontal = true});
    // A barbell is one load centred between the hands at x = 90; other gear is drawn once per
    // hand.
    if (barbell) {
        art.load(guide.gear, p(90, hand.y()));
    } else {
        art.load(guide.gear, hand);
        art.load(guide.gear, mirror(hand));
    }
    if (atEnd) {
        art.motion(handStart, handEnd, p(-14, 0));
        // The sideways shift changes sign along with the mirrored points, which keeps both arrows
        // outside the arms.
        art.motion(mirror(handStart), mirror(handEnd), p(14, 0));
    }
}

// The bar is a line from a fixed floor pivot to the hand, so it swings with the pose. One arm
// presses and the other keeps the same place in both positions.
void upperLandmine(Art& art, bool atEnd) {
    const QPointF pivot(157, 137);
    const QPointF handStart(106, 56);
    const QPointF handEnd(136, 30);
    const QPointF hand = at(atEnd, handStart, handEnd);
    art.box(rect(147, 137, 171, 143));
    art.frame({pivot, hand});
    art.person({.shoulder = p(80, 54),
                .hip = p(76, 94),
                .arm = {at(atEnd, p(91, 77), p(111, 43)), hand},
                .leg = j(80, 118, 85, 141),
                .backArm = j(75, 79, 79, 104),
                .backLeg = j(67, 116, 61, 141)});
    const QPointF along = hand - pivot;
    // Turns the plate to match the bar, using the bar's direction in radians. At the start the
    // hand is (-51, -81) from the pivot, which gives about -2.13.
    art.load(GuideGear::plate, hand, std::atan2(along.y(), along.x()), true);
    if (atEnd)
        art.motion(handStart, handEnd, p(6, -10));
}

void upperFrontRaise(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const QPointF handStart(92, 108);
    const QPointF handEnd(133, 54);
    const QPointF hand = at(atEnd, handStart, handEnd);
    // The wheel is low and behind the figure, and the second hand is a small fixed offset from the
    // first, so the rope follows the raise.
    if (guide.gear == GuideGear::rope)
        rope(art, p(22, 119), hand, hand + p(-6, -5));
    art.person({.shoulder = p(80, 49),
                .hip = p(79, 93),
                .arm = {at(atEnd, p(85, 80), p(106, 52)), hand},
                .leg = j(82, 117, 82, 141)});
    // The plural gear value describes the exercise, while the load here is a single weight in one
    // hand, so it is converted; other gear passes through unchanged.
    action(art, guide.gear == GuideGear::dumbbells ? GuideGear::dumbbell : guide.gear, atEnd,
           handStart, handEnd, p(10, 3));
}

void upperLateralRaise(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const GuideGear single = guide.gear == GuideGear::dumbbells ? GuideGear::dumbbell : guide.gear;
    // The side-lying version shows one working arm whatever guide.perSide says, because it returns
    // before that flag is read.
    if (guide.setup == sideLying) {
        art.pad(p(29, 141), p(171, 141));
        art.person({.shoulder = p(63, 122),
                    .hip = p(112, 127),
                    .arm = {at(atEnd, p(88, 115), p(61, 89)), at(atEnd, p(116, 106), p(59, 64))},
                    .leg = j(136, 131, 155, 138),
                    .backArm = j(35, 135, 42, 118)});
        action(art, single, atEnd, p(116, 106), p(59, 64), p(4, -11));
        return;
    }
    const bool cable = guide.gear == GuideGear::cable;
    const bool seatedRaise = guide.setup == seated;
    const qreal y = seatedRaise ? 84 : 104;
    // With a cable the hand starts at x = 108, across the centre line and towards the wheel on the
    // right, so the arm begins in front of the body. Otherwise it starts beside the body at x =
    // 65.
    const QPointF handStart(cable ? 108 : 65, y);
    const QPointF handEnd(32, 52);
    const QPointF hand = at(atEnd, handStart, handEnd);
    if (cable)
        art.pulley(p(169, 117), {hand});
    if (seatedRaise && guide.gear == GuideGear::machine) {
        art.box(rect(76, 58, 104, 108));
        art.frame({p(67, 143), p(66, 108), p(114, 108), p(115, 143)});
        art.frame({p(40, 94), p(45, 74), hand});
        art.frame({p(140, 94), p(135, 74), mirror(hand)});
    }
    Figure figure{.shoulder = p(90, 51),
                  .hip = p(90, 97),
                  .arm = {at(atEnd, cable ? p(76, 77) : p(67, 77), p(53, 58)), hand},
                  .leg = seatedRaise ? j(65, 110, 64, 141) : j(77, 118, 73, 141),
                  .frontal = true};
    // For one-sided work the other arm gets its own resting position. The mirrored load and arrow
    // below are skipped under the same flag, so keep the three checks in step.
    if (guide.perSide)
        figure.backArm = j(109, 76, 112, 101);
    art.person(figure);
    if (!guide.perSide)
        art.load(single, mirror(hand));
    action(art, single, atEnd, handStart, handEnd, p(-7, -8));
    if (atEnd && !guide.perSide)
        art.motion(mirror(handStart), mirror(handEnd), p(7, -8));
}

// Each hand has its own path, because they start close together on the rope and finish about 9
// units apart horizontally and 10 vertically. The elbow ends at x = 63, behind the shoulder at 79.
// Only the first hand gets an arrow.
void upperFacePull(Art& art, bool atEnd) {
    const QPointF handStart(127, 55);
    const QPointF handEnd(95, 39);
    const QPointF hand = at(atEnd, handStart, handEnd);
    const QPointF backHand = at(atEnd, p(129, 60), p(104, 49));
    rope(art, p(160, 40), hand, backHand);
    art.person({.shoulder = p(79, 53),
                .hip = p(76, 97),
                .arm = {at(atEnd, p(104, 56), p(63, 55)), hand},
                .leg = j(78, 117, 80, 141),
                .backArm = Limb{at(atEnd, p(108, 63), p(76, 61)), backHand},
                .backLeg = j(65, 119, 56, 141)});
    if (atEnd)
        art.motion(handStart, handEnd, p(0, -13));
}

// The elbow is fixed at (93, 81) in both positions, so only the forearm moves, ending with the
// hand directly below the elbow.
void upperPushdown(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const QPointF wheel(151, 23);
    const QPointF handStart(115, 77);
    const QPointF handEnd(93, 111);
    const QPointF hand = at(atEnd, handStart, handEnd);
    if (guide.gear == GuideGear::rope)
        rope(art, wheel, hand, hand + at(atEnd, p(-5, -3), p(-5, -8)));
    else
        art.pulley(wheel, {hand});
    Figure figure{.shoulder = p(84, 51),
                  .hip = p(79, 94),
                  .arm = {p(93, 81), hand},
                  .leg = j(84, 117, 82, 141)};
    if (guide.perSide)
        figure.backArm = j(72, 76, 74, 105);
    art.person(figure);
    if (atEnd)
        art.motion(handStart, handEnd, p(11, 1));
}

// Which position counts as the start depends on the variant: lying and seated begin with the arm
// extended and end bent, while the standing cable version begins bent behind the head and ends
// extended. Swapping the points to make them uniform would turn the arrows round.
void upperExtension(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.pose == GuidePose::lyingExtension) {
        const QPointF shoulder(116, 88);
        const QPointF hip(74, 91);
        benchSupport(art, hip, shoulder);
        art.person({.shoulder = shoulder,
                    .hip = hip,
                    .arm = {p(115, 57), at(atEnd, p(113, 33), p(138, 67))},
                    .leg = j(51, 107, 51, 140)});
        action(art, guide.gear, atEnd, p(113, 33), p(138, 67), p(12, -2), true);
        return;
    }
    // Both branches below must fill in these two points and the figure, since the shared drawing
    // after them uses all three.
    QPointF handStart;
    QPointF handEnd;
    Figure figure;
    if (guide.setup == seated) {
        handStart = p(86, 12);
        handEnd = p(61, 49);
        seat(art, p(77, 97));
        figure = {.shoulder = p(82, 61),
                  .hip = p(77, 97),
                  .arm = {p(85, 36), at(atEnd, handStart, handEnd)},
                  .leg = j(107, 104, 108, 142)};
    } else {
        handStart = p(83, 28);
        handEnd = p(134, 22);
        const QPointF hand = at(atEnd, handStart, handEnd);
        const QPointF wheel(19, 114);
        if (guide.gear == GuideGear::rope)
            rope(art, wheel, hand, hand + p(-6, -4));
        else
            art.pulley(wheel, {hand});
        figure = {.shoulder = p(91, 58),
                  .hip = p(77, 97),
                  .arm = {p(108, 40), hand},
                  .leg = j(98, 115, 110, 141),
                  .backLeg = j(65, 119, 57, 141)};
    }
    // This has to come after the branches, because each assigns a whole new Figure and would
    // discard an arm set earlier.
    if (guide.perSide)
        figure.backArm = j(79, 82, 81, 100);
    art.person(figure);
    // Only the seated version holds a separate weight, placed at the end of the arm; standing, the
    // rope or cable already shows the resistance.
    if (guide.setup == seated)
        art.load(guide.gear, figure.arm.end);
    if (atEnd)
        art.motion(handStart, handEnd, p(0, -9));
}

// The upper arm is fixed with the elbow at (81, 73), and the forearm swings from hanging straight
// down to pointing back. The other arm reaches to just above the bench pad at y = 109, so bench
// and arm must move together.
void upperKickback(Art& art, const ExerciseGuide& guide, bool atEnd) {
    art.frame({p(120, 142), p(120, 111), p(154, 111), p(154, 142)});
    art.pad(p(113, 109), p(162, 109));
    art.person({.shoulder = p(105, 66),
                .hip = p(71, 91),
                .arm = {p(81, 73), at(atEnd, p(81, 101), p(58, 72))},
                .leg = j(78, 114, 74, 141),
                .backArm = j(115, 87, 127, 103)});
    action(art, guide.gear, atEnd, p(81, 101), p(58, 72), p(-7, 1));
}

} // namespace

// Draws one position of one exercise per call: atEnd = false gives the start, true gives the end
// with its motion arrows. A pose shared by several cases is told apart again inside its function,
// so a new case label may need a branch there too.
void drawUpper(Art& art, const ExerciseGuide& guide, bool atEnd) {
    switch (guide.pose) {
    case GuidePose::benchPress:
        upperBench(art, guide, atEnd);
        break;
    case GuidePose::chestFly:
    case GuidePose::cableFly:
    case GuidePose::reverseFly:
        upperFly(art, guide, atEnd);
        break;
    case GuidePose::pushUp:
        upperPushUp(art, guide, atEnd);
        break;
    case GuidePose::dip:
        upperDip(art, atEnd);
        break;
    case GuidePose::overheadPress:
        upperPress(art, guide, atEnd);
        break;
    case GuidePose::landminePress:
        upperLandmine(art, atEnd);
        break;
    case GuidePose::frontRaise:
        upperFrontRaise(art, guide, atEnd);
        break;
    case GuidePose::lateralRaise:
        upperLateralRaise(art, guide, atEnd);
        break;
    case GuidePose::facePull:
        upperFacePull(art, atEnd);
        break;
    case GuidePose::pushdown:
        upperPushdown(art, guide, atEnd);
        break;
    case GuidePose::overheadExtension:
    case GuidePose::lyingExtension:
        upperExtension(art, guide, atEnd);
        break;
    case GuidePose::armKickback:
        upperKickback(art, guide, atEnd);
        break;
    // Poses not listed here draw nothing, and because of this default a newly added GuidePose
    // value ends up here without a compiler warning about an unhandled enumerator.
    default:
        break;
    }
}

} // namespace veltram::art
