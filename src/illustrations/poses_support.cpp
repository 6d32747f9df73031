// Bridges, calf raises, hip abduction and adduction, kickbacks, step-ups, lunges, back
// extensions, crunches, leg raises, the wheel rollout and the cable core exercises.

#include "illustrations/pose_helpers.h"

#include <cmath>

namespace veltram::art {

namespace {

using enum GuideSetup;

// Setup, gear and one-sidedness are independent here: the bench decides shoulder and hip, the
// machine the rig and foot height, and a one-sided guide the free leg.
void bridge(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool bench = guide.setup == supported;
    const bool machine = guide.gear == GuideGear::machine;
    // On the bench the shoulder is the fixed pivot, resting 8 units above the pad's line. On the
    // floor it shifts by 3 units as the hip rises.
    const QPointF shoulder = bench ? p(54, 83) : at(atEnd, p(54, 131), p(54, 128));
    // Kept apart from the current hip because the motion mark needs both ends. The hip rises 40
    // units on the bench and 21 on the floor.
    const QPointF hipStart = bench ? p(91, 125) : p(91, 132);
    const QPointF hipEnd = bench ? p(87, 85) : p(87, 111);
    const QPointF hip = at(atEnd, hipStart, hipEnd);
    if (bench) {
        art.frame({p(33, 91), p(33, 144), p(58, 144)});
        art.pad(p(25, 91), p(59, 91));
    }
    if (machine) {
        art.box(rect(112, 139, 161, 146));
        // The lever's last point is the hip, so it rises with the bridge.
        art.frame({p(153, 138), p(143, 76), hip});
    }
    // On the bench the arm is derived from shoulder and hip so that the hand stays at the load.
    // The elbow lies 0.54 of the way along and 8 lower: with the hip at (87, 85) that is about
    // (72, 92), and the hand is at (92, 79). The machine's foot sits 6 units higher, on the
    // platform box.
    Figure figure{.shoulder = shoulder,
                  .hip = hip,
                  .arm = bench ? Limb{lerp(shoulder, hip, 0.54) + p(0, 8), hip + p(5, -6)}
                               : j(73, 136, 99, 140),
                  .leg = {at(atEnd, p(118, 109), bench ? p(120, 90) : p(120, 100)),
                          machine ? p(123, 136) : p(123, 142)}};
    // The free leg is held up and rises with the hip, its knee by 18 units and its ankle by 16.
    if (guide.perSide)
        figure.backLeg =
            Limb{at(atEnd, p(107, 104), p(107, 86)), at(atEnd, p(132, 117), p(132, 101))};
    art.person(figure);
    // The pad and the barbell are placed from the current hip, just above it, so they stay on the
    // body in both phases.
    if (machine)
        art.pad(hip + p(-12, -9), hip + p(12, -9));
    if (guide.gear == GuideGear::barbell)
        art.load(guide.gear, hip + p(0, -8), 0, true);
    if (atEnd)
        art.motion(hipStart, hipEnd, p(23, 0));
}

// The ball of the foot is the reference point in all variants: the ankle is the ball less the foot
// offset, so changing the offset lifts the heel.
void calf(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.setup == press) {
        // The ball moves 5 units along x but the ankle 12, from (135, 57) to (147, 55), because
        // the foot offset turns at the same time.
        const QPointF ball = at(atEnd, p(149, 46), p(154, 40));
        const QPointF foot = at(atEnd, p(14, -11), p(7, -15));
        art.pad(p(41, 70), p(72, 108));
        art.pad(p(68, 114), p(95, 105));
        art.frame({p(57, 144), p(92, 144), p(154, 57)});
        art.pad(ball + p(-6, -11), ball + p(11, 13));
        art.person({.shoulder = p(50, 75),
                    .hip = p(77, 103),
                    .arm = j(63, 105, 86, 102),
                    .leg = {p(109, 75), ball - foot},
                    .foot = foot});
        art.load(guide.gear, p(86, 102), 0, true);
        if (atEnd)
            art.motion(p(149, 46), p(154, 40), p(-16, -12));
        return;
    }
    const bool seatedCalf = guide.setup == seated;
    const bool loaded = guide.gear != GuideGear::none;
    // With any gear the ball stands on the small box at y 135, otherwise on the floor at y 142.
    const QPointF ball(seatedCalf ? 127 : 99, loaded ? 135 : 142);
    // The end offset puts the ankle 13 units above the ball. Standing with a load, it goes from
    // (86, 136) to (90, 122); unloaded it starts at y 140 and ends at 129.
    const QPointF foot = at(atEnd, loaded ? p(13, -1) : p(13, 2), p(9, 13));
    const qreal lift = atEnd ? 11 : 0;
    const QPointF ankle = ball - foot;
    Figure figure;
    if (seatedCalf) {
        // Seated, the body stays still and the knee alone follows the heel, by 0.65 of the lift: y
        // 98 becomes 90.85.
        figure = {.shoulder = p(75, 57),
                  .hip = p(77, 99),
                  .arm = j(92, 77, 111, 81),
                  .leg = {p(116, 98 - 0.65 * lift), ankle}};
    } else {
        // Shoulder and hip come first because the two-armed case below derives its arm from the
        // shoulder. Here the whole body rises by the lift.
        figure = {.shoulder = p(85, 48 - lift), .hip = p(85, 88 - lift)};
        figure.leg = {p(86, 113 - lift), ankle};
        // The hand holds the post at (123, 65) and does not rise, so the elbow takes half the lift
        // to stay between hand and shoulder. The bent free leg rises with the body.
        if (guide.perSide) {
            figure.arm = {p(101, 70 - lift / 2), p(123, 65)};
            figure.backLeg = Limb{p(71, 110 - lift), p(49, 109 - lift)};
        } else {
            figure.arm = {figure.shoulder + p(7, 20), figure.shoulder + p(8, 38)};
        }
    }
    // Set after the branches, since both assign the whole figure and would wipe it out.
    figure.foot = foot;
    if (loaded)
        art.box(rect(ball.x() - 5, 138, ball.x() + 15, 144));
    // Seated wins over machine, and machine over the one-legged post. The seated frame ends at the
    // knee, so it can be drawn only once the leg is known.
    if (seatedCalf) {
        art.pad(p(63, 107), p(89, 107));
        art.frame({p(76, 110), p(76, 144), p(145, 144), p(145, 86), figure.leg.joint});
    } else if (guide.gear == GuideGear::machine) {
        art.frame({p(53, 144), p(53, 24), p(103, 24), p(103, 144)});
    } else if (guide.perSide) {
        art.frame({p(123, 65), p(123, 144), p(138, 144)});
    }
    art.person(figure);
    // These pads press on the knee or the shoulder and are placed from the finished figure, so
    // they rise with it.
    if (seatedCalf)
        art.pad(figure.leg.joint + p(-13, -9), figure.leg.joint + p(4, -9));
    else if (guide.gear == GuideGear::machine)
        art.pad(figure.shoulder + p(-6, -8), figure.shoulder + p(17, -8));
    art.load(guide.gear, figure.arm.end, 0, true);
    if (atEnd)
        art.motion(p(ankle.x(), 137), p(ankle.x(), 119), p(20, -3));
}

// Draws two opposite movements in four settings. The setup is tested first, and what matches no
// setup and is no machine becomes the standing cable version.
void hipSide(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool abduction = guide.pose == GuidePose::hipAbduction;
    // The upper leg rests on the box and takes no phase; the lower one rises to it, its ankle
    // going from y 136 to 113. This picture does not depend on which of the two poses was asked
    // for.
    if (guide.setup == copenhagen) {
        art.box(rect(120, 104, 154, 144));
        art.person(
            {.shoulder = p(53, 103),
             .hip = p(94, 111),
             .arm = j(71, 92, 88, 102),
             .leg = {at(atEnd, p(119, 126), p(116, 113)), at(atEnd, p(142, 136), p(140, 113))},
             .backArm = j(54, 141, 77, 141),
             .backLeg = j(126, 101, 148, 102)});
        if (atEnd)
            art.motion(p(140, 135), p(140, 113), p(-19, 3));
    } else if (guide.setup == sideLying || guide.setup == lying) {
        // Abduction lifts the upper leg high, y 120 to 82. Adduction lifts the lower one a little,
        // 139 to 115, while the other leg is bent out of its way.
        const QPointF ankleStart = abduction ? p(152, 120) : p(152, 139);
        const QPointF ankleEnd = abduction ? p(145, 82) : p(145, 115);
        const Limb working{abduction ? at(atEnd, p(125, 127), p(121, 102))
                                     : at(atEnd, p(125, 137), p(121, 126)),
                           at(atEnd, ankleStart, ankleEnd)};
        art.person({.shoulder = p(54, 124),
                    .hip = p(97, 133),
                    .arm = j(71, 135, 87, 139),
                    .leg = working,
                    .backArm = j(42, 138, 32, 126),
                    .backLeg = abduction ? j(122, 138, 100, 143) : j(121, 106, 116, 141),
                    .foot = p(5, -4)});
        if (atEnd)
            art.motion(ankleStart, ankleEnd, p(15, -3));
    } else if (guide.setup == seated || guide.gear == GuideGear::machine) {
        // True when the knees are spread: at the end of abduction and at the start of adduction.
        // One comparison covers the four cases, as adduction is abduction run backwards.
        const bool apart = abduction == atEnd;
        const Limb leg = apart ? j(135, 106, 135, 137) : j(107, 111, 109, 137);
        art.box(rect(69, 57, 111, 101));
        art.pad(p(62, 109), p(119, 109));
        art.frame({p(55, 144), p(125, 144), p(88, 144), p(88, 113)});
        // The pads push from the side the legs work against: 7 units outside the knees for
        // abduction, 8 inside for adduction.
        const qreal offset = abduction ? 7 : -8;
        const qreal y = leg.joint.y();
        const qreal first = leg.joint.x() + offset;
        // The mirror image of the first pad about x 90. Spread knees at x 135 give pads at 142 and
        // 38 for abduction, and at 127 and 53 for adduction.
        const qreal second = 180 - leg.joint.x() - offset;
        art.pad(p(first, y - 7), p(first, y + 8));
        art.pad(p(second, y - 7), p(second, y + 8));
        art.person({.shoulder = p(90, 60),
                    .hip = p(90, 99),
                    .arm = j(109, 75, 118, 96),
                    .leg = leg,
                    .frontal = true});
        if (atEnd)
            art.motion(abduction ? p(107, 106) : p(135, 106), p(leg.joint.x(), 106), p(0, 16));
    } else {
        // Abduction carries the ankle away from the body, x 105 to 142. Adduction brings it from
        // 134 across the centre line to 71.
        const QPointF ankleStart = abduction ? p(105, 139) : p(134, 118);
        const QPointF ankleEnd = abduction ? p(142, 111) : p(71, 134);
        const QPointF ankle = at(atEnd, ankleStart, ankleEnd);
        // The pulley stands on the side the leg moves away from, so the cable pulls against the
        // movement.
        art.pulley(abduction ? p(39, 137) : p(147, 137), {ankle});
        // The knee is put about halfway between hip and ankle, which keeps the working leg
        // straight in both phases. The standing leg stays fixed.
        art.person({.shoulder = p(89, 54),
                    .hip = p(88, 89),
                    .arm = abduction ? j(110, 79, 105, 88) : j(123, 77, 147, 63),
                    .leg = {lerp(p(94, 89), ankle, 0.51), ankle},
                    .backArm = abduction ? j(61, 72, 39, 63) : j(68, 76, 79, 96),
                    .backLeg = j(79, 116, 84, 142),
                    .frontal = true});
        if (atEnd)
            art.motion(ankleStart, ankleEnd, p(0, -19));
    }
}

// The kneeling version uses no gear and returns early; any other setup is drawn standing at the
// cable.
void kickback(Art& art, const ExerciseGuide& guide, bool atEnd) {
    if (guide.setup == kneeling) {
        // Hands and supporting leg are fixed. The working knee rises to about hip height and the
        // ankle ends at y 54, well above it.
        art.person({.shoulder = p(113, 93),
                    .hip = p(72, 92),
                    .arm = j(118, 114, 119, 141),
                    .leg = {at(atEnd, p(73, 134), p(38, 86)), at(atEnd, p(46, 142), p(36, 54))},
                    .backLeg = j(70, 138, 43, 140),
                    .foot = p(-6, 4)});
        if (atEnd)
            art.motion(p(47, 124), p(37, 80), p(-12, -2));
        return;
    }
    // The cable is tied to the ankle, so both move together. The body leans on the frame's handle
    // and keeps still apart from the working leg.
    const QPointF ankle = at(atEnd, p(89, 140), p(42, 123));
    art.pulley(p(148, 139), {ankle});
    art.frame({p(146, 142), p(146, 39), p(130, 50)});
    art.person({.shoulder = p(113, 53),
                .hip = p(90, 87),
                .arm = j(124, 67, 142, 51),
                .leg = {at(atEnd, p(86, 114), p(62, 99)), ankle},
                .backLeg = j(92, 115, 94, 142)});
    if (atEnd)
        art.motion(p(87, 138), p(42, 123), p(-3, -6));
}

// The leading foot stands at (122, 109) on the box, whose top is y 112, in both phases. Shoulder
// and hip each rise 25 units over it.
void stepUp(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const QPointF shoulder = at(atEnd, p(83, 53), p(120, 28));
    art.box(rect(98, 112, 157, 144));
    // The arm hangs at fixed offsets from the shoulder, so the load placed at its end rises with
    // the body, from (85, 91) to (122, 66).
    const Limb arm{shoulder + p(3, 19), shoulder + p(2, 38)};
    // The trailing foot leaves the floor at (59, 142) and ends at (104, 109), just inside the
    // box's left edge at 98, beside the leading one.
    art.person(
        {.shoulder = shoulder,
         .hip = at(atEnd, p(80, 88), p(118, 63)),
         .arm = arm,
         .leg = {at(atEnd, p(104, 87), p(120, 87)), p(122, 109)},
         .backLeg = Limb{at(atEnd, p(71, 116), p(106, 88)), at(atEnd, p(59, 142), p(104, 109))}});
    art.load(guide.gear, arm.end);
    if (atEnd)
        art.motion(p(79, 94), p(118, 63), p(-17, 0));
}

void lunge(Art& art, const ExerciseGuide& guide, bool atEnd) {
    // The sideways lunge is a frontal picture of its own: one foot stays at (63, 141) while the
    // other steps from x 100 to 140 and takes the hip along.
    if (guide.pose == GuidePose::lateralLunge) {
        const QPointF shoulder = at(atEnd, p(82, 48), p(116, 66));
        const Limb arm{shoulder + p(17, 20), shoulder + p(0, 15)};
        art.person(
            {.shoulder = shoulder,
             .hip = at(atEnd, p(83, 86), p(111, 100)),
             .arm = arm,
             .leg = {at(atEnd, p(96, 115), p(138, 109)), at(atEnd, p(100, 141), p(140, 141))},
             .backLeg = Limb{at(atEnd, p(72, 115), p(86, 119)), p(63, 141)},
             .frontal = true});
        art.load(guide.gear, arm.end, M_PI / 2);
        if (atEnd)
            art.motion(p(83, 86), p(111, 100), p(12, -40));
        return;
    }
    // At most one of these three is true, with raised tested first. When none is, the picture is a
    // forward lunge, so the nested choices below cover four cases.
    const bool raised = guide.setup == rearFootUp || guide.setup == supported;
    const bool back = !raised && guide.setup == backStep;
    const bool walk = !raised && !back && guide.setup == walking;
    const QPointF shoulderStart(raised ? 98 : back ? 97 : walk ? 90 : 72, walk ? 51 : 48);
    const QPointF shoulderEnd(raised ? 99 : back ? 89 : 97, 64);
    const QPointF shoulder = at(atEnd, shoulderStart, shoulderEnd);
    // The hip starts 4 units behind whichever shoulder start was chosen, for example 68 for a
    // forward lunge, and ends at y 100 in all four cases.
    const QPointF hip = at(atEnd, p(shoulderStart.x() - 4, walk ? 89 : 86),
                           p(raised ? 95
                             : back ? 87
                                    : 94,
                             100));
    // The front foot is planted for the raised and backward lunges. It steps from 110 to 133 when
    // walking and from 78 to 125 going forward.
    qreal frontX = raised ? 112
                   : back ? 103
                   : walk ? at(atEnd, 110.0, 133.0)
                          : at(atEnd, 78.0, 125.0);
    const QPointF frontAnkle(frontX, 141);
    // The front knee is placed from the ankle, so it follows the step. A forward lunge goes from
    // 78 - 5 = 73 to 125 - 2 = 123; with the rear foot raised the knee passes the ankle by 6.
    const qreal frontKneeX = atEnd ? frontX + (raised ? 6 : -2) : frontX - (walk ? 7 : 5);
    Limb rear;
    if (raised) {
        // The rear foot rests on the box at (53, 105) throughout, and its knee sinks from y 107 to
        // 129.
        rear = {at(atEnd, p(78, 107), p(77, 129)), p(53, 105)};
    } else {
        // The rear foot moves only in the backward lunge, from 90 to 50. At the bottom its knee is
        // 28 units ahead of the foot at y 132, just above the floor.
        const qreal rearX = back ? at(atEnd, 90.0, 50.0) : walk ? 68 : 60;
        rear = {atEnd ? p(rearX + 28, 132) : p(rearX + (walk ? 10 : 4), 115), p(rearX, 141)};
    }
    if (raised)
        art.box(rect(22, 107, 58, 144));
    const Limb arm{shoulder + p(1, 19), shoulder + p(5, 36)};
    art.person({.shoulder = shoulder,
                .hip = hip,
                .arm = arm,
                .leg = {p(frontKneeX, 114), frontAnkle},
                .backLeg = rear});
    art.load(guide.gear, arm.end);
    // The marks below belong to the end position. Each follows what travels in its variant: the
    // rear foot, the walking body, the sinking body or the front foot.
    if (!atEnd)
        return;
    if (back)
        art.motion(p(84, 134), p(51, 134), p(0, -13));
    else if (walk)
        art.motion(p(119, 59), p(157, 59));
    else if (raised)
        art.motion(p(136, 78), p(136, 109));
    else
        art.motion(p(83, 133), p(124, 139), p(17, -13));
}

// The branches set the hip, the legs and the shoulder's path. The shoulder and arm are filled in
// afterwards, because each branch replaces the whole figure.
void backExtension(Art& art, const ExerciseGuide& guide, bool atEnd) {
    QPointF start;
    QPointF end;
    Figure figure;
    if (guide.setup == prone) {
        start = p(130, 131);
        end = p(125, 118);
        figure = {.hip = p(86, 135), .leg = j(57, 140, 28, 140)};
    } else if (guide.setup == seated) {
        // The seated machine works backwards: the shoulder goes from x 107 to 79, passing the hip
        // at 81.
        start = p(107, 62);
        end = p(79, 52);
        figure = {.hip = p(81, 97), .leg = j(111, 101, 113, 138)};
    } else {
        start = p(111, 117);
        end = p(115, 65);
        figure = {.hip = p(81, 90), .leg = j(63, 109, 43, 132)};
    }
    // The arm is derived from the shoulder, so this has to be set first; hands stay near the head
    // in all three variants.
    figure.shoulder = at(atEnd, start, end);
    figure.arm = {figure.shoulder + p(-3, 13), figure.shoulder + p(-13, 2)};
    figure.foot = guide.setup == seated ? p(8, 0) : p(-7, 3);
    if (guide.setup == seated) {
        art.pad(p(68, 105), p(97, 105));
        // The lever ends at the shoulder, and the pad is set 10 units behind it, so both follow
        // the torso as it leans back.
        art.frame({p(79, 105), p(79, 143), p(56, 143), p(55, 42), figure.shoulder});
        art.pad(figure.shoulder + p(-10, -3), figure.shoulder + p(-10, 13));
        art.box(rect(105, 141, 133, 145));
    } else if (guide.setup != prone) {
        // The inclined support for hip and ankles. Lying prone needs none, so nothing is drawn for
        // it.
        art.pad(p(61, 104), p(87, 85));
        art.pad(p(40, 132), p(56, 132));
        art.frame({p(46, 144), p(112, 144), p(75, 94)});
    }
    art.person(figure);
    if (atEnd)
        art.motion(start, end, p(24, 1));
}

void crunch(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const GuideSetup setup = guide.setup;
    // Upright setups hold the hands ahead of the shoulder; the lying ones hold them behind the
    // head. The same flag also shifts the motion mark.
    const bool inFront = setup == kneeling || setup == seated;
    const QPointF shoulderStart = setup == kneeling ? p(97, 65)
                                  : setup == seated ? p(73, 59)
                                                    : p(50, 127);
    QPointF shoulderEnd = setup == kneeling   ? p(115, 95)
                          : setup == seated   ? p(104, 72)
                          : setup == declined ? p(64, 105)
                                              : p(64, 100);
    // The reverse curl lifts the hips and not the shoulders, so the end chosen above is replaced
    // and the upper body stays down.
    if (setup == reverseCurl)
        shoulderEnd = shoulderStart;
    const QPointF shoulder = at(atEnd, shoulderStart, shoulderEnd);
    QPointF hip = setup == kneeling   ? p(90, 113)
                  : setup == seated   ? p(78, 100)
                  : setup == declined ? p(93, 100)
                                      : p(93, 134);
    // The hip rises 14 units at the end of the reverse curl; in the other setups it stays where it
    // is.
    if (setup == reverseCurl && atEnd)
        hip = p(93, 120);
    // Derived from the final shoulder, so the hands move with the head.
    Figure figure{.shoulder = shoulder,
                  .hip = hip,
                  .arm = {shoulder + p(5, -9), shoulder + (inFront ? p(10, -17) : p(-9, -17))}};
    // The legs stay still in all setups but the reverse curl, where they fold over the body.
    // Setups without a case lie with bent knees.
    switch (setup) {
    case kneeling:
        figure.leg = j(94, 141, 66, 141);
        figure.foot = p(-7, 1);
        break;
    case seated:
        figure.leg = j(114, 108, 114, 138);
        break;
    case declined:
        figure.leg = j(117, 76, 140, 91);
        break;
    case sideLying:
        figure.leg = j(123, 131, 145, 132);
        figure.backArm = j(60, 141, 88, 141);
        break;
    case reverseCurl:
        figure.leg = {at(atEnd, p(98, 101), p(73, 91)), at(atEnd, p(127, 101), p(98, 84))};
        break;
    default:
        figure.leg = j(116, 106, 140, 134);
        break;
    }
    if (setup == kneeling) {
        // The cable ends at the hand, so it follows the body down.
        art.pulley(p(149, 18), {figure.arm.end});
    } else if (setup == seated) {
        art.frame({p(64, 63), p(57, 143), p(114, 143)});
        art.pad(p(62, 108), p(95, 108));
    } else if (setup == declined) {
        art.pad(p(27, 143), p(138, 91));
        art.pad(p(117, 74), p(136, 82));
        art.frame({p(109, 144), p(109, 104)});
    }
    art.person(figure);
    if (!atEnd)
        return;
    // The shoulder's start and end are equal in the reverse curl and give no path to show, so its
    // mark is drawn beside the rising hips.
    if (setup == reverseCurl)
        art.motion(p(101, 129), p(96, 108), p(29, 0));
    else
        art.motion(shoulderStart, shoulderEnd, inFront ? p(19, -19) : p(0, -19));
}

void legRaise(Art& art, const ExerciseGuide& guide, bool atEnd) {
    // Hanging is chosen by the gear and tested before the setup, so a pull-up bar wins over
    // supported. Neither of the two means lying on the floor.
    const bool hanging = guide.gear == GuideGear::pullupBar;
    if (hanging || guide.setup == supported) {
        // Hanging, the legs end nearly level with the hip at y 90. Supported, the knees bend and
        // the ankle stays below them at y 112. The leg and the motion mark share this point.
        const QPointF ankleEnd = hanging ? p(137, 88) : p(119, 112);
        if (hanging) {
            art.frame({p(44, 144), p(44, 19), p(111, 19)});
        } else {
            art.pad(p(65, 58), p(65, 100));
            art.pad(p(77, 88), p(110, 88));
            art.frame({p(64, 88), p(64, 145), p(99, 145), p(99, 89)});
        }
        art.person({.shoulder = hanging ? p(77, 47) : p(77, 55),
                    .hip = hanging ? p(76, 90) : p(76, 100),
                    .arm = hanging ? j(80, 32, 82, 19) : j(82, 83, 109, 81),
                    .leg = {at(atEnd, p(77, 115), hanging ? p(107, 89) : p(111, 92)),
                            at(atEnd, p(77, 140), ankleEnd)},
                    .foot = !hanging && atEnd ? p(3, 7) : p(8, 0)});
        if (atEnd)
            art.motion(p(79, 131), ankleEnd, p(9, -3));
        return;
    }
    // One leg rises from the floor until its ankle is at y 80; the other stays bent and still.
    art.person({.shoulder = p(54, 131),
                .hip = p(93, 135),
                .arm = j(72, 135, 85, 139),
                .leg = {at(atEnd, p(124, 137), p(109, 109)), at(atEnd, p(150, 139), p(123, 80))},
                .backLeg = j(116, 112, 146, 137)});
    if (atEnd)
        art.motion(p(144, 134), p(121, 82), p(12, 0));
}

// The hand rolls along y 134 from x 96 to 145 while the lower leg stays on the floor, so the body
// stretches out and the shoulder sinks from y 87 to 102.
void rollout(Art& art, bool atEnd) {
    const QPointF hand = at(atEnd, p(96, 134), p(145, 134));
    art.person({.shoulder = at(atEnd, p(89, 87), p(111, 102)),
                .hip = at(atEnd, p(66, 118), p(72, 117)),
                .arm = {at(atEnd, p(94, 111), p(129, 122)), hand},
                .leg = j(57, 141, 32, 140),
                .foot = p(-7, 1)});
    // The roller sits 4 units below the hand and travels with it.
    art.load(GuideGear::roller, hand + p(0, 4));
    if (atEnd)
        art.motion(p(97, 131), p(145, 134), p(0, -24));
}

// The press moves the handle straight out from the chest, x 92 to 119; the rotation sweeps it
// across the body, 58 to 134.
void cableCore(Art& art, const ExerciseGuide& guide, bool atEnd) {
    const bool pallof = guide.pose == GuidePose::pallofPress;
    const QPointF handleStart = pallof ? p(92, 77) : p(58, 70);
    const QPointF handleEnd = pallof ? p(119, 83) : p(134, 72);
    const QPointF handle = at(atEnd, handleStart, handleEnd);
    // The or binds tighter than the choice, so the shoulder is at x 86 just for the start of the
    // rotation and at 91 in the other three cases.
    const QPointF shoulder = pallof || atEnd ? p(91, 54) : p(86, 54);
    // In the rotation the elbows are derived from shoulder and handle, so they sweep along. At its
    // end, shoulder (91, 54) and handle (134, 72) put the near elbow at about (118, 73).
    const QPointF nearElbow =
        pallof ? at(atEnd, p(113, 78), p(112, 68)) : lerp(shoulder, handle, 0.55) + p(3, 9);
    const QPointF farElbow = pallof ? p(82, 72) : lerp(shoulder, handle, 0.45);
    art.pulley(p(26, 68), {handle});
    // Both arms end at the same handle, to which the cable runs as well, so moving that one point
    // moves all three.
    art.person({.shoulder = shoulder,
                .hip = p(89, 92),
                .arm = {nearElbow, handle},
                .leg = j(104, 118, 113, 142),
                .backArm = Limb{farElbow, handle},
                .backLeg = j(74, 118, 65, 141),
                .frontal = true});
    art.grip(handle - p(4, 0), handle + p(4, 0));
    if (atEnd)
        art.motion(handleStart, handleEnd, p(0, -22));
}

} // namespace

// Three routines each serve two poses and read the pose again to tell them apart, so a pose moved
// to another case must also suit the test inside its routine.
void drawSupport(Art& art, const ExerciseGuide& guide, bool atEnd) {
    switch (guide.pose) {
    case GuidePose::hipBridge:
        bridge(art, guide, atEnd);
        break;
    case GuidePose::calfRaise:
        calf(art, guide, atEnd);
        break;
    case GuidePose::hipAbduction:
    case GuidePose::hipAdduction:
        hipSide(art, guide, atEnd);
        break;
    case GuidePose::kickback:
        kickback(art, guide, atEnd);
        break;
    case GuidePose::stepUp:
        stepUp(art, guide, atEnd);
        break;
    case GuidePose::lunge:
    case GuidePose::lateralLunge:
        lunge(art, guide, atEnd);
        break;
    case GuidePose::backExtension:
        backExtension(art, guide, atEnd);
        break;
    case GuidePose::crunch:
        crunch(art, guide, atEnd);
        break;
    case GuidePose::legRaise:
        legRaise(art, guide, atEnd);
        break;
    case GuidePose::rollout:
        rollout(art, atEnd);
        break;
    case GuidePose::pallofPress:
    case GuidePose::rotation:
        cableCore(art, guide, atEnd);
        break;
    default:
        // The picture's dispatch sends only the poses above; another one keeps its floor.
        break;
    }
}

} // namespace veltram::art
