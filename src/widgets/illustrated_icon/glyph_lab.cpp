/*
 * Draws the laboratory glyphs by layering Ink calls, where later shapes cover earlier ones. A vial
 * or a test tube is drawn by a helper in coordinates of its own, which a transform then puts in
 * place, so one drawing serves for two. Glyphs that lean are written upright inside a tilt, which
 * turns the whole group together. The molecule takes its outer atoms from a table and draws the
 * central one itself.
 */
#include "widgets/illustrated_icon/glyph_lab.h"

#include "widgets/illustrated_icon/ink.h"
#include "widgets/illustrated_icon/path_data.h"

namespace veltram::art {

namespace {

/// (x, y) is the vial's top left corner.
void vial(Ink& pad, qreal x, qreal y, qreal scale, const QColor& tone) {
    // The scaling applies to the vial's own coordinates and not to (x, y). With (16.1, 6.6) and
    // scale 0.86 the lower right corner (14, 25.5) lands at about (28.1, 28.5).
    pad.within(QTransform().translate(x, y).scale(scale, scale), [&] {
        const auto bottle = path("M3 3 L3 5 C3 6.8 0 6.4 0 10 L0 22 Q0 25.5 3.5 25.5 L10.5 25.5 "
                                 "Q14 25.5 14 22 L14 10 C14 6.4 11 6.8 11 5 L11 3 Z");
        pad.fill(bottle, argb(0xFF59778E), {.horizontal = true});
        pad.box(1.2, 0, 11.6, 4.5, 1.4, tone, {.horizontal = true});                  // cap
        // Stops 0.3 short of the bottle on either side, so that the glass still frames it.
        pad.box(0.3, 10, 13.4, 10.5, 0.4, tone, {.edge = false, .horizontal = true}); // label
        pad.line(3.2, 13.4, 10, 13.4, ink, 1.9);
        pad.line(3.2, 17, 7.3, 17, ink, 1.6);
        pad.line(4.5, 6.6, 3, 8.3, white, 1.5); // glints
        pad.line(2.8, 22.2, 4.3, 23.1, outline, 1.4);
    });
}

/// (x, y) is the top centre of the tube's rim.
void tube(Ink& pad, qreal x, qreal y, const QColor& tone) {
    pad.within(QTransform::fromTranslate(x, y), [&] {
        const auto glass = path("M-4.7 2 L-4.7 19.5 C-4.7 26.4 4.7 26.4 4.7 19.5 L4.7 2 Z");
        pad.fill(glass, argb(0xFFADD3E6), {.horizontal = true});
        // The surface slopes, so that it lies level once the tube leans.
        const auto liquid = path("M-3.4 11 L3.4 9.3 L3.4 19.4 C3.4 24.6 -3.4 24.6 -3.4 19.4 Z");
        // Half as wide as 3.4 against the glass's 4.7, the liquid leaves 1.3 of glass visible on
        // both sides.
        pad.fill(liquid, tone, {.edge = false, .horizontal = true});
        // Covers the flat top of the glass, which begins at y 2, inside the rim's height of 4.3.
        pad.box(-5.8, 0, 11.6, 4.3, 1.4, tone, {.horizontal = true}); // rim
        pad.line(-1.9, 6.5, -1.9, 14.6, white, 1.4);
    });
}

// An outer atom of the molecule: its centre and radius in the glyph's coordinates, and its colour.
struct Atom {
    qreal x;
    qreal y;
    qreal radius;
    QColor tone;
};

// An entry added here gets its bond and its ball from the loops in molecule(), in the order of the
// table.
constexpr Atom outerAtoms[] = {
    {7.2, 6.2, 4.7, argb(0xFFFF9A43)},
    {26.2, 8.2, 4.1, argb(0xFF68C4FF)},
    {24.7, 25.8, 4.7, argb(0xFFFF6483)},
    {5.2, 24.7, 3.8, argb(0xFF69E2BC)},
};

} // namespace

void LabArt::vials(Ink& pad) {
    pad.tilt(0.15, [&] {
        // The smaller vial goes first, since the front one, which reaches x 18, overlaps its left
        // side from 16.1.
        vial(pad, 16.1, 6.6, 0.86, argb(0xFF6CC9ED));
        vial(pad, 4, 3.4, 1, pad.color());
    });
}

void LabArt::elimination(Ink& pad) {
    const auto drop =
        path("M14.8 2.4 Q16 1 17.2 2.4 C21 7 28 13.2 28 19.3 C28 26 22.8 30.5 16 30.5 "
             "C9.2 30.5 4 26 4 19.3 C4 13.2 11 7 14.8 2.4 Z");
    pad.fill(drop, argb(0xFF30B7F5));
    pad.stroke(path("M11.6 11 Q13.2 8.5 15.5 6.1"), argb(0xFFC7F7FF), 2.3);
    const auto curve = path("M9.4 15 C11.9 21 15.6 23 22.6 23.4");
    // The dark stroke under the white one leaves a rim of 0.95 on both sides; the dots that follow
    // sit on the curve's two ends.
    pad.stroke(curve, argb(0xFF125C9C), 4.3);
    pad.stroke(curve, white, 2.4);
    pad.dot(9.4, 15, 2.1, white);
    pad.dot(22.6, 23.4, 2, white);
}

void LabArt::molecule(Ink& pad) {
    // Bonds are finished before a ball is drawn, so that the balls cover their ends. The central
    // ball comes last and hides the point where the bonds meet.
    for (const Atom& atom : outerAtoms) {
        pad.line(15.5, 15.6, atom.x, atom.y, ink, 5.3);
        pad.line(15.5, 15.6, atom.x, atom.y, outline, 3.5);
    }
    for (const Atom& atom : outerAtoms)
        pad.ball(atom.x, atom.y, atom.radius, atom.tone);
    pad.ball(15.5, 15.6, 6.4, pad.color());
}

void LabArt::dose(Ink& pad) {
    pad.tilt(0.21, [&] {
        const auto glass = path("M12 4 L20 4 L20 11.5 L27 23.6 Q29.2 28.1 23.8 28.1 L8.2 28.1 "
                                "Q2.8 28.1 5 23.6 L12 11.5 Z");
        pad.fill(glass, argb(0xFF99C9E6), {.horizontal = true});
        // The surface rises 1.7 over a width of 8.2, an angle of about 0.2 radians, which the tilt
        // of 0.21 brings level. A new tilt needs a new slope.
        const auto liquid = path("M11.4 16 L19.6 14.3 L25.2 24 Q26.4 26.3 23.6 26.3 L8.4 26.3 "
                                 "Q5.6 26.3 6.8 24 Z");
        pad.fill(liquid, argb(0xFF2BD3A9), {.edge = false});
        pad.box(9.8, 2.4, 12.4, 4, 1.7, outline, {.horizontal = true}); // lip
        pad.line(14.3, 8.3, 14.3, 11.3, white, 1.7);                    // glints
        pad.line(12.5, 18.6, 10.1, 22.8, white, 2);
        pad.line(17.6, 18.3, 21.3, 18.3, ink, 1.9); // scale marks
        pad.line(19.6, 22, 23.3, 22, ink, 1.9);
    });
}

void LabArt::microscope(Ink& pad) {
    const auto arm = path("M17 7.6 C31.3 7.6 32 23.6 20.5 27.7 L11.7 27.7 L11.7 22 "
                          "C23.4 24.1 27 13.7 17 13.7 Z");
    pad.fill(arm, pad.color(), {.horizontal = true});
    pad.box(3, 18.8, 16.8, 3.7, 1.6, outline); // stage
    // The optics are written upright around their own origin, turned by 0.57 radians, about 33
    // degrees, and only then moved, so the origin lands on (15.7, 9.7) whatever the angle.
    pad.within(QTransform().translate(15.7, 9.7).rotateRadians(0.57), [&] {
        // Reaches 1.5 up into the tube, which is drawn over it; the ring then covers the joint.
        pad.box(-2.6, 3, 5.2, 6.2, 1, outline, {.horizontal = true});            // objective
        pad.box(-4, -5.7, 8, 10.2, 1.5, argb(0xFF738BA7), {.horizontal = true}); // tube
        pad.box(-5, -8, 10, 3.7, 1.4, outline);                                  // eyepiece
        pad.box(-4.9, 1.3, 9.8, 4.2, 1, pad.color());                            // ring
    });
    pad.dot(21.4, 12.5, 4, ink); // focus knob
    pad.ball(21.4, 12.5, 3, outline);
    // Comes last to cover the foot of the arm, which ends at y 27.7.
    pad.box(3.5, 25.6, 25.5, 4.6, 2.2, pad.color()); // base
}

void LabArt::tubes(Ink& pad) {
    // The angle belongs to the slope of the liquid in tube(), 1.7 over 6.8 or about 0.24 radians;
    // the two have to change together.
    pad.tilt(0.23, [&] {
        tube(pad, 9.5, 4.4, argb(0xFFFF6082));
        tube(pad, 22.5, 3.3, argb(0xFF16CDDB));
    });
}

void LabArt::pill(Ink& pad) {
    pad.tilt(0.75, [&] {
        // Starts at y 15, above the lower edge of the other half, which is drawn over it. That
        // half is also 0.5 wider on each side, so no gap can show at the seam.
        const auto lowerHalf = path("M8.6 15 L23.4 15 L23.4 23 C23.4 33.2 8.6 33.2 8.6 23 Z");
        pad.fill(lowerHalf, argb(0xFFE6EEFB), {.horizontal = true});
        const auto upperHalf = path("M8.1 16.2 L8.1 9.3 C8.1 -1.3 23.9 -1.3 23.9 9.3 L23.9 16.2 "
                                    "Q16 18.2 8.1 16.2 Z");
        pad.fill(upperHalf, argb(0xFFFF5862), {.horizontal = true});
        pad.stroke(path("M11.2 11.8 Q10.8 6.4 14.3 5.4"), argb(0xFFFFCFCE), 2.4);
        pad.line(11.7, 20, 11.7, 23, white, 2);
    });
}

void LabArt::jar(Ink& pad) {
    pad.tilt(-0.1, [&] {
        pad.box(5.1, 6, 21.8, 23.2, 4.7, argb(0xFF53657C), {.horizontal = true}); // body
        pad.box(6.6, 2.3, 18.8, 6, 1.7, outline, {.horizontal = true});           // lid
        for (const qreal x : {10.5, 14.2, 17.9, 21.6})
            pad.line(x, 4, x, 6.4, argb(0xFF64758A), 1.4);
        // The label and the lightning bolt on it.
        pad.box(5.5, 11.1, 21, 14.4, 0.9, pad.color(), {.edge = false, .horizontal = true});
        pad.flat(path("M15.8 12.7 L20.3 12.7 L17.2 17.1 L21.2 17.1 L13.6 24 L14.9 19.4 "
                      "L10.8 19.4 Z"),
                 ink);
    });
}

void LabArt::shield(Ink& pad) {
    pad.fill(path("M16 1.5 Q22.5 5.5 28.6 5.8 L28.6 14.2 C28.6 21.9 23.2 27.2 16 30.4 "
                  "C8.8 27.2 3.4 21.9 3.4 14.2 L3.4 5.8 Q9.5 5.5 16 1.5 Z"),
             pad.color());
    // Covers the right half alone, kept 0.4 inside the shield's side. Its alpha of 0x37 is about
    // 22 percent, so the shield's colour shows through, and the check drawn later is not darkened.
    const auto shade = path("M16 1.9 Q22.5 5.9 28.2 6.2 L28.2 14.2 C28.2 21.7 23 26.9 16 30 Z");
    pad.flat(shade, argb(0x37132342));
    const auto check = path("M9.3 15.6 L14.1 20.3 L22.8 11");
    // A wider stroke at 40 percent opacity (0x66 of 0xFF) gives the white check a soft edge of
    // 0.9.
    pad.stroke(check, argb(0x6632445A), 5.4);
    pad.stroke(check, white, 3.6);
}

void LabArt::female(Ink& pad) {
    constexpr QColor pink = argb(0xFFFF6DA2);
    const auto cross = path("M13.6 18.2 L18.4 18.2 L18.4 22 L22.2 22 C25 22 25 26.4 22.2 26.4 "
                            "L18.4 26.4 L18.4 28.5 C18.4 31.7 13.6 31.7 13.6 28.5 L13.6 26.4 "
                            "L9.8 26.4 C7 26.4 7 22 9.8 22 L13.6 22 Z");
    // Goes before the ring: its top at y 18.2 lies within the ring's lower band, from 16.4 to
    // 21.4, which hides the joint.
    pad.fill(cross, pink, {.horizontal = true});
    auto ring = oval(5.9, 1.2, 26.1, 21.4);
    // Inset by 5 on all sides, which is the thickness of the ring.
    ring.addPath(oval(10.9, 6.2, 21.1, 16.4));
    ring.setFillRule(Qt::OddEvenFill); // makes the inner circle a hole
    pad.fill(ring, pink);
    pad.stroke(path("M9 9.4 Q10.6 4.4 15.4 4"), argb(0xFFFFD6EA), 1.9);
}

} // namespace veltram::art
