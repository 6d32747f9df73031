// Squats, deadlifts, hinges, the leg press, extensions, curls and the Nordic curl.

#include "illustrations/pose_helpers.h"

namespace veltram::art {

namespace {

using enum GuideSetup;

// Shared by the leg extension and the seated leg curl, which both put the shoulder at (62, 64) and
// the hip at (70, 102). The back and seat pads are fixed around those two points, so moving the
// machine means moving the figure in both callers.
void seatedMachine(Art& art) {
    art.frame({p(42, 144), p(132, 144), p(132, 85), p(110, 85)});
    art.frame({p(53, 144), p(53, 108)});
    art.pad(p(52, 65), p(60, 104));
    art.pad(p(53, 107), p(104, 107));
}

// Reached from legsSquat for the hack and lever setups alone; whatever is not hack is drawn as the
// lever machine.
void legsMachineSquat(Art& art, GuideSetup setup, bool atEnd) {
    const bool isHack = setup == GuideSetup::hack;
    // The hack shoulder moves back as it drops, from x 104 to 91, leaning the same way as its
    // slanted frame. The lever shoulder stays at x 88 and drops straight from y 54 to 73.
    const QPointF shoulder =
        isHack ? at(atEnd, p(104, 54), p(91, 73)) : at(atEnd, p(88, 54), p(88, 73));
    const QPointF hip = at(atEnd, isHack ? p(88, 92) : p(86, 92), p(72, 108));
    art.box(rect(73, 145, 125, 149));
    if (isHack) {
        art.frame({p(48, 144), p(116, 29)});
        // The back pad is derived from hip and shoulder, so it travels with the body: (82, 92) to
        // (98, 54) at the start, (66, 108) to (85, 73) at the end.
        art.pad(hip - p(6, 0), shoulder - p(6, 0));
    } else {
        art.frame({p(44, 144), p(44, 91), shoulder - p(4, 4)});
        art.frame({p(32, 144), p(70, 144)});
        art.pad(shoulder - p(4, 3), hip - p(5, 2));
    }
    // The first offset is subtracted and the second added, so both ends come out 5 units above the
    // shoulder. A shoulder at (104, 54) gives a level pad from (95, 49) to (111, 49).
    art.pad(shoulder - p(9, 5), shoulder + p(7, -5));
    art.person({.shoulder = shoulder,
                .hip = hip,
                .arm = {at(atEnd, p(118, 74), p(106, 91)), at(atEnd, p(121, 57), p(109, 73))},
                .leg = {at(atEnd, p(101, 114), p(103, 115)), p(97, 141)}});
    if (atEnd)
        art.motion(p(145, 58), isHack ? p(130, 91) : p(145, 91));
}

// Machine setups are split off before the gear is looked at, so the smith frame and the loads
// below do not apply to them.
void legsSquat(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.setup == hack || guide.setup == lever) {
        legsMachineSquat(art, guide.setup, atEnd);
        return;
    }
    const bool smith = guide.gear == GuideGear::smith;
    if (smith) {
        art.frame({p(57, 144), p(83, 144), p(83, 27), p(110, 27)});
        art.frame({p(83, 110), p(95, 110)});
    }
    // On the smith frame the shoulder keeps x 87 and sinks straight down along the rail; with
    // other gear it drifts 2 units forward.
    const QPointF shoulder = at(atEnd, p(87, 53), smith ? p(87, 66) : p(89, 66));
    // The setup is tested before the gear, so a front rack or goblet keeps its arms whatever the
    // gear is. The last case, hands beside the shoulders, is what remains for a loaded squat
    // without either setup.
    Limb arm;
    if (guide.setup == frontRack)
        arm = {at(atEnd, p(111, 59), p(115, 72)), at(atEnd, p(94, 49), p(96, 62))};
    else if (guide.setup == goblet)
        arm = {at(atEnd, p(103, 79), p(103, 91)), at(atEnd, p(106, 60), p(111, 72))};
    else if (guide.gear == GuideGear::none)
        arm = {at(atEnd, p(108, 61), p(108, 76)), at(atEnd, p(130, 59), p(130, 73))};
    else
        arm = {at(atEnd, p(72, 69), p(73, 82)), at(atEnd, p(82, 50), p(84, 63))};
    // The ankle is the same in both phases; the hip goes down and back while the knee goes
    // forward.
    art.person({.shoulder = shoulder,
                .hip = at(atEnd, p(87, 91), p(73, 106)),
                .arm = arm,
                .leg = {at(atEnd, p(90, 118), p(101, 116)), p(88, 141)}});
    // Keep these tests in step with the arm choice above, or the load leaves the hands. In the
    // front rack, shoulder (87, 53) plus (7, -4) gives (94, 49), exactly the hand's start point.
    if (guide.setup == frontRack)
        art.load(guide.gear, shoulder + p(7, -4), 0, true);
    else if (guide.setup == goblet)
        art.load(guide.gear, at(atEnd, p(106, 57), p(110, 69)), 1.57);
    else if (guide.gear != GuideGear::none)
        art.load(guide.gear, shoulder + p(-4, -4), 0, true);
    if (atEnd)
        art.motion(p(144, 63), p(144, 98));
}

// The wide setup is drawn from the front and returns early; the other setups share the side view
// below it.
void legsDeadlift(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.setup == wide) {
        // One height drives hands, elbows, load and grip: 130 on the floor, 101 when standing. The
        // elbows sit 22 units higher, at 108 and then 79.
        const qreal d = at(atEnd, 130.0, 101.0);
        // The two sides mirror each other about x 90, so paired x values add up to 180, such as
        // knees at 127 and 53. A change to one side needs its counterpart on the other.
        art.person({.shoulder = at(atEnd, p(90, 78), p(90, 52)),
                    .hip = at(atEnd, p(90, 102), p(90, 93)),
                    .arm = {p(104, d - 22), p(99, d)},
                    .leg = {at(atEnd, p(127, 117), p(118, 117)), p(126, 141)},
                    .backArm = Limb{p(76, d - 22), p(81, d)},
                    .backLeg = Limb{at(atEnd, p(53, 117), p(62, 117)), p(54, 141)},
                    .frontal = true});
        art.load(guide.gear, p(90, d));
        art.grip(p(81, d), p(99, d));
        if (atEnd)
            art.motion(p(147, 128), p(147, 98));
        return;
    }
    const QPointF hand = at(atEnd, p(101, 129), p(99, 101));
    art.person({.shoulder = at(atEnd, p(104, 76), p(88, 54)),
                .hip = at(atEnd, p(74, 100), p(88, 93)),
                .arm = {at(atEnd, p(103, 104), p(96, 79)), hand},
                .leg = {at(atEnd, p(102, 118), p(92, 118)), p(91, 141)}});
    // The trap bar surrounds the body, so its load sits 11 units behind the hand: at the end (99,
    // 101) becomes (88, 101), directly below shoulder and hip.
    if (guide.gear == GuideGear::trapBar)
        art.load(guide.gear, hand - p(11, 0));
    else
        art.load(guide.gear, hand, 0, true);
    if (atEnd)
        art.motion(p(129, 127), p(129, 94));
}

// Setup and gear are read independently: balance and high exclude each other, but the rope can go
// with either of them.
void legsHinge(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool single = guide.setup == balance;
    const bool goodMorning = guide.setup == high;
    const bool pullThrough = guide.gear == GuideGear::rope;
    const QPointF shoulder = at(atEnd, p(89, 53), single ? p(112, 89) : p(105, 89));
    const QPointF hip = at(atEnd, p(86, 92), single ? p(76, 100) : p(67, 99));
    Limb arm;
    // Both arm points hang on the shoulder, so the hand, and the load placed on it, follow the
    // torso from (85, 49) to (101, 85).
    if (goodMorning) {
        arm = {shoulder + p(-15, 11), shoulder - p(4, 4)};
    } else {
        QPointF hand = at(atEnd, p(99, 99), single ? p(103, 127) : p(98, 127));
        // The rope replaces whichever hand was picked above, while the elbow choice stays common
        // to both.
        if (pullThrough)
            hand = at(atEnd, p(90, 109), p(84, 127));
        arm = {at(atEnd, p(98, 78), p(102, 111)), hand};
    }
    // The cable ends at the hand, so this has to come after the arm is final.
    if (pullThrough) {
        art.frame({p(26, 145), p(38, 145), p(38, 51)});
        art.pulley(p(42, 132), {arm.end});
    }
    Figure figure{.shoulder = shoulder,
                  .hip = hip,
                  .arm = arm,
                  .leg = {at(atEnd, p(89, 117), p(86, 119)), p(90, 141)}};
    // The free leg swings back as the torso tips, its ankle ending at (25, 109), not far below hip
    // height. Without the balance setup the back leg is left unset.
    if (single)
        figure.backLeg = Limb{at(atEnd, p(77, 118), p(51, 101)), at(atEnd, p(75, 140), p(25, 109))};
    art.person(figure);
    // The rope is left out here because the pulley call has already run its cable to the hand.
    if (!pullThrough)
        art.load(guide.gear, arm.end, 0, guide.gear == GuideGear::barbell);
    if (atEnd)
        art.motion(p(127, 55), p(139, 88));
}

// The ankle is the one moving point of this pose: the foot plate and the leg are both derived from
// it, while the torso and seat stay put.
void legsPress(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const QPointF ankle = at(atEnd, p(108, 110), p(134, 90));
    art.frame({p(24, 144), p(155, 144), p(155, 78)});
    art.frame({p(83, 126), p(151, 70)});
    art.pad(p(30, 103), p(64, 136));
    art.pad(p(63, 136), p(85, 133));
    // The plate leans from above the ankle to beyond it. The foot offset (7, -8) used below ends
    // within a unit of this line, so the sole meets the plate in both phases.
    art.pad(ankle + p(0, -17), ankle + p(17, 3));
    Figure figure{.shoulder = p(37, 104),
                  .hip = p(68, 127),
                  .arm = j(54, 126, 73, 130),
                  .leg = {at(atEnd, p(84, 98), p(101, 108)), ankle},
                  .foot = p(7, -8)};
    // The resting leg takes no phase, so it stays still while the other one presses.
    if (guide.perSide)
        figure.backLeg = j(89, 131, 83, 144);
    art.person(figure);
    if (atEnd)
        art.motion(p(110, 74), p(143, 53));
}

// The knee is fixed at (105, 102). The ankle ends at y 102 as well, which makes the shin level in
// the end position.
void legsExtension(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const QPointF ankle = at(atEnd, p(104, 135), p(131, 102));
    seatedMachine(art);
    // The lever starts where the shared machine's frame stops, at (110, 85), passes beside the
    // knee and ends at the shin, so it turns with the leg.
    art.frame({p(110, 85), p(106, 104), ankle + p(7, -5)});
    // The pad lies in front of the shin, which pushes it forward; the seated curl puts its pad
    // behind the shin instead.
    art.pad(ankle + p(4, -8), ankle + p(10, -8));
    Figure figure{.shoulder = p(62, 64),
                  .hip = p(70, 102),
                  .arm = j(75, 84, 88, 102),
                  .leg = {p(105, 102), ankle}};
    if (guide.perSide)
        figure.backLeg = j(101, 108, 100, 138);
    art.person(figure);
    if (atEnd)
        art.motion(p(135, 132), p(149, 104));
}

// Seated, standing and lying have their own branches. Any other setup is drawn face down on a
// bench.
void legsCurl(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.setup == seated) {
        // The reverse of the extension: the ankle starts almost level with the knee at y 101 and
        // ends below and behind it.
        const QPointF ankle = at(atEnd, p(138, 101), p(89, 135));
        seatedMachine(art);
        art.frame({p(109, 85), p(106, 104), ankle + p(-3, -6)});
        art.pad(p(95, 94), p(103, 94));
        art.pad(ankle + p(-9, -8), ankle + p(-3, -8));
        art.person({.shoulder = p(62, 64),
                    .hip = p(70, 102),
                    .arm = j(80, 84, 94, 95),
                    .leg = {p(105, 103), ankle}});
        if (atEnd)
            art.motion(p(147, 109), p(119, 132));
    } else if (guide.setup == standing) {
        // The knee stays at (90, 114) and the lever bends one unit beside it, so lever and shin
        // turn about nearly the same point. The standing leg has no phase.
        const QPointF ankle = at(atEnd, p(88, 138), p(61, 102));
        art.frame({p(69, 144), p(134, 144), p(134, 67), p(113, 67)});
        art.pad(p(108, 80), p(122, 67));
        art.frame({p(134, 123), p(91, 114), ankle + p(-6, -6)});
        art.pad(ankle + p(-10, -7), ankle + p(-4, -7));
        art.person({.shoulder = p(96, 55),
                    .hip = p(88, 92),
                    .arm = j(114, 71, 124, 66),
                    .leg = {p(90, 114), ankle},
                    .backLeg = j(100, 116, 100, 142)});
        if (atEnd)
            art.motion(p(62, 137), p(45, 106));
    } else if (guide.setup == lying) {
        // The heel slides along the floor, x 151 to 117 at a constant y 140, so the hip and knee
        // have to rise to make room for the folding leg.
        const QPointF ankle = at(atEnd, p(151, 140), p(117, 140));
        // The slider is placed from the ankle and moves with it: x 146 to 163 at the start, 112 to
        // 129 at the end.
        art.box(rect(ankle.x() - 5, 144, ankle.x() + 12, 147));
        art.person({.shoulder = p(52, 129),
                    .hip = at(atEnd, p(87, 124), p(85, 110)),
                    .arm = j(75, 140, 98, 141),
                    .leg = {at(atEnd, p(118, 128), p(111, 107)), ankle},
                    .foot = p(7, -4)});
        if (atEnd)
            art.motion(p(155, 122), p(124, 122));
    } else {
        const QPointF ankle = at(atEnd, p(25, 98), p(64, 69));
        art.frame({p(58, 144), p(58, 108), p(130, 108), p(130, 144)});
        art.pad(p(56, 108), p(134, 106));
        art.frame({p(58, 129), p(54, 99), ankle + p(-7, -2)});
        art.pad(ankle + p(-10, -5), ankle + p(-4, -5));
        // The foot offset changes with the phase, because the shin turns from pointing back to
        // pointing up and the foot has to turn with it.
        art.person({.shoulder = p(117, 94),
                    .hip = p(81, 94),
                    .arm = j(128, 107, 145, 103),
                    .leg = {p(54, 99), ankle},
                    .foot = at(atEnd, p(-7, 5), p(-2, -7))});
        if (atEnd)
            art.motion(p(25, 77), p(50, 51));
    }
}

// The lower leg takes no phase and acts as the anchor. The torso tips forward over it, and the
// hands reach y 139 near the floor at the end.
void legsNordic(Art& art, bool atEnd) {
    art.box(rect(42, 129, 62, 145));
    art.box(rect(73, 143, 102, 147));
    art.person({.shoulder = at(atEnd, p(87, 68), p(126, 99)),
                .hip = at(atEnd, p(87, 103), p(105, 117)),
                .arm = {at(atEnd, p(104, 90), p(132, 122)), at(atEnd, p(109, 104), p(145, 139))},
                .leg = j(84, 138, 56, 139),
                .foot = p(-4, 5)});
    if (atEnd)
        art.motion(p(110, 49), p(148, 81));
}

} // namespace

// The only way into the routines above from outside this file. A pose without a case draws
// nothing, so a new leg pose needs its case here.
void drawLegs(Art& art, const ExerciseGuide& guide, bool atEnd) {
    switch (guide.pose) {
    case GuidePose::squat:
        legsSquat(art, guide, atEnd);
        break;
    case GuidePose::legPress:
        legsPress(art, guide, atEnd);
        break;
    case GuidePose::legExtension:
        legsExtension(art, guide, atEnd);
        break;
    case GuidePose::legCurl:
        legsCurl(art, guide, atEnd);
        break;
    case GuidePose::hipHinge:
        legsHinge(art, guide, atEnd);
        break;
    case GuidePose::deadlift:
        legsDeadlift(art, guide, atEnd);
        break;
    case GuidePose::nordicCurl:
        legsNordic(art, atEnd);
        break;
    default:
        break;
    }
}

} // namespace veltram::art
