/*
 * Compares single pixels of drawn glyphs with computed colours, then checks a few properties
 * across the whole range of glyphs. A table of designs goes to expectDrawn, which draws each one
 * at two sizes, maps its probe points from the 32-unit grid to pixels and compares the colours
 * there. The helpers down, across, sphere and veiled repeat a gradient at one point, so they need
 * the extent of the whole shape, not of its visible part. The last three tests cast the indices
 * from 0 to glyphCount - 1 to Glyph, so they rely on consecutive enumerators.
 */
#include "tests/widgets/illustrated_icon/pixels.h"

#include <QLineF>

#include <numbers>
#include <set>

namespace veltram::test {
namespace {

// The expected colours are worked out here from the design's formulas, not by the drawing code.

constexpr QRgb color = 0xFF3C9CE6;
// Both tones belong to `color`: `light` lies about 0.58 of the way to white and `dark` 0.55 of the
// way to black, e.g. red 60 * 0.45 = 27 = 0x1B. A new `color` needs new values here too.
constexpr QRgb light = 0xFFADD5F4;
constexpr QRgb dark = 0xFF1B4668;
constexpr QRgb outline = 0xFFBCCBDC;
constexpr QRgb ink = 0xFF12171E;
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb black = 0xFF000000;
// Fully transparent. Since difference() also compares alpha, a probe that expects this fails on a
// painted pixel of whatever colour, black included.
constexpr QRgb nothing = 0;

QRgb mix(QRgb a, QRgb b, qreal t) {
    const auto channel = [&](int (*of)(QRgb)) { return qRound(of(a) + (of(b) - of(a)) * t); };
    return qRgb(channel(qRed), channel(qGreen), channel(qBlue));
}

// Finds the first segment that ends at or after t and mixes its two colours. The stops must not be
// empty and their positions must rise, or the division below could be by zero.
QRgb gradientAt(qreal t, const std::vector<std::pair<qreal, QRgb>>& stops) {
    for (std::size_t i = 1; i < stops.size(); ++i) {
        const auto [from, first] = stops[i - 1];
        const auto [to, second] = stops[i];
        // The max holds a t before the first stop at the first colour; without it, mix would
        // extrapolate out of the channel range.
        if (t <= to)
            return mix(first, second, std::max(0.0, (t - from) / (to - from)));
    }
    // A t beyond the last stop keeps the last colour. Probes do get here: the far rim of a sphere
    // lies past 1.
    return stops.back().second;
}

// The tone itself appears only at 0.58. At 0.5, the middle of a shape, t is 0.22 / 0.30 = 0.73 of
// the way from the second stop to the third, which leaves about 0.056 of white in the tone.
QRgb shade(QRgb tone, qreal t) {
    return gradientAt(t, {{0, mix(tone, white, 0.64)},
                          {0.28, mix(tone, white, 0.21)},
                          {0.58, tone},
                          {1, mix(tone, black, 0.46)}});
}

// One point in grid units and the colour it must have, either opaque or `nothing`. Points belong
// well inside an area of one colour, because an antialiased edge would blend in its neighbour.
struct Probe {
    QPointF at;
    QRgb expected;
};

/// A point of a shape with these bounds that is shaded from top to bottom.
Probe down(QPointF at, QRgb tone, const QRectF& bounds) {
    // The gradient leans to the right: it runs from the top edge to the bottom edge while moving
    // sideways by 0.35 of the width, and passes through the centre at 0.5.
    const QPointF axis(0.35 * bounds.width(), bounds.height());
    // Projecting the offset from the centre onto the axis gives the place along the gradient. For
    // (16, 29.6) in the bounds (4.5, 2.8, 23, 27.8) the axis is (8.05, 27.8) and the offset (0,
    // 12.9), so t = 0.5 + 358.6 / 837.6 = 0.93, deep in the dark end.
    const qreal fromCenter = QPointF::dotProduct(at - bounds.center(), axis);
    return {at, shade(tone, 0.5 + fromCenter / QPointF::dotProduct(axis, axis))};
}

/// A point of a shape that is lightest at x = `from` and darkest at x = `to`.
Probe across(QPointF at, QRgb tone, qreal from, qreal to) {
    // `from` may be greater than `to`, which mirrors the gradient: x = 5 between 15.7 and 3 gives
    // -10.7 / -12.7 = 0.84. The two must differ.
    return {at, shade(tone, (at.x() - from) / (to - from))};
}

// The colour depends only on the distance from a highlight up and to the left of the centre, where
// it is pure white.
Probe sphere(QPointF at, QRgb tone, QPointF center, qreal radius) {
    // The highlight is 0.6 radii from the centre, so the centre itself gets t = 0.6 / 1.5 = 0.4.
    // The opposite rim, 1.6 radii away, gets 1.06 and takes the darkest colour.
    const qreal t = QLineF(at, center - QPointF(0.38, 0.46) * radius).length() / (1.5 * radius);
    return {at, gradientAt(t, {{0, white},
                               {0.24, mix(tone, white, 0.4)},
                               {0.59, tone},
                               {1, mix(tone, black, 0.64)}})};
}

/// The point seen through a translucent tone.
Probe veiled(Probe probe, QRgb tone, qreal alpha) {
    // This equals painting the tone at this alpha over an opaque pixel, so the inner probe must
    // expect an opaque colour. The alpha is passed apart because mix ignores the one inside
    // `tone`.
    return {probe.at, mix(probe.expected, tone, alpha)};
}

// One picture to draw and the points to check in it. A design has a single tilt, so a glyph with
// parts at different angles is listed once for each angle.
struct Design {
    Glyph glyph;
    /// In grid units, before the tilt.
    std::vector<Probe> probes;
    // In radians about the grid's centre (16, 16), clockwise on the screen when positive. It turns
    // only the probe points, not the glyph, and must match the angle at which the glyph draws the
    // probed shape.
    qreal tilt = 0;
    // Probes that use `color`, `light` or `dark` hold only for this default. A design with another
    // icon colour has to spell out its tilt, even 0, to reach this field.
    QRgb iconColor = color;
};

// Uses EXPECT, so one wrong probe does not hide the others; the message gives the probe's place in
// grid units before the tilt, as it stands in the table.
void expectDrawn(const std::vector<Design>& designs) {
    for (const Design& design : designs) {
        // These give 8 and 12.5 pixels per unit, a whole and a fractional scale.
        for (const int side : {256, 400}) {
            const QImage image = drawn(design.glyph, design.iconColor, {side, side});
            QTransform toPixels = QTransform::fromScale(side / 32.0, side / 32.0);
            // QTransform applies the last call first: a point is moved so that the grid's centre
            // is the origin, turned, moved back and then scaled. With a tilt of pi, (4, 10)
            // becomes (28, 22), which is pixel (224, 176) at size 256.
            toPixels.translate(16, 16).rotateRadians(design.tilt).translate(-16, -16);
            for (const Probe& probe : design.probes) {
                const QPointF at = toPixels.map(probe.at);
                // Truncation picks the pixel that contains the point, e.g. (225, 282.5) gives row
                // 282. The mapped point must lie inside the image, as QImage::pixel has no defined
                // result elsewhere.
                const QRgb actual = image.pixel(int(at.x()), int(at.y()));
                // The tolerance of 5 applies to each channel, alpha included, and leaves room for
                // rounding and for the distance between the probe and its pixel's centre.
                EXPECT_LE(difference(actual, probe.expected), 5)
                    << toString(design.glyph) << " of size " << side << " at " << probe.at.x()
                    << ", " << probe.at.y() << ": " << QString::number(actual, 16) << " instead of "
                    << QString::number(probe.expected, 16);
            }
        }
    }
}

// The halves of the book shade away from the spine in opposite directions, hence 15.7 to 3 on one
// side and 16.3 to 29 on the other. The compass is probed as if its needle stood upright; its tilt
// of 0.62 takes (16, 11) to about (18.9, 11.9).
TEST(GlyphArt, DrawsTheNavigationGlyphs) {
    expectDrawn({
        {Glyph::news,
         {down({14, 26}, color, {1.5, 4, 23.8, 24}),
          veiled(across({27.5, 18}, outline, 1.5, 30), white, 0.6),
          {{18, 22.6}, ink},
          {{28, 6}, nothing}}},
        {Glyph::book,
         {across({5, 19}, outline, 15.7, 3),
          across({27, 19}, color, 16.3, 29),
          veiled(across({9.5, 11.225}, outline, 15.7, 3), ink, 0.85),
          {{16, 5}, nothing}}},
        {Glyph::calculator,
         {{{9.6, 22.75}, ink},
          {{18, 8}, outline},
          down({22.4, 22.75}, white, {20, 14.4, 4.8, 10.6}),
          down({16, 29.6}, dark, {4.5, 2.8, 23, 27.8})},
         -0.095},
        {Glyph::dashboard,
         {down({8, 12}, color, {1.7, 2, 12.4, 13.2}),
          down({24, 7}, outline, {17.6, 2, 12.5, 8.9}),
          veiled(down({22, 18}, color, {17.6, 14.4, 12.5, 15.4}), white, 0.75),
          {{15.85, 16}, nothing}}},
        {Glyph::shop,
         {down({16, 9}, color, {13.1, 3.5, 5.8, 10.625}),
          down({21.4, 9}, white, {18.2, 3.5, 6.5, 10.625}),
          {{11.75, 20.4}, outline},
          {{2, 22}, nothing}}},
        {Glyph::profile,
         {sphere({18, 11}, color, {16, 8.7}, 7.15),
          down({16, 27}, color, {3.2, 17, 25.6, 13}),
          {{12.3, 21}, light},
          {{5, 16}, nothing}}},
        {Glyph::compass,
         {down({16, 11}, color, {11, 5, 10, 11}),
          down({16, 21}, outline, {11, 16, 10, 11}),
          {{8, 16}, ink}},
         0.62},
        {Glyph::people,
         {sphere({24, 10}, outline, {23, 10}, 5.6), sphere({11.5, 10}, color, {11.5, 10}, 6.7),
          down({18, 25}, color, {1.4, 18, 20.2, 11})}},
    });
}

// The same point of the news glyph changes from `outline` to `ink` between two neighbouring greys,
// which pins the threshold from both sides. Blue, with a luminance of about 0.07, is well below
// it. There the shop's point (11.75, 20.4) goes the other way, from the `outline` expected with
// the default colour to `ink`.
TEST(GlyphArt, DetailsTurnPaleOnADarkColour) {
    // The luminance of these two greys lies just below and just above 0.18.
    expectDrawn({
        {Glyph::news, {{{12, 9}, outline}}, 0, 0xFF757575},
        {Glyph::news, {{{12, 9}, ink}}, 0, 0xFF767676},
        {Glyph::calculator, {{{16, 16.4}, outline}}, -0.095, 0xFF0000FF},
        {Glyph::shop,
         {{{11.75, 20.4}, ink}, down({23, 23}, outline, {20.9, 16.7, 4.4, 12})},
         0,
         0xFF0000FF},
    });
}

// Fire, heart and trophy have tones of their own, while nutrition blends 0.14 of the icon colour
// into its red, so it still follows the icon. The three chart bars are each probed at half their
// width, so all three compare shade(tone, 0.5).
TEST(GlyphArt, DrawsTheSportGlyphs) {
    expectDrawn({
        {Glyph::dumbbell,
         {{{16, 15.2}, white},
          {{7.1, 10}, light},
          down({24, 22}, color, {21.6, 6.3, 5, 19.4}),
          {{16, 9}, nothing}},
         -0.65},
        {Glyph::nutrition,
         {{{12, 4}, 0xFFCE8D55},
          {{7.5, 18.1}, 0xFFFFE6CC},
          down({16, 21}, mix(0xFFFF5041, color, 0.14), {2.9, 9.7, 26.2, 20.4})}},
        {Glyph::tape,
         {{{13.6, 8}, dark},
          {{13.6, 11}, ink},
          {{20, 23}, ink},
          down({21.5, 10}, light, {2.4, 3.2, 22.5, 14.8}),
          across({27.2, 24}, outline, 25.2, 29.2),
          {{28, 12}, nothing}},
         -0.1},
        {Glyph::chart,
         {across({6, 28.5}, outline, 2.5, 9.5),
          across({16, 28.5}, light, 12.5, 19.5),
          across({26, 28.5}, color, 22.5, 29.5),
          {{26, 13.6}, white},
          {{11.9, 7.7}, color},
          {{11.9, 5.8}, ink}}},
        {Glyph::fire,
         {{{16.5, 26}, 0xFFFFF3A5},
          down({16.5, 9}, 0xFFFF5724, {3.8, 1.6, 24.2, 28.9}),
          down({17.5, 17}, 0xFFFFC42F, {9.7, 11, 12.9, 18.4}),
          {{6, 5}, nothing}}},
        {Glyph::heart,
         {{{8, 16.3}, white},
          {{8, 17.8}, 0xFF922138},
          {{6, 10.7}, 0xFFFFD7CE},
          down({23, 10}, 0xFFF4455A, {1.6, 3.9, 28.8, 25.1}),
          {{16, 4}, nothing}}},
        {Glyph::trophy,
         {{{16, 12.5}, 0xFFFFF1B5},
          {{3.3, 7.2}, 0xFFFFB822},
          across({22.5, 8}, 0xFFFFB822, 7, 25),
          down({10.5, 27}, outline, {8.6, 24.1, 14.8, 5.9})}},
        {Glyph::body,
         {{{16, 12}, dark},
          {{16, 24.2}, dark},
          {{5.2, 12}, light},
          across({27, 15}, color, 2, 30),
          {{5, 26}, nothing}}},
        {Glyph::pin,
         {across({18, 13}, color, 5.8, 26.2),
          {{16, 18.9}, dark},
          {{12.4, 11.5}, light},
          {{16, 30.8}, ink},
          {{10, 25}, nothing}},
         0.62},
        {Glyph::stopwatch,
         {{{22.9, 17.9}, dark},
          {{9.7, 18.4}, outline},
          {{20, 14.7}, white},
          {{16, 18.4}, color},
          {{20, 23}, ink},
          sphere({16, 29}, color, {16, 18.4}, 12.1)}},
    });
}

// Program and swap appear twice because their parts have different tilts. The second swap design
// describes its arrow in the same bounds as the first and turns it by pi, gradient included. The
// clock's probes at 30.3 and 30.8 hold the outer rim between them.
TEST(GlyphArt, DrawsTheDeskGlyphs) {
    expectDrawn({
        {Glyph::program, {{{11, 17.4}, color}, {{20, 12.4}, white}, {{15.5, 4.7}, ink}}, -0.13},
        {Glyph::program, {{{27.1, 20.6}, ink}, sphere({23.3, 20}, color, {23.3, 23.1}, 7.4)}},
        {Glyph::calendar,
         {{{16, 23.4}, color},
          {{18.8, 23.4}, dark},
          {{16, 17.2}, ink},
          {{23.2, 23.4}, ink},
          down({9, 3}, white, {7.4, 1, 3.2, 7.4}),
          {{16, 2}, nothing}}},
        {Glyph::checklist,
         {{{3, 23.8}, color},
          {{1.1, 23.8}, ink},
          {{20, 16.4}, ink},
          down({20, 20}, outline, {5, 2, 22, 28})}},
        {Glyph::report,
         {{{6, 22}, white},
          {{14, 20}, white},
          {{25, 20.1}, white},
          down({28, 22}, 0xFFED614B, {2.5, 13, 26.8, 14}),
          {{25, 4}, nothing}}},
        {Glyph::clock,
         {{{16, 9}, white},
          {{22, 19.5}, color},
          {{10, 18}, ink},
          sphere({16, 28.5}, outline, {16, 16}, 14),
          {{16, 30.3}, ink},
          {{16, 30.8}, nothing}}},
        {Glyph::sliders,
         {sphere({16, 21.5}, color, {16, 21.5}, 4.7),
          sphere({26, 14}, color, {26, 14}, 4.7),
          across({6, 24}, outline, 4, 8),
          {{11, 27}, nothing}}},
        {Glyph::swap, {down({23, 10}, color, {2, 2, 28, 16})}},
        {Glyph::swap,
         {down({4, 10}, outline, {2, 2, 28, 16}), {{8, 4}, nothing}},
         std::numbers::pi},
        {Glyph::link,
         {down({16, 4}, color, {8, 2, 16, 15}),
          down({16, 28}, outline, {8, 15, 16, 15}),
          across({16, 16}, white, 13.5, 18.5),
          {{3, 16}, nothing}},
         0.77},
        {Glyph::metronome,
         {down({12, 18}, color, {4, 3, 23, 26}),
          {{15.5, 22}, white},
          sphere({23.5, 10}, outline, {23.5, 10}, 3.9),
          {{6, 8}, nothing}}},
        {Glyph::flag,
         {across({11, 11}, color, 8.5, 28),
          across({26.5, 11}, color, 8.5, 28),
          {{28, 11}, ink},
          {{18, 26}, nothing}},
         -0.1},
        {Glyph::moon,
         {down({8, 18}, color, {1.9, 2, 28.1, 27.4}),
          down({23, 9}, white, {16, 2, 14, 14}),
          {{18, 15}, nothing}}},
        {Glyph::scale,
         {{{8, 21}, light},
          {{24, 21}, light},
          {{18, 12}, white},
          down({16, 24}, color, {2.5, 2.5, 27, 27}),
          down({12, 11}, ink, {6, 5.65, 20, 11.35})}},
        {Glyph::balance,
         {{{11, 8}, white},
          {{22.5, 13.4}, outline},
          down({7, 21}, color, {0.5, 18, 13, 6}),
          {{7, 15.5}, nothing}}},
    });
}

TEST(GlyphArt, DrawsTheLaboratoryGlyphs) {
    // Three probes share these bounds: a veil covers only a part of the shield, but the gradient
    // beneath it still spans the whole shape.
    const QRectF shield(3.4, 1.5, 25.2, 28.9);
    expectDrawn({
        {Glyph::vials,
         {across({14, 22}, color, 4.3, 17.7),
          across({24, 23}, 0xFF6CC9ED, 16.36, 27.88),
          across({13, 26.5}, 0xFF59778E, 4, 18),
          {{10, 16.8}, ink}},
         0.15},
        {Glyph::elimination,
         {down({20, 15}, 0xFF30B7F5, {4, 1.7, 24, 28.8}),
          {{11.6, 11}, 0xFFC7F7FF},
          {{14.3, 21.3}, white},
          {{13.4, 22.7}, 0xFF125C9C}}},
        {Glyph::molecule,
         {sphere({7.2, 6.2}, 0xFFFF9A43, {7.2, 6.2}, 4.7),
          sphere({26.2, 8.2}, 0xFF68C4FF, {26.2, 8.2}, 4.1),
          sphere({24.7, 25.8}, 0xFFFF6483, {24.7, 25.8}, 4.7),
          sphere({5.2, 24.7}, 0xFF69E2BC, {5.2, 24.7}, 3.8),
          sphere({17, 17}, color, {15.5, 15.6}, 6.4),
          {{9.4, 21}, outline}}},
        {Glyph::dose,
         {across({17.5, 9}, 0xFF99C9E6, 4.5, 27.5),
          down({16, 21}, 0xFF2BD3A9, {6.4, 14.3, 19.2, 12}),
          {{21.5, 22}, ink},
          {{10.1, 22.8}, white},
          {{7, 10}, nothing}},
         0.21},
        {Glyph::microscope,
         {sphere({21.4, 12.5}, outline, {21.4, 12.5}, 3),
          {{24.95, 12.5}, ink},
          {{16.24, 8.86}, shade(0xFF738BA7, 0.5)},
          down({8, 28}, color, {3.5, 25.6, 25.5, 4.6}),
          {{6, 12}, nothing}}},
        {Glyph::tubes,
         {across({10.5, 22}, 0xFFFF6082, 6.1, 12.9),
          across({23.5, 21}, 0xFF16CDDB, 19.1, 25.9),
          across({11, 11}, 0xFFADD3E6, 4.8, 14.2),
          {{16, 20}, nothing}},
         0.23},
        {Glyph::pill,
         {across({18, 10}, 0xFFFF5862, 8.1, 23.9),
          across({18, 24}, 0xFFE6EEFB, 8.6, 23.4),
          {{11.2, 11.8}, 0xFFFFCFCE},
          {{5, 16}, nothing}},
         0.75},
        {Glyph::jar,
         {{{16, 18}, ink},
          {{21.6, 5}, 0xFF64758A},
          across({23, 22}, color, 5.5, 26.5),
          across({16, 27.3}, 0xFF53657C, 5.1, 26.9)},
         -0.1},
        {Glyph::shield,
         {down({10, 9}, color, shield),
          veiled(down({20, 8}, color, shield), 0xFF132342, 0x37 / 255.0),
          veiled(down({14.1, 22.55}, color, shield), 0xFF32445A, 0.4),
          {{14.1, 20.3}, white}}},
        {Glyph::female,
         {{{16, 11.3}, nothing},
          {{21.1, 11.3}, ink},
          down({23.6, 11.3}, 0xFFFF6DA2, {5.9, 1.2, 20.2, 20.2}),
          across({21, 24.2}, 0xFFFF6DA2, 7.7, 24.3),
          {{9, 9.4}, 0xFFFFD6EA}}},
    });
}

// Most tones here derive from the icon colour, but the mail's badge stays red. Pairs of close
// probes fix an edge: the cloud is `ink` at y = 26 and empty at y = 27.
TEST(GlyphArt, DrawsTheReadingGlyphs) {
    expectDrawn({
        {Glyph::folder,
         {{{8, 6}, light},
          {{17, 14}, light},
          down({16, 10.5}, white, {4, 9, 22, 15}),
          down({16, 22}, color, {1.95, 12, 28.3, 16}),
          {{22, 4}, nothing}}},
        {Glyph::note,
         {{{3, 15.1}, outline},
          {{3, 16.4}, ink},
          {{21, 16.25}, light},
          down({10, 24}, white, {3, 4, 20, 23}),
          down({10, 28}, dark, {3, 4, 21, 25})}},
        {Glyph::bookmark,
         {{{16, 13}, white}, {{8, 24}, light}, across({23, 23}, color, 6, 26), {{16, 27}, nothing}},
         0.11},
        {Glyph::key,
         {{{23, 8.5}, ink},
          {{23, 12.5}, light},
          {{7, 22.2}, light},
          sphere({21, 17}, color, {21, 11}, 9),
          down({6, 27}, color, {2, 11, 19, 18}),
          {{12, 28}, nothing}}},
        {Glyph::chat,
         {{{12.5, 17.5}, ink},
          {{20, 7}, white},
          down({26.5, 13}, outline, {9, 4, 21, 20}),
          down({12, 22}, color, {2, 10, 21, 19})}},
        {Glyph::send,
         {{{11, 19}, dark},
          {{13, 23}, outline},
          {{19, 14}, light},
          {{11, 12.5}, white},
          {{6, 23}, nothing}}},
        {Glyph::lamp,
         {{{3, 13}, light},
          {{27, 3.5}, color},
          {{16, 19}, dark},
          down({21, 10}, color, {6.5, 2.4, 19, 20.6}),
          down({16, 24.5}, outline, {10.5, 22, 11, 5})}},
        {Glyph::mail,
         {sphere({25, 8}, 0xFFFF5145, {25, 8}, 5.1),
          {{31.1, 8}, ink},
          {{7.5, 21.5}, dark},
          down({12, 12}, light, {2, 7, 27, 12.75}),
          down({15.5, 24}, color, {2, 7, 27, 20})}},
        {Glyph::cloud,
         {{{14, 21}, white},
          {{14, 22.9}, dark},
          {{16, 7}, light},
          {{16, 26}, ink},
          {{16, 27}, nothing}}},
        {Glyph::devices,
         {{{7, 9}, light},
          {{24, 26.5}, white},
          down({24, 20}, color, {19, 11.5, 10, 17}),
          down({13, 16}, color, {3.5, 6, 21, 13}),
          {{6, 23.5}, nothing}}},
        {Glyph::bolt,
         {{{13.3, 12}, light}, {{18.3, 18.7}, dark}, {{24, 7}, nothing}, {{8, 24}, nothing}}},
        {Glyph::bell,
         {across({20, 14}, color, 4, 28),
          {{10, 16}, light},
          down({16, 23.3}, color, {3, 21, 26, 4.5}),
          sphere({16, 28.5}, outline, {16, 26.5}, 3.8)},
         0.18},
        {Glyph::lock,
         {down({8, 26}, color, {5, 15, 22, 15}),
          {{16, 20.5}, ink},
          {{9.84, 10}, outline},
          {{16, 8}, nothing},
          {{3, 20}, nothing}}},
        {Glyph::personLock,
         {sphere({14, 9}, color, {13, 8.7}, 6.6),
          down({7, 27}, color, {1.5, 17, 23, 13}),
          {{17.3, 25}, ink},
          down({21, 28}, color, {18, 21, 12, 9.6}),
          {{24, 25.6}, ink},
          {{28, 6}, nothing}}},
    });
}

// Red and cyan differ fully in every channel, so even a small share of the icon colour shows.
// Comparing whole sets catches both a listed glyph that starts to follow the colour and an
// unlisted one that stops.
TEST(GlyphArt, OnlyTheFixedColourGlyphsIgnoreTheIconColour) {
    std::set<Glyph> unchanged;
    for (int index = 0; index < glyphCount; ++index) {
        const auto glyph = static_cast<Glyph>(index);
        if (drawn(glyph, Qt::red, {24, 24}) == drawn(glyph, Qt::cyan, {24, 24}))
            unchanged.insert(glyph);
    }
    EXPECT_EQ(unchanged,
              (std::set{Glyph::report, Glyph::fire, Glyph::heart, Glyph::trophy, Glyph::elimination,
                        Glyph::dose, Glyph::tubes, Glyph::pill, Glyph::female}));
}

// A widget cannot paint beyond its rectangle, so an icon must not need to.
TEST(GlyphArt, StaysWithinATenthOfAUnitOfTheGrid) {
    // The glyph gets 320 pixels, or 10 per unit, with a margin of 20 pixels around it in which
    // stray paint can show up.
    QImage sheet = blankImage({360, 360});
    QPainter canvas(&sheet);
    canvas.translate(20, 20);
    for (int index = 0; index < glyphCount; ++index) {
        GlyphPainter(static_cast<Glyph>(index), color).paint(canvas, {320, 320});
        // Clear makes the pixels transparent whatever the brush. SourceOver must be back before
        // the next glyph, or its shapes would erase instead of paint.
        canvas.setCompositionMode(QPainter::CompositionMode_Clear);
        // Wipes the square and one pixel, a tenth of a unit, on each side. Paint that is left
        // afterwards reached too far.
        canvas.fillRect(-1, -1, 322, 322, Qt::black);
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Stops at the first failure because the sheet is reused: the leftover paint would make
        // the following glyphs fail as well.
        ASSERT_EQ(sheet, blankImage(sheet.size())) << toString(static_cast<Glyph>(index));
    }
}

TEST(GlyphArt, EveryGlyphHasAPictureAndANameOfItsOwn) {
    constexpr int columns = 9;
    constexpr QSize cell(210, 190);
    // The extra row holds the remainder of the division; when glyphCount is a multiple of 9 it
    // stays empty.
    QImage sheet = blankImage({columns * cell.width(), (glyphCount / columns + 1) * cell.height()});
    sheet.fill(0xFF39424E);
    QPainter painter(&sheet);
    painter.setPen(Qt::white);

    // Starts with a blank picture, so a glyph that draws nothing counts as a duplicate.
    std::vector<QImage> pictures{blankImage({24, 24})};
    QStringList names;
    for (int index = 0; index < glyphCount; ++index) {
        const auto glyph = static_cast<Glyph>(index);
        pictures.push_back(drawn(glyph, color, {24, 24}));
        // The picture just added must be the only one of its kind. Each is compared with those
        // before it, which in the end covers every pair.
        EXPECT_EQ(std::ranges::count(pictures, pictures.back()), 1) << toString(glyph);
        names.push_back(toString(glyph));

        // Fills the sheet row by row: index 13 is in column 4 of row 1, so its corner is (840,
        // 190).
        const QPoint corner(index % columns * cell.width(), index / columns * cell.height());
        paintGlyph(painter, QRect(corner + QPoint(4, 4), QSize(160, 160)), glyph, color);
        paintGlyph(painter, QRect(corner + QPoint(172, 140), QSize(24, 24)), glyph, color);
        painter.drawText(QRect(corner, cell), Qt::AlignHCenter | Qt::AlignBottom, names.back());
    }
    // removeDuplicates returns how many names it removed, so 0 means that they were all different.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(toString(Glyph::compass), "Glyph.compass");
    saveScreenshot("glyphs", sheet);
}

} // namespace
} // namespace veltram::test
