/*
 * Checks how a glyph is fitted into an area and how paintGlyph, which keeps pictures in a cache,
 * compares with painting the shapes directly. `painted` goes through paintGlyph and `drawn`
 * through GlyphPainter, so most tests render both ways and let looksLike absorb the rounding.
 */
#include "tests/widgets/illustrated_icon/pixels.h"

namespace veltram::test {
namespace {

const QColor teal(0x20, 0xB0, 0xA0);

// `side` counts device pixels, while `area` is in units that zoom and pixelRatio both enlarge.
QImage painted(const QRectF& area, Glyph glyph, const QColor& color, int side, qreal pixelRatio = 1,
               qreal zoom = 1) {
    QImage image = blankImage({side, side});
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    paintGlyph(painter, area, glyph, color);
    return image;
}

TEST(GlyphPainter, CentresTheLargestSquareThatFits) {
    const QImage square = drawn(Glyph::mail, teal, {24, 24});
    // QImage::copy fills what lies outside the source with transparent pixels, so starting at -12
    // puts the 24-pixel picture in the middle of 48.
    EXPECT_TRUE(looksLike(drawn(Glyph::mail, teal, {48, 24}), square.copy(-12, 0, 48, 24)));
    EXPECT_TRUE(looksLike(drawn(Glyph::mail, teal, {24, 48}), square.copy(0, -12, 24, 48)));
    EXPECT_TRUE(
        looksLike(painted({0, 8, 48, 24}, Glyph::mail, teal, 48), square.copy(-12, -8, 48, 48)));
}

TEST(GlyphPainter, DrawsNothingInAnEmptyArea) {
    for (const QSizeF area : {QSizeF(0, 24), QSizeF(24, 0), QSizeF(-24, -24)}) {
        QImage image = painted({QPointF(24, 24), area}, Glyph::clock, teal, 48);
        QPainter canvas(&image);
        canvas.translate(24, 24);
        GlyphPainter(Glyph::clock, teal).paint(canvas, area);
        EXPECT_EQ(image, blankImage({48, 48}));
    }
}

TEST(GlyphPainter, EdgesOfASmallIconKeepTheirWidthAndPlace) {
    // The platform's left border is at 2.5 units = 1.875 px and its edge 0.8625 px wide.
    const QImage image = drawn(Glyph::scale, teal, {24, 24});
    // The edge runs from 1.875 - 0.431 = 1.444 to 2.306, so pixel 0 stays empty and pixel 1 is
    // covered by 0.556.
    EXPECT_EQ(qAlpha(image.pixel(0, 12)), 0);
    EXPECT_NEAR(image.pixelColor(1, 12).alphaF(), 0.62, 0.02); // 0.556 of edge over 0.125 of fill
}

TEST(GlyphPainter, LeavesThePainterAsItWas) {
    QImage image = blankImage({24, 24});
    QPainter painter(&image);
    const auto hints = painter.renderHints();
    GlyphPainter(Glyph::vials, teal).paint(painter, {24, 24});
    paintGlyph(painter, image.rect(), Glyph::vials, QColor(0, 0, 0, 100));
    EXPECT_TRUE(painter.transform().isIdentity());
    EXPECT_EQ(painter.opacity(), 1);
    EXPECT_EQ(painter.renderHints(), hints);
}

// Bell comes back after key, so its second round can meet pictures that are already cached.
TEST(PaintGlyph, NeverAnswersWithAnotherCachedPicture) {
    for (const Glyph glyph : {Glyph::bell, Glyph::key, Glyph::bell}) {
        for (const int side : {19, 24}) {
            for (const QColor color : {teal, QColor(Qt::red)}) {
                EXPECT_TRUE(looksLike(painted(QRectF(0, 0, side, side), glyph, color, side),
                                      drawn(glyph, color, {side, side})));
            }
        }
    }
}

TEST(PaintGlyph, IsSharpAtAnyPixelRatioZoomAndPosition) {
    const QImage sharp = drawn(Glyph::report, teal, {36, 36});
    EXPECT_TRUE(looksLike(painted({0, 0, 24, 24}, Glyph::report, teal, 36, 1.5), sharp));
    // 12 units * 1.5 zoom * 2 pixels per unit = 36 device pixels.
    EXPECT_TRUE(looksLike(painted({0, 0, 12, 12}, Glyph::report, teal, 36, 2, 1.5), sharp));
    EXPECT_TRUE(looksLike(painted({0.4, -0.3, 36, 36}, Glyph::report, teal, 36), sharp));
}

// Fading the shapes one by one would let the lower ones show through where they overlap.
TEST(PaintGlyph, FadesAsAWhole) {
    QColor translucent = teal;
    translucent.setAlphaF(0.5);
    EXPECT_TRUE(looksLike(painted({0, 0, 48, 48}, Glyph::chat, translucent, 48),
                          faded(drawn(Glyph::chat, teal, {48, 48}), 0.5)));
}

TEST(PaintGlyph, KeepsWhatReachesPastTheSquare) {
    // The edge of the balance's left pan ends 0.075 units outside the grid.
    const QImage image = painted({10, 0, 640, 640}, Glyph::balance, teal, 660);
    // At 20 pixels per unit the edge reaches 1.5 pixels left of x = 10, to 8.5, so pixel 9 is
    // fully covered.
    EXPECT_EQ(qAlpha(image.pixel(9, 360)), 255);
}

} // namespace
} // namespace veltram::test
