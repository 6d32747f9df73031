/*
 * Draws the glyphs of training, nutrition and the body by layering shapes on the Ink that the
 * caller provides. Repeated parts are small lambdas or one path stroked twice, first wide and
 * dark, then narrow and bright, which gives a line its own rim. fire, heart and trophy use fixed
 * colours and never read the icon's, while nutrition only mixes it into the apple. As elsewhere in
 * the set, later shapes hide the ends of earlier ones, so the order of calls matters.
 */
#include "widgets/illustrated_icon/glyph_sport.h"

#include "widgets/illustrated_icon/ink.h"
#include "widgets/illustrated_icon/path_data.h"

namespace veltram::art {

void SportArt::dumbbell(Ink& pad) {
    // The two calls pass mirrored positions instead of mirroring the canvas: the left collar spans
    // 9.3 to 12, so the right one starts at 32 - 12 = 20. The highlight therefore stays on the
    // left of both plates.
    const auto weights = [&](qreal collarX, qreal outerX, qreal innerX) {
        pad.box(collarX, 10.3, 2.7, 11.4, 1.2, outline);
        pad.box(outerX, 9.6, 4.2, 12.8, 1.6, pad.color());
        // Overlaps the collar and the outer plate by about one unit each, so it has to follow
        // them.
        pad.box(innerX, 6.3, 5, 19.4, 1.9, pad.color());
        pad.line(innerX + 1.7, 8.6, innerX + 1.7, 12.3, pad.light(), 1.6);
    };
    pad.tilt(-0.65, [&] {
        pad.box(0.3, 13.8, 31.4, 4.4, 1.4, outline); // handle
        pad.line(12, 15.2, 20, 15.2, white, 1.3);
        weights(9.3, 2.2, 5.4);
        weights(20, 25.6, 21.6);
    });
}

void SportArt::nutrition(Ink& pad) {
    pad.stroke(path("M15.8 12 Q16 7 12 4"), argb(0xFFCE8D55), 2.7); // stem
    const auto leaf = path("M16 8.6 C16.5 3 21 1.2 26.4 1.8 C26 7 21.5 9.8 16 8.6 Z");
    pad.fill(leaf, argb(0xFF8EDF56));
    const auto apple = path("M16 11.4 C9.5 7 2.4 10 2.9 17.7 C3.3 24 8 31 13 30 Q16 28.7 19 30 "
                            "C24 31 28.7 24 29.1 17.7 C29.6 10 22.5 7 16 11.4 Z");
    // Mixes the icon's colour into a fixed one. Drawn after the stem, the apple hides the stem's
    // lower end.
    pad.fill(apple, blend(argb(0xFFFF5041), pad.color(), 0.14f));
    pad.stroke(path("M7.5 18.1 Q7.5 14.3 11 13.8"), argb(0xFFFFE6CC), 2.5);
}

void SportArt::tape(Ink& pad) {
    pad.tilt(-0.1, [&] {
        // The straight edge at y 10.6 does not show as a corner, because the round face is drawn
        // over it.
        const auto casing = path("M2.4 10.6 L24.9 10.6 L24.9 18 L29.3 18 L29.3 28.5 L13.6 28.5 "
                                 "Q2.4 28.5 2.4 21.1 Z");
        pad.fill(casing, pad.color());
        pad.fill(oval(2.4, 3.2, 24.9, 18), pad.light()); // face
        pad.flat(oval(8.3, 7.1, 19, 13.8), pad.dark());  // hub ring
        pad.flat(oval(9, 8.8, 18.3, 13.8), ink);         // hub
        // The tape's upper edge, its marks and its metal end.
        pad.line(13.6, 18, 27, 18, ink, 1.2);
        pad.line(6.5, 16.7, 6.5, 20.4, ink, 1.9);
        pad.line(10.6, 18.3, 10.6, 23.3, ink, 2);
        pad.line(15.2, 18.8, 15.2, 21.2, ink, 1.8);
        pad.line(20, 18.8, 20, 23.7, ink, 2);
        // Drawn last, it covers the right end of the tape's edge line and the casing's side.
        pad.box(25.2, 17.6, 4, 11.2, 1, outline, {.horizontal = true});
    });
}

void SportArt::chart(Ink& pad) {
    const auto bar = [&](qreal x, qreal top, const QColor& tone) {
        // The height follows from `top`, so every bar stands on y 29.7: a top of 20 gives a height
        // of 9.7, and 12.2 gives 17.5.
        pad.box(x, top, 7, 29.7 - top, 1.6, tone, {.horizontal = true});
        pad.line(x + 1.8, top + 1.4, x + 5.1, top + 1.4, white, 1.2);
    };
    bar(2.5, 20, outline);
    bar(12.5, 16.4, pad.light());
    bar(22.5, 12.2, pad.color());
    // The second subpath draws the head as one stroke through the tip at (27.5, 3.6), where the
    // first one ends.
    const auto arrow =
        path("M3.5 15.4 L11.9 7.7 L17.5 11.3 L27.5 3.6 M20.9 3.8 L27.5 3.6 L26.9 9.2");
    // The difference in width leaves a rim of 0.75 on either side, which keeps the arrow distinct
    // where it passes near the bars.
    pad.stroke(arrow, ink, 4.6);
    pad.stroke(arrow, pad.color(), 3.1);
}

void SportArt::fire(Ink& pad) {
    const auto outerFlame = path("M13.4 1.6 C20 4.5 22.4 9 21.6 14.3 Q24.6 12.8 25.2 9.6 "
                                 "C31.5 19 28 30.5 16 30.5 C4.5 30.5 1 20.5 5.3 12 "
                                 "Q6 15.2 8.5 16.5 C8 10.5 14.8 8 13.4 1.6 Z");
    pad.fill(outerFlame, argb(0xFFFF5724));
    const auto innerFlame = path("M16.2 11 C16 17 8.6 19 9.8 24.7 C11.2 31.2 22.2 31.2 22.6 23.1 "
                                 "Q22.6 20.5 20.9 18.5 Q20.6 20.8 19.2 21.8 "
                                 "C20.2 17 19 13.4 16.2 11 Z");
    // Without an edge, the inner flame meets the outer one directly.
    pad.fill(innerFlame, argb(0xFFFFC42F), {.edge = false});
    const auto core =
        path("M16.5 20.5 C16 23.5 12 25.2 14.3 28.2 C19.5 30.5 20.5 24.5 16.5 20.5 Z");
    pad.flat(core, argb(0xFFFFF3A5));
}

void SportArt::heart(Ink& pad) {
    // Both halves mirror each other about x 16, from the notch at y 7.9 to the tip at 29. A change
    // to one curve needs its counterpart, with x replaced by 32 - x.
    pad.fill(path("M16 29 C10 24.5 1.6 19 1.6 11.8 C1.6 3 12 1.2 16 7.9 "
                  "C20 1.2 30.4 3 30.4 11.8 C30.4 19 22 24.5 16 29 Z"),
             argb(0xFFF4455A));
    pad.stroke(path("M6 10.7 Q6.5 8.1 9.1 7.9"), argb(0xFFFFD7CE), 1.7);
    const auto pulse =
        path("M3.8 16.3 L10.2 16.3 L13.2 11 L17.1 21.8 L20.5 14.1 L22.6 16.3 L28.2 16.3");
    pad.stroke(pulse, argb(0xFF922138), 3.8);
    pad.stroke(pulse, white, 2.3);
}

void SportArt::trophy(Ink& pad) {
    constexpr QColor gold = argb(0xFFFFB822);
    // Two open curves in one path. Their ends lie inside the cup's outline and vanish when the cup
    // is drawn over them.
    const auto handles =
        path("M9 7.2 L3.3 7.2 Q2.8 15.6 10.8 16.7 M23 7.2 L28.7 7.2 Q29.2 15.6 21.2 16.7");
    pad.stroke(handles, ink, 4.3);
    pad.stroke(handles, gold, 2.8);
    // Runs from 17 to 26.2, but the cup hides it down to 20.9 and the base from 24.1 on.
    pad.box(13.3, 17, 5.4, 9.2, 1.4, gold, {.horizontal = true}); // stem
    const auto cup = path("M7 4 L25 4 C25 14 22.5 20.9 16 20.9 C9.5 20.9 7 14 7 4 Z");
    pad.fill(cup, gold, {.horizontal = true});
    pad.box(6.1, 2.3, 19.8, 3.6, 1.7, gold); // rim
    const auto star = path("M16 7.4 L17.7 10.5 L21.2 11 L18.6 13.5 L19.2 17 L16 15.3 L12.8 17 "
                           "L13.4 13.5 L10.8 11 L14.3 10.5 Z");
    pad.flat(star, argb(0xFFFFF1B5));
    pad.box(8.6, 24.1, 14.8, 5.9, 1.7, outline);           // base
    // Lies wholly within the base, and goes without an edge of its own.
    pad.box(12, 25.6, 8, 2.9, 0.7, gold, {.edge = false}); // name plate
}

void SportArt::body(Ink& pad) {
    // Neck, shoulders and arms form one closed outline, symmetrical about x 16, so no seams show
    // between them.
    const auto torso = path("M12.1 1.7 L19.9 1.7 Q19.9 6.4 26.2 7.4 C30 8.4 30.4 14.5 30 20.3 "
                            "L25.8 21.1 L23.9 15.4 Q21.4 22 22.6 28.8 Q16 31.4 9.4 28.8 "
                            "Q10.6 22 8.1 15.4 L6.2 21.1 L2 20.3 C1.6 14.5 2 8.4 5.8 7.4 "
                            "Q12.1 6.4 12.1 1.7 Z");
    pad.fill(torso, pad.color(), {.horizontal = true});
    // Two curves meet at (16, 14.6), and a separate subpath runs up from there between them.
    const auto chest = path("M8.7 14.8 Q12.6 18 16 14.6 Q19.4 18 23.3 14.8 M16 14.6 L16 10.6");
    pad.stroke(chest, pad.dark(), 1.8);
    pad.stroke(path("M5.2 12 Q5.8 9.4 9.7 8.7"), pad.light(), 1.8);
    pad.line(12.8, 20.1, 19.2, 20.1, pad.dark(), 1.6); // abdomen
    pad.line(13.2, 24.2, 18.8, 24.2, pad.dark(), 1.6);
}

void SportArt::pin(Ink& pad) {
    pad.tilt(0.62, [&] {
        // Its top at 19.3 reaches under the head, which ends at 20.2 and is drawn next, so no gap
        // opens between them.
        const auto point = path("M13.9 19.3 L18.1 19.3 L16.4 30.9 Q16 31.4 15.6 30.9 Z");
        pad.fill(point, outline, {.horizontal = true});
        const auto head = path("M10 5.5 L22 5.5 L22.9 14.1 Q26.2 15.8 26.2 20.2 L5.8 20.2 "
                               "Q5.8 15.8 9.1 14.1 Z");
        pad.fill(head, pad.color(), {.horizontal = true});
        // Covers the head's narrow top edge at y 5.5.
        pad.box(7.8, 3.4, 16.4, 4.8, 2.3, pad.color()); // cap
        pad.line(12.6, 9.9, 12.2, 13.2, pad.light(), 2.1);
        pad.line(7.9, 18.9, 24.1, 18.9, pad.dark(), 1.6); // collar
    });
}

void SportArt::stopwatch(Ink& pad) {
    // Stem, crown and button precede the case, which hides their inner ends: its top is at 18.4 -
    // 12.1 = 6.3, while the stem reaches down to 8.5.
    pad.box(13.9, 3.5, 4.2, 5, 1, outline);      // stem
    pad.box(11.7, 1.7, 8.6, 4, 1.5, outline);    // crown
    pad.line(23.2, 10.4, 26.6, 7, outline, 4.3); // side button
    pad.ball(16, 18.4, 12.1, pad.color());       // case
    // Leaves a ring of 2.8 of the case visible around the dial.
    pad.dot(16, 18.4, 9.3, ink);                 // dial
    // The elapsed quarter, then the marks at nine, twelve and six.
    pad.flat(path("M16 18.4 L16 10.5 C20.4 10.5 23.9 14 23.9 18.4 Z"), pad.dark());
    // Three o'clock needs no mark, as the quarter's lower edge ends there.
    pad.line(9, 18.4, 10.4, 18.4, outline, 1.9);
    pad.line(16, 11.1, 16, 12.5, outline, 1.9);
    pad.line(16, 24.2, 16, 25.6, outline, 1.9);
    // Reaches about 6.8 from the centre, short of the quarter's radius of 7.9, and the hub drawn
    // next covers its inner end.
    pad.line(16, 18.4, 21, 13.8, white, 2.5); // hand
    pad.dot(16, 18.4, 2.2, pad.color());
}

} // namespace veltram::art
