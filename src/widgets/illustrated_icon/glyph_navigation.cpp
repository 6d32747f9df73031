/*
 * Draws the top-level glyphs as stacks of simple shapes on the square grid that
 * GlyphPainter::paint scales to the target. The routines are static and keep nothing between
 * calls: everything goes through the Ink they are given, which also supplies the icon's colour.
 * Later shapes cover earlier ones, so the order of calls is part of each picture. Where fine print
 * sits on the icon's colour, detail() picks a tone from that colour's luminance.
 */
#include "widgets/illustrated_icon/glyph_navigation.h"

#include "widgets/illustrated_icon/ink.h"
#include "widgets/illustrated_icon/path_data.h"

#include <cmath>

namespace veltram::art {

namespace {

/// Relative luminance as WCAG 2.0 defines it.
double luminance(const QColor& color) {
    // Undoes the sRGB transfer curve for a channel in 0..1. Dark values use the straight segment,
    // the rest the power curve: 0.5 becomes (0.555 / 1.055)^2.4, about 0.214.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
           + 0.0722 * linear(color.blueF());
}

/// The tone that keeps small details readable on a surface in the icon's colour.
QColor detail(const Ink& pad) {
    // Near 0.18 black and white contrast about equally by the WCAG ratio: 0.23 / 0.05 = 4.6
    // against 1.05 / 0.23 = 4.57. Pure blue (0.0722) therefore gets `outline`, and a middle grey
    // (0.21) gets `ink`.
    return luminance(pad.color()) >= 0.18 ? ink : outline;
}

} // namespace

void NavigationArt::news(Ink& pad) {
    const QColor print = detail(pad);
    pad.box(1.5, 10, 28.5, 18, 3.4, outline, {.horizontal = true}); // back sheet
    pad.box(1.5, 4, 23.8, 24, 2.8, pad.color());                    // front page
    pad.line(6.3, 9, 20.4, 9, print, 2.7);                          // headline
    pad.box(5.5, 13, 7.3, 10, 1, print, {.edge = false});           // picture
    for (const qreal y : {14.0, 18.3, 22.6})
        pad.line(16, y, 21, y, print, 1.9);
    // Lies on the strip of back sheet that stays visible between the front page's edge at 25.3 and
    // its own at 30.
    pad.line(27.5, 12, 27.5, 24, withAlpha(white, 0.6f), 1.2);
}

void NavigationArt::book(Ink& pad) {
    pad.fill(path("M1 7 L16 10 L31 7 L31 26 L16 29 L1 26 Z"), pad.color()); // cover
    // Mirroring about the spine turns the shading too: both pages are lightest there.
    const auto page = [&](qreal side, const QColor& paper, const QColor& print) {
        // Scaling applies before the shift, so x in the page's shapes is the distance from the
        // spine: 13 lands on 29 for side 1 and on 3 for side -1.
        pad.within(QTransform().translate(16, 0).scale(side, 1), [&] {
            pad.fill(path("M0.3 8.5 Q5 3.8 13 4.2 L13 22 Q6 21.5 0.3 26 Z"), paper,
                     {.horizontal = true});
            for (const qreal y : {11, 16})
                pad.stroke(path("M4 1.4 Q6 0 10 -0.5").translated(0, y), withAlpha(print, 0.85f),
                           1.45);
        });
    };
    page(-1, outline, ink);
    page(1, pad.color(), detail(pad));
}

void NavigationArt::calculator(Ink& pad) {
    const QColor keys = detail(pad);
    pad.tilt(-0.095, [&] {
        pad.box(4.5, 2.8, 23, 27.8, 4, pad.dark()); // underside
        pad.box(4.5, 1.6, 23, 27, 4, pad.color());  // body
        pad.box(7.7, 5, 16.6, 6.8, 1.9, ink);       // display
        pad.line(14.5, 8, 21, 8, outline, 2.15);    // figures
        for (const qreal x : {9.6, 16.0, 22.4}) {
            for (const qreal y : {16.4, 22.75}) {
                // Leaves out only the key at (22.4, 22.75), whose place the tall key takes.
                if (x <= 20 || y <= 20)
                    pad.dot(x, y, 2, keys);
            }
        }
        pad.box(20, 14.4, 4.8, 10.6, 1.8, white); // tall key
    });
}

void NavigationArt::dashboard(Ink& pad) {
    pad.box(1.7, 2, 12.4, 13.2, 3.4, pad.color());
    pad.box(17.6, 2, 12.5, 8.9, 2.8, outline);
    pad.box(1.7, 18.5, 12.4, 11.3, 3.3, outline);
    pad.box(17.6, 14.4, 12.5, 15.4, 3.2, pad.color());
    const QColor highlight = withAlpha(white, 0.75f);
    pad.line(4.9, 5.5, 9.3, 5.5, highlight, 1.5);
    pad.line(20.8, 18, 24.5, 18, highlight, 1.5);
}

void NavigationArt::shop(Ink& pad) {
    const QColor glass = detail(pad);
    pad.box(4.1, 10.5, 23.8, 18.6, 2.3, pad.color());                  // front
    pad.box(8, 16.7, 10, 8, 1.1, glass);                               // window
    pad.box(20.9, 16.7, 4.4, 12, 0.9, glass);                          // door
    // detail() returns either `ink` or `outline`, so this test always gives the glint the other
    // tone.
    pad.line(10.3, 21.8, 13.2, 19, glass == ink ? outline : ink, 1.4); // glint
    // The awning's stripes widen downward and end in scallops.
    for (int i = 0; i < 5; ++i) {
        // Neighbours share their edges. Stripe 2 runs from 13.8..18.2 at the top to 13.1..18.9 at
        // the bottom.
        const qreal left = 1.5 + 5.8 * i;
        const qreal right = 7.3 + 5.8 * i;
        QPainterPath stripe({5 + 4.4 * i, 3.5});
        stripe.lineTo(9.4 + 4.4 * i, 3.5);
        stripe.lineTo(right, 10.6);
        // The control points at 15.3 pull the scallop down to about 14.1, not to 15.3 itself.
        stripe.cubicTo(right, 15.3, left, 15.3, left, 10.6);
        stripe.closeSubpath();
        pad.fill(stripe, i % 2 == 0 ? pad.color() : white);
    }
}

void NavigationArt::profile(Ink& pad) {
    pad.fill(path("M3.2 26 C3.2 20 9 17 16 17 C23 17 28.8 20 28.8 26 "
                  "C28.8 29 23 30 16 30 C9 30 3.2 29 3.2 26 Z"),
             pad.color()); // shoulders
    pad.stroke(path("M7.5 24.6 Q8.6 21.8 12.3 21"), pad.light(), 1.7);
    pad.ball(16, 8.7, 7.15, pad.color()); // head
}

void NavigationArt::compass(Ink& pad) {
    pad.ball(16, 16, 14, outline); // case
    pad.dot(16, 16, 11, ink);      // dial
    // Both halves of the needle share the base at y 16, and the hub comes last to cover the middle
    // of that seam.
    pad.tilt(0.62, [&] {
        pad.fill(path("M16 5 L21 16 L11 16 Z"), pad.color()); // north
        pad.fill(path("M16 27 L21 16 L11 16 Z"), outline);    // south
        pad.dot(16, 16, 2, ink);
    });
}

void NavigationArt::people(Ink& pad) {
    // The person behind, then the one in front.
    pad.ball(23, 10, 5.6, outline);
    pad.fill(path("M15 26 C15 20 18.5 17 23 17 C27.5 17 31 20 31 26 Z"), outline);
    pad.ball(11.5, 10, 6.7, pad.color());
    pad.fill(path("M1.4 27.7 C1.4 21.5 6 18 11.5 18 C17 18 21.6 21.5 21.6 27.7 "
                  "Q11.5 30.3 1.4 27.7 Z"),
             pad.color());
}

} // namespace veltram::art
