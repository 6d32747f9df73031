/*
 * Draws the desk glyphs as sequences of Ink calls on coordinates that reach about 30 both ways.
 * Later shapes cover earlier ones, so the order of the calls is the stacking order. The pad
 * supplies the tone that varies through color(), dark() and light(). Nothing is kept between
 * calls, and a part that repeats is drawn by a lambda, a loop or a shifted path.
 */
#include "widgets/illustrated_icon/glyph_desk.h"

#include "widgets/illustrated_icon/ink.h"
#include "widgets/illustrated_icon/path_data.h"

#include <numbers>

namespace veltram::art {

namespace {

// The points are fixed around the badge of program(), centred at (23.3, 23.1); when one moves, the
// other has to follow.
void tick(Ink& pad) {
    pad.stroke(path("M19.8 23.1 L22.4 25.7 L27.1 20.6"), ink, 2.4);
}

} // namespace

void DeskArt::program(Ink& pad) {
    const auto row = [&](qreal y, qreal end) {
        pad.dot(11, y, 1.4, pad.color());
        pad.line(14.8, y, end, y, white, 1.7);
    };
    pad.tilt(-0.13, [&] {
        pad.box(4.5, 4, 22, 25.5, 3.8, pad.color()); // board
        pad.box(7.5, 7.3, 16, 19, 1.8, ink);         // sheet
        pad.box(10, 2, 11, 6, 2.2, outline);         // clip
        pad.dot(15.5, 4.7, 1.2, ink);
        row(12.4, 20);
        row(17.4, 17.2);
        row(22.4, 17.2);
    });
    // Drawn after the board to cover its corner, and outside the tilt, so that the badge's tick
    // stays upright.
    pad.ball(23.3, 23.1, 7.4, pad.color()); // badge
    tick(pad);
}

void DeskArt::calendar(Ink& pad) {
    pad.box(2, 5, 28, 24, 4, outline);    // page
    pad.box(2, 4, 28, 9, 3, pad.color()); // header
    for (const qreal x : {9, 23})
        pad.box(x - 1.6, 1, 3.2, 7.4, 1.6, white); // rings
    for (const qreal x : {8.8, 16.0, 23.2}) {
        for (const qreal y : {17.2, 23.4}) {
            // The exact comparison holds because x comes from the literal 16.0 above. Of the six
            // days only the middle one of the lower row, at (16, 23.4), is marked.
            const bool marked = x == 16 && y > 20;
            if (marked) {
                // The larger dark dot shows as a rim 0.85 wide around the coloured one.
                pad.dot(x, y, 3.2, pad.dark());
                pad.dot(x, y, 2.35, pad.color());
            } else {
                pad.dot(x, y, 1.8, ink);
            }
        }
    }
}

void DeskArt::checklist(Ink& pad) {
    pad.box(5, 2, 22, 28, 3.4, outline);
    for (const qreal y : {9.0, 16.4, 23.8}) {
        pad.line(15.3, y, 23, y, ink);
        // The path is written around y 0 and moved to its row: at y 16.4 the points are (3, 16.4),
        // (6.6, 19.4) and (12, 13.3).
        const auto check = path("M3 0 L6.6 3 L12 -3.1").translated(0, y);
        // The wide stroke goes first; the narrower one over it leaves an edge of 1.05 on either
        // side.
        pad.stroke(check, ink, 4.8);
        pad.stroke(check, pad.color(), 2.7);
    }
}

void DeskArt::report(Ink& pad) {
    pad.fill(path("M5 2 L19 2 L27 10 L27 30 L5 30 Z"), outline); // page
    pad.fill(path("M19 2 L19 10 L27 10 Z"), white);              // folded corner
    pad.line(9, 8, 14, 8, ink);
    // The band runs from x 2.5 to 29.3 and so sticks out on both sides of the page, which spans 5
    // to 27.
    pad.box(2.5, 13, 26.8, 14, 2.8, argb(0xFFED614B));                         // band
    const auto letters = path("M6 23.3 L6 16.8 L10.3 16.8 L10.3 20.2 L6 20.2 " // P
                              "M14 16.8 C20.3 16.6 20.3 23.4 14 23.3 Z "       // D
                              "M22 23.3 L22 16.8 L26 16.8 M22 20.1 L25 20.1"); // F
    pad.stroke(letters, white, 1.7);
}

void DeskArt::clock(Ink& pad) {
    pad.ball(16, 16, 14, outline);                // case
    pad.dot(16, 16, 11, ink);                     // face
    pad.line(16, 16, 16, 8, white, 2.7);          // minute hand
    // The hand goes 6 right and 3.5 down, about 120 degrees clockwise from the upright one: four
    // o'clock.
    pad.line(16, 16, 22, 19.5, pad.color(), 2.7); // hour hand
    pad.dot(16, 16, 2, pad.color());
}

void DeskArt::sliders(Ink& pad) {
    for (const QPointF knob : {QPointF(6, 10), QPointF(16, 21.5), QPointF(26, 14)}) {
        // The track is 4 wide and centred on the knob's x; the knob's y alone sets where it sits
        // on the track.
        pad.box(knob.x() - 2, 3, 4, 26, 2, outline, {.horizontal = true});
        pad.ball(knob.x(), knob.y(), 4.7, pad.color());
    }
}

void DeskArt::swap(Ink& pad) {
    const auto arrow = path("M2 8 L20 8 L20 2 L30 10.5 L20 18 L20 13 L2 13 Z");
    pad.fill(arrow, pad.color());
    // Half a turn of the same path gives the second arrow, which points the other way.
    pad.tilt(std::numbers::pi, [&] { pad.fill(arrow, outline); });
}

void DeskArt::link(Ink& pad) {
    const auto ring = [&](qreal y, const QColor& tone) {
        pad.box(8, y, 16, 15, 7, tone);
        // The middle is painted with ink rather than cut out, so it hides what lies beneath it.
        pad.box(12, y + 4, 8, 7, 3, ink);
    };
    pad.tilt(0.77, [&] {
        ring(2, pad.color());
        ring(15, outline);
        // Drawn last, from y 9 to 23, so that it bridges both rings, which meet around y 16.
        pad.box(13.5, 9, 5, 14, 2.5, white, {.horizontal = true});
    });
}

void DeskArt::metronome(Ink& pad) {
    pad.fill(path("M4 29 L12 3 L19 3 L27 29 Z"), pad.color()); // body
    pad.box(3, 26, 25, 4, 2, outline);                         // base
    pad.line(15.5, 22, 27, 5, ink, 4);                         // pendulum
    pad.line(15.5, 22, 27, 5, white, 1.9);
    // The weight's centre has to lie on the pendulum: at x 23.5 that line passes y 10.2.
    pad.ball(23.5, 10, 3.9, outline); // weight
}

void DeskArt::flag(Ink& pad) {
    pad.tilt(-0.1, [&] {
        pad.box(5.2, 2, 3.3, 28, 1.5, outline, {.horizontal = true}); // pole
        // The lower edge repeats the upper one 14 further down, and the cloth starts at x 8.5,
        // where the pole ends.
        const auto cloth = path("M8.5 5 C15 0.5 21 9 28 4 L28 18 C21 23 15 14.5 8.5 19 Z");
        pad.fill(cloth, pad.color(), {.horizontal = true});
    });
}

void DeskArt::moon(Ink& pad) {
    pad.fill(path("M16 2 C-2 4 -2.5 25.5 13 29 Q25 31.5 30 20 C18 25 8.5 12 16 2"), pad.color());
    pad.fill(path("M23 2 L25 7 L30 9 L25 11 L23 16 L21 11 L16 9 L21 7 Z"), white); // star
}

void DeskArt::scale(Ink& pad) {
    pad.box(2.5, 2.5, 27, 27, 6.4, pad.color());              // platform
    pad.fill(path("M6 9 Q16 2.3 26 9 L21 17 L11 17 Z"), ink); // display
    pad.line(16, 15, 20, 9, white, 2.4);                      // needle
    for (const qreal x : {8, 24})
        pad.line(x, 18, x, 24, pad.light(), 2.7);
}

void DeskArt::balance(Ink& pad) {
    pad.box(14.2, 3, 3.6, 24, 1.6, outline, {.horizontal = true}); // post
    pad.box(7.6, 26, 16.8, 4, 1.9, pad.color());                   // foot
    pad.line(6.8, 8, 25.2, 8, white, 2.3);                         // beam
    pad.ball(16, 8, 3.3, pad.color());                             // pivot
    // Hanger and pan are written around x 0 and moved to 7 and 25, equally far from the post's
    // middle at 16.
    const auto hanger = path("M-5 18.3 L0 8.5 L5 18.3");
    const auto pan = path("M-6.5 18 L6.5 18 C6.5 26 -6.5 26 -6.5 18 Z");
    for (const qreal x : {7, 25}) {
        pad.stroke(hanger.translated(x, 0), outline, 1.8);
        pad.fill(pan.translated(x, 0), pad.color());
    }
}

} // namespace veltram::art
