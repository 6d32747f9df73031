/*
 * Draws the glyphs of reading, messaging and devices on the same grid as the other glyph sets.
 * Each routine layers shapes from back to front through the Ink it is given and keeps no state of
 * its own. Parts are often drawn longer than they appear, with their ends hidden by a later shape,
 * so moving or reordering one shape can expose another. lock and personLock share the padlock
 * helper, which derives all its proportions from the size it is given.
 */
#include "widgets/illustrated_icon/glyph_reading.h"

#include "widgets/illustrated_icon/ink.h"
#include "widgets/illustrated_icon/path_data.h"

namespace veltram::art {

void ReadingArt::folder(Ink& pad) {
    // The top edge steps down from y 4 to y 7 between x 11 and 15, which forms the tab.
    const auto back = path("M2 24 L2 7 Q2 4 5 4 L11 4 Q12 4 13 5 L15 7 L25 7 Q28 7 28 10 L28 24 Z");
    pad.fill(back, pad.dark());
    pad.line(5, 6, 11, 6, pad.light(), 1.4);
    pad.box(4, 9, 22, 15, 1.8, white); // sheet
    // Starts at y 12, three units below the top of the sheet, so a strip of paper stays visible.
    const auto front = path("M2 25 L4.5 15 Q5 12 8 12 L28 12 Q31 12 30 15 L27.5 25 Q27 28 24 28 "
                            "L5 28 Q1.5 28 2 25 Z");
    pad.fill(front, pad.color());
    pad.line(8, 14, 26, 14, pad.light(), 1.5);
}

void ReadingArt::note(Ink& pad) {
    pad.box(3, 4, 21, 25, 3, pad.dark());                       // back cover
    // One unit narrower and two shorter than the cover, which shows along the right and bottom
    // edges.
    pad.box(3, 4, 20, 23, 3, white);                            // page
    pad.box(3, 4, 5, 23, 2, pad.color(), {.horizontal = true}); // binding
    for (const qreal y : {9.0, 15.5, 22.0}) {
        // Each ring starts left of the cover's edge at 3. The thinner light line sits 0.4 higher,
        // so more of the dark one shows below it than above.
        pad.line(2, y, 6, y, ink, 2.8); // rings
        pad.line(2, y - 0.4, 5.5, y - 0.4, outline, 1.3);
    }
    // The lines shorten by three units each to follow the pencil's slant: they end about 4 units
    // left of its edge at every height.
    pad.line(11, 10, 19, 10, ink); // text
    pad.line(11, 15, 16, 15, ink);
    pad.line(11, 20, 13, 20, ink);
    const auto pencil = path("M15 29 L15.7 22 L25 7 Q26 5.5 28.5 7 Q31 8.5 30 10 L20.7 25 Z");
    pad.fill(pencil, pad.color(), {.horizontal = true});
    pad.line(18, 21, 24, 11.5, pad.light(), 1.6);
    pad.line(24, 9, 28.5, 12, ink, 1.8);                   // band
    // Repeats the pencil's three lowest corners, so it recolours the sharpened end exactly.
    pad.fill(path("M15 29 L15.7 22 L20.7 25 Z"), outline); // tip
}

void ReadingArt::bookmark(Ink& pad) {
    pad.tilt(0.11, [&] {
        const auto ribbon = path("M6 28 L6 6 Q6 3 9 3 L23 3 Q26 3 26 6 L26 28 Q26 30 24 29 L16 23 "
                                 "L8 29 Q6 30 6 28 Z");
        pad.fill(ribbon, pad.color(), {.horizontal = true});
        pad.line(8, 6, 8, 25, pad.light(), 1.3);
        const auto star = path("M16 7 L18 11 L22.5 11.6 L19.2 15 L20 19.5 L16 17.3 L12 19.5 "
                               "L12.8 15 L9.5 11.6 L14 11 Z");
        pad.flat(star, white);
    });
}

void ReadingArt::key(Ink& pad) {
    const auto shaft = path("M2 24 L15 11 L21 17 L17 21 L13 21 L13 25 L9 25 L9 29 L2 29 Z");
    pad.fill(shaft, pad.color());
    pad.line(4.5, 24.7, 16, 13.2, pad.light(), 2);
    // Covers the shaft's slanted upper end, whose corners (15, 11) and (21, 17) both lie 6 from
    // the centre.
    pad.ball(21, 11, 9, pad.color()); // bow
    // The hole sits a little high on its light disc, which shows as a crescent below it.
    pad.dot(23, 9, 4, pad.light());
    // Half a unit higher and half a unit smaller than the light disc: both tops meet at y 5, while
    // the bottoms are at 12 and 13.
    pad.dot(23, 8.5, 3.5, ink);
}

void ReadingArt::chat(Ink& pad) {
    const auto rear = path("M15 4 L24 4 Q30 4 30 10 L30 14 Q30 17 27 19 L29 24 L21 20 L15 20 "
                           "Q9 20 9 14 L9 10 Q9 4 15 4 Z");
    pad.fill(rear, outline);
    pad.line(15, 7, 24, 7, white, 1.5);
    const auto front = path("M8 10 L17 10 Q23 10 23 16 L23 19 Q23 25 17 25 L11 25 L3 29 L5 24 "
                            "Q2 22 2 19 L2 16 Q2 10 8 10 Z");
    pad.fill(front, pad.color());
    // Spaced 5.5 apart around 12.5, the middle of the front bubble, which spans 2 to 23.
    for (const qreal x : {7.0, 12.5, 18.0})
        pad.dot(x, 17.5, 1.65, ink);
}

void ReadingArt::send(Ink& pad) {
    const auto plane = path("M2 14 L28 3 Q31 2 30 5 L25 28 Q24.6 30 22.5 28.5 L16 23 L11 28 L9 18 "
                            "L2 16 Q0.5 15 2 14 Z");
    pad.fill(plane, pad.color());
    pad.flat(path("M9 18 L26 7 L12 20 L11 27 Z"), pad.dark()); // inner fold
    pad.flat(path("M12 20 L16 23 L11 27 Z"), outline);         // tail flap
    pad.line(13, 20, 25, 8, pad.light(), 1.7);                 // crease
    pad.line(5, 15, 17, 10, white, 1.4);
}

void ReadingArt::lamp(Ink& pad) {
    pad.line(3, 13, 5, 13, pad.light(), 2.6); // rays
    pad.line(27, 13, 29, 13, pad.light(), 2.6);
    pad.line(5, 3.5, 7, 5.5, pad.color(), 2.6);
    pad.line(25, 5.5, 27, 3.5, pad.color(), 2.6);
    pad.box(13, 25, 6, 5, 2, outline); // contact
    // The control points at y -0.8 lie above the grid, but the curve itself peaks at 2.4.
    const auto glass = path("M11 23 C11 19 6.5 18 6.5 12 C6.5 -0.8 25.5 -0.8 25.5 12 "
                            "C25.5 18 21 19 21 23 Z");
    pad.fill(glass, pad.color());
    pad.stroke(path("M10 11 Q10.5 6.5 15 6"), white, 2.2);
    pad.line(13, 14, 16, 17, pad.dark()); // filament
    pad.line(16, 17, 19, 14, pad.dark());
    pad.line(16, 17, 16, 22, pad.dark());
    // Comes last to hide both the open lower end of the glass at 23 and the top of the contact at
    // 25.
    pad.box(10.5, 22, 11, 5, 2, outline); // screw base
}

void ReadingArt::mail(Ink& pad) {
    pad.box(2, 7, 27, 20, 3, pad.color());    // envelope
    pad.line(4, 25, 11, 18, pad.dark(), 1.6); // folds
    pad.line(27, 25, 20, 18, pad.dark(), 1.6);
    const auto flap = path("M2 10 Q2 7 5 7 L26 7 Q29 7 29 10 L17.5 19 Q15.5 20.5 13.5 19 Z");
    pad.fill(flap, pad.light());
    // Extends 1.5 beyond the ball drawn over it, leaving a dark ring that parts the badge from the
    // envelope.
    pad.dot(25, 8, 6.6, ink); // badge
    pad.ball(25, 8, 5.1, argb(0xFFFF5145));
}

void ReadingArt::cloud(Ink& pad) {
    // Some control points lie outside the grid, yet the outline stays within about 1.3 to 30.5
    // across.
    pad.fill(path("M8 26 C-0.5 26 -1 13 7 12 C9 1 24 2 25 13 C33 14 32 26 24 26 Z"), pad.color());
    pad.stroke(path("M10 11 Q12 7 16 7"), pad.light(), 2);
    const auto check = path("M10 17 L14 21 L22 13");
    // The same path twice: the wider dark stroke leaves a rim of 0.85 on either side of the white
    // one.
    pad.stroke(check, pad.dark(), 4.7);
    pad.stroke(check, white, 3);
}

void ReadingArt::devices(Ink& pad) {
    // The monitor: neck, foot, frame, screen and glare.
    pad.box(10, 19, 7, 7, 1, outline, {.horizontal = true});
    pad.box(5, 25, 17, 3, 1.5, outline);
    // Covers the neck down to y 22. With the foot starting at 25, only three units of neck remain
    // visible.
    pad.box(1.5, 4, 25, 18, 2.5, outline);
    pad.box(3.5, 6, 21, 13, 1, pad.color());
    pad.flat(path("M4.5 7 L16 7 L4.5 17 Z"), pad.light());
    // The phone: body, screen, earpiece and home bar.
    pad.box(17.5, 10, 13, 20, 3, ink);
    // Inset by 1.5 on every side, so the dark body forms an even bezel.
    pad.box(19, 11.5, 10, 17, 1.8, pad.color());
    pad.line(22.5, 13, 25.5, 13, ink, 1.8);
    pad.line(22, 26.5, 26, 26.5, white, 1.5);
}

void ReadingArt::bolt(Ink& pad) {
    pad.fill(path("M19 2 Q21 0.5 20.5 3 L18.5 12 L27 12 Q29 12 27 14 L12 30 Q10 31.5 10.5 29 "
                  "L13.5 19 L5 19 Q3 19 4.5 17 Z"),
             pad.color());
    pad.flat(path("M7 17 L18 5 L15 14 Z"), pad.light()); // facets
    pad.flat(path("M13 26 L17 16 L25 14 Z"), pad.dark());
}

void ReadingArt::bell(Ink& pad) {
    pad.tilt(0.18, [&] {
        // Knob and clapper are whole balls drawn first. The body, which peaks at y 5, hides the
        // knob's lower half, and the rim hides the clapper above 25.5.
        pad.ball(16, 5, 3, outline);      // knob
        pad.ball(16, 26.5, 3.8, outline); // clapper
        const auto body =
            path("M4 22 C7 19 7 17 7 14 C7 2 25 2 25 14 C25 17 25 19 28 22 L28 24 L4 24 Z");
        pad.fill(body, pad.color(), {.horizontal = true});
        pad.stroke(path("M10 16 Q10 10 14 9"), pad.light(), 2.4);
        pad.box(3, 21, 26, 4.5, 2, pad.color()); // rim
    });
}

namespace {

/// A padlock whose body spans `width` from `x` and stands `height` high from `y`; the shackle
/// rises above it by a little over half the width.
void padlock(Ink& pad, qreal x, qreal y, qreal width, qreal height) {
    // For lock(), with x 5, y 15 and width 22, the legs stand at 9.84 and 22.16 and the shackle
    // peaks at 15 - 12.1 = 2.9.
    const qreal inner = width * 0.22;
    const qreal left = x + inner;
    const qreal right = x + width - inner;
    const qreal rise = width * 0.55;
    QPainterPath shackle;
    shackle.moveTo(left, y + 0.5);
    // Ends the leg one arc radius below the peak, which is where the arc starts. The radius is
    // 0.28 of the width and the rise 0.55, so a straight piece remains at any size.
    shackle.lineTo(left, y - rise + (right - left) / 2);
    // Starts at the left end, and the negative sweep goes clockwise in Qt, over the top. A
    // positive one would hang the arc downward.
    shackle.arcTo(left, y - rise, right - left, right - left, 180, -180);
    shackle.lineTo(right, y + 0.5);
    // Stroked before the body, which hides the ends of the legs 0.5 below its top edge.
    pad.stroke(shackle, outline, width * 0.14);
    pad.box(x, y, width, height, width * 0.16, pad.color());
    pad.line(x + width * 0.2, y + height * 0.2, x + width * 0.8, y + height * 0.2, pad.light(),
             width * 0.07);
    const qreal cx = x + width / 2;
    const qreal cy = y + height * 0.48;
    pad.dot(cx, cy, width * 0.11, ink); // keyhole
    QPainterPath slot;
    // Begins at the centre of the round hole and is narrower than it there, so the two shapes join
    // without a gap.
    slot.moveTo(cx - width * 0.05, cy);
    slot.lineTo(cx + width * 0.05, cy);
    slot.lineTo(cx + width * 0.08, y + height * 0.78);
    slot.lineTo(cx - width * 0.08, y + height * 0.78);
    slot.closeSubpath();
    pad.flat(slot, ink);
}

} // namespace

void ReadingArt::lock(Ink& pad) {
    padlock(pad, 5, 15, 22, 15);
}

void ReadingArt::personLock(Ink& pad) {
    pad.fill(path("M1.5 26 C1.5 20 7 17 13 17 C19 17 24.5 20 24.5 26 "
                  "C24.5 29 19 30 13 30 C7 30 1.5 29 1.5 26 Z"),
             pad.color()); // shoulders
    pad.stroke(path("M5.8 24.6 Q6.9 21.8 10.4 21"), pad.light(), 1.6);
    pad.ball(13, 8.7, 6.6, pad.color()); // head
    // A dark rim parts the lock from the shoulders it stands on, as it rims every ball.
    QPainterPath margin;
    // Larger than the lock's body below by 1.2 on all four sides; the two sets of numbers have to
    // move together. The shackle rises above this rim.
    margin.addRoundedRect(16.8, 19.8, 14.4, 12, 3, 3);
    pad.flat(margin, ink);
    padlock(pad, 18, 21, 12, 9.6);
}

} // namespace veltram::art
