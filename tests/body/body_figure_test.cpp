/*
 * Checks how a body figure is shaped, drawn and labelled, going from the pure functions up to the
 * widget. Sex and measurements give zone weights and girth ratios; FigureMesh::build turns these
 * into shifted columns, and renderFigure draws a picture through that mesh. Positions are
 * fractions of the picture: c runs down its height, and p and q are offsets from the centre line
 * as shares of its width. Expected numbers are worked out beside the calls, so a change to a
 * constant in the figure's code must be matched here. Softening is tested on raw pixels first and
 * then through the texture store, whose result arrives later.
 */
#include "body/body_figure.h"

#include "body/measurement_silhouette.h"
#include "engine/runtime/errors.h"
#include "engine/ui/text.h"
#include "tests/support/await.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"

#include <QPainter>
#include <QTest>

namespace veltram::test {
namespace {

constexpr double tolerance = 1e-9;

// One row of the softness table. An empty bodyFat stands for a measurement without the value,
// which must give 0, just like a value at or below the base.
struct SoftnessCase {
    RfmSex sex;
    std::optional<double> bodyFat;
    double softness;
};

TEST(BodyFigureTest, SoftnessFollowsTheBodyFatAboveTheSexsBase) {
    // The rows cover three kinds of input. Values up to the base (11 for a man, 19 for a woman)
    // give 0, high ones stop at 1, and 30.5 and 34.5 land on 0.75. The ends 0 and 100 also give 0
    // although 100 lies far above the base, so an out-of-range share must not turn into full
    // softness.
    const SoftnessCase cases[] = {
        {RfmSex::male, std::nullopt, 0}, {RfmSex::male, 11, 0},        {RfmSex::male, 8, 0},
        {RfmSex::female, 19, 0},         {RfmSex::female, 15, 0},      {RfmSex::male, 50, 1},
        {RfmSex::female, 60, 1},         {RfmSex::male, 30.5, 0.75},   {RfmSex::male, 0, 0},
        {RfmSex::male, 100, 0},          {RfmSex::female, 34.5, 0.75},
    };
    // The value is streamed as -1 when it is empty, so a failure of the first row can be told from
    // one of the row with 0.
    for (const SoftnessCase& each : cases)
        EXPECT_NEAR(figureSoftness(each.sex, each.bodyFat), each.softness, tolerance)
            << enumName(each.sex).toStdString() << ' ' << each.bodyFat.value_or(-1);
}

TEST(BodyFigureTest, LandmarksAreTheTableAndLinesBetweenItsRows) {
    struct Case {
        RfmSex sex;
        double c;
        double p;
        double q;
    };
    // The male pair is the same at c = 0.1 and 0.2, and the female one at 0.62 and 0.9, so the
    // marks stay level towards the ends. The third row is a point between two table rows: p has
    // risen from 0.11 to 0.116 and q only from 0.15 to 0.1505, which shows that each mark is
    // interpolated on its own.
    const Case cases[] = {
        {RfmSex::male, 0.1, 0.11, 0.15},      {RfmSex::male, 0.2, 0.11, 0.15},
        {RfmSex::male, 0.225, 0.116, 0.1505}, {RfmSex::female, 0.39, 0.113, 0.156},
        {RfmSex::female, 0.62, 0.14, 0.212},  {RfmSex::female, 0.9, 0.14, 0.212},
        {RfmSex::male, 0.525, 0.152, 0.188},
    };
    for (const Case& each : cases) {
        const FigureLandmarks found = figureLandmarksAt(each.sex, each.c);
        EXPECT_NEAR(found.p, each.p, 1e-12) << each.c;
        EXPECT_NEAR(found.q, each.q, 1e-12) << each.c;
    }
}

TEST(BodyFigureTest, ZonesActAroundTheirCentres) {
    // Binds a zone's own centre and radius, so the expectations below depend on those constants as
    // well as on the falloff.
    const auto weight = [](double c, FigureZone zone) {
        return figureZoneWeight(c, figureZoneCentre(zone), figureZoneRadius(zone));
    };
    // 0.245 is the chest's centre and gives the full weight. The waist is centred at 0.371 with a
    // radius of 0.12, so its distance of 0.126 is just outside and gives exactly 0. Widening the
    // waist's radius by 0.01 would break this line.
    EXPECT_DOUBLE_EQ(weight(0.245, FigureZone::chest), 1);
    EXPECT_DOUBLE_EQ(weight(0.245, FigureZone::waist), 0);
    EXPECT_DOUBLE_EQ(weight(0.245, FigureZone::hips), 0);
    EXPECT_DOUBLE_EQ(weight(0.245, FigureZone::thigh), 0);
    // The biceps zone overlaps the chest without sharing its centre, hence a partial weight,
    // compared to two decimals only.
    EXPECT_NEAR(weight(0.245, FigureZone::biceps), 0.69, 0.01);
    for (const FigureZone zone : {FigureZone::chest, FigureZone::waist, FigureZone::hips,
                                  FigureZone::thigh, FigureZone::biceps})
        EXPECT_DOUBLE_EQ(weight(0.1, zone), 0);
}

// The ratio is the girth divided by its usual share of the height, minus 1, then limited. A man's
// usual waist is 0.47 of the height, or 84.6 cm at 180 cm, and gives 0.
TEST(BodyFigureTest, GirthsCountAgainstTheSexsShareOfTheHeight) {
    const BodyValues usual = {{BodyMetric::height, 180}, {BodyMetric::waist, 0.47 * 180}};
    EXPECT_NEAR(figureGirthRatio(RfmSex::male, usual, BodyMetric::waist), 0, tolerance);
    const BodyValues twice = {{BodyMetric::height, 180}, {BodyMetric::waist, 2 * 0.47 * 180}};
    // Twice the usual girth would be a ratio of 1, but the upper limit holds it at 0.35.
    EXPECT_DOUBLE_EQ(figureGirthRatio(RfmSex::male, twice, BodyMetric::waist), 0.35);
    const BodyValues thin = {{BodyMetric::height, 180}, {BodyMetric::waist, 40}};
    // 40 / 84.6 - 1 is about -0.53, which the lower limit raises to -0.28. The limits are not
    // symmetric.
    EXPECT_DOUBLE_EQ(figureGirthRatio(RfmSex::male, thin, BodyMetric::waist), -0.28);
    const BodyValues noHeight = {{BodyMetric::waist, 90}};
    // Without a height there is nothing to count against, and without the girth nothing to count.
    // Both give the neutral 0, so an incomplete measurement leaves that zone's shape alone.
    EXPECT_DOUBLE_EQ(figureGirthRatio(RfmSex::male, noHeight, BodyMetric::waist), 0);
    EXPECT_DOUBLE_EQ(figureGirthRatio(RfmSex::female, usual, BodyMetric::chest), 0);
}

TEST(BodyFigureTest, AMeshWithoutGirthsKeepsThePicturesShape) {
    const FigureMesh mesh = FigureMesh::build(RfmSex::female, {{BodyMetric::height, 170}});
    // 949 is 73 rows of 13 vertices, and 1728 is two triangles for each of the 72 × 12 cells
    // between them. This is an ASSERT because the loops below index the vertices and must not run
    // on a mesh of another size.
    ASSERT_EQ(mesh.vertices().size(), 949u);
    EXPECT_EQ(mesh.triangles().size(), 1728u);
    // Vertices are numbered row by row, 13 to a row. 1, 14 and 13 are therefore row 0 column 1,
    // row 1 column 1 and row 1 column 0: the second half of the first cell.
    EXPECT_EQ(mesh.triangles()[1], (std::array<int, 3>{1, 14, 13}));
    for (int i = 0; i < FigureMesh::rows; ++i) {
        // Columns 0 and 12 are pinned to the picture's edges and column 6 to the centre line,
        // 0.499 for a woman. As the centre line is not at 0.5, the two outer columns cannot mirror
        // each other, which is why the mirror check below skips them.
        EXPECT_DOUBLE_EQ(mesh.at(i, 0).canvas.x(), 0);
        EXPECT_DOUBLE_EQ(mesh.at(i, 12).canvas.x(), 1);
        EXPECT_DOUBLE_EQ(mesh.at(i, 6).canvas.x(), 0.499);
        for (int j = 0; j < FigureMesh::columns; ++j) {
            const FigureMesh::Vertex& vertex = mesh.at(i, j);
            EXPECT_NEAR(vertex.canvas.x(), vertex.texture.x(), tolerance) << i << ',' << j;
            // Rows are evenly spaced and are never shifted up or down in this mesh: canvas and
            // texture share the same height, and only x could differ.
            EXPECT_DOUBLE_EQ(vertex.canvas.y(), double(i) / 72);
            EXPECT_DOUBLE_EQ(vertex.texture.y(), double(i) / 72);
            // Mirrored about the centre line, but for the picture's own edges.
            if (j > 0 && j < 12) {
                EXPECT_NEAR(vertex.canvas.x() - 0.499, 0.499 - mesh.at(i, 12 - j).canvas.x(),
                            tolerance)
                    << i << ',' << j;
            }
        }
    }
}

TEST(BodyFigureTest, AWideWaistWidensTheTorsoAndLeavesTheArmsInnerEdge) {
    // Twice the usual waist, so the ratio is at its limit of 0.35 and the expected widening does
    // not depend on the exact girth.
    const BodyValues values = {{BodyMetric::height, 180}, {BodyMetric::waist, 2 * 0.47 * 180}};
    const FigureMesh mesh = FigureMesh::build(RfmSex::male, values);
    // Row 27 lies at c = 0.375, next to the waist's centre.
    const int row = 27;
    const double c = row / 72.0;
    const FigureLandmarks mark = figureLandmarksAt(RfmSex::male, c);
    // The three terms are the waist, chest and hips zones, each weight times its girth ratio. The
    // chest is out of reach at this row (0.13 away with a radius of 0.11). The hips zone does
    // reach it (0.114 within 0.125), but no hips were measured, so its ratio is 0 and the waist
    // alone counts.
    const double weight = figureZoneWeight(c, 0.371, 0.12) * 0.35
                          + figureZoneWeight(c, 0.245, 0.11) * 0
                          + figureZoneWeight(c, 0.489, 0.125) * 0;
    // The factor by which the torso's columns move away from the centre line; with a ratio of 0.35
    // it stays below 1 + 0.84 * 0.35 = 1.294.
    const double v = 1 + 0.84 * weight;
    EXPECT_NEAR(mesh.at(row, 8).canvas.x() - 0.491, 0.57 * mark.p * v, tolerance);
    // The torso's edge scales with v but may use up no more than 65 % of the gap between torso and
    // arm. Without that cap a wide waist would push column 9 past column 10, and the mesh would
    // fold over itself.
    EXPECT_NEAR(mesh.at(row, 9).canvas.x() - 0.491,
                std::min(mark.p * v, mark.p + 0.65 * (mark.q - mark.p)), tolerance);
    // Columns 10 and 11 belong to the arm and keep their place, so only the strip between columns
    // 9 and 10 is squeezed.
    EXPECT_NEAR(mesh.at(row, 10).canvas.x() - 0.491, mark.q, tolerance);
    EXPECT_NEAR(mesh.at(row, 11).canvas.x() - 0.491, mark.q + 0.081, tolerance);
    // Far from every zone nothing moves.
    for (int j = 0; j < FigureMesh::columns; ++j)
        EXPECT_NEAR(mesh.at(3, j).canvas.x(), mesh.at(3, j).texture.x(), tolerance);
}

TEST(BodyFigureTest, AHugeThighStopsShortOfTheArmAndTheCentre) {
    // A thigh larger than the height is no real measurement; it drives both stops at once.
    const BodyValues values = {{BodyMetric::height, 150}, {BodyMetric::thigh, 250}};
    const FigureMesh mesh = FigureMesh::build(RfmSex::female, values);
    const int row = 43; // c ≈ 0.597, the thigh's centre
    const FigureLandmarks mark = figureLandmarksAt(RfmSex::female, row / 72.0);
    const double edge = mesh.at(row, 9).canvas.x() - 0.499;
    const double inner = mesh.at(row, 7).canvas.x() - 0.499;
    // With the female marks p = 0.14 and q = 0.212, found at c = 0.62, the edge could reach 0.14 +
    // 0.65 * 0.072 = 0.1868 and would leave 0.0252 before the arm.
    EXPECT_LE(edge, mark.p + 0.65 * (mark.q - mark.p) + tolerance);
    EXPECT_GT(edge, mark.p);
    // The inner column moves towards the centre line but keeps at least a quarter of its offset of
    // 0.18 * p. With p = 0.14 that is 0.0063 out of 0.0252, so the two legs never meet.
    EXPECT_GE(inner, 0.25 * 0.18 * mark.p - tolerance);
    EXPECT_LT(inner, 0.18 * mark.p);
}

/// A picture of the torso in red and everything else in blue, the torso's edge at the landmarks.
QImage torsoPicture(RfmSex sex, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const double b = figureCentreLine(sex);
    for (int y = 0; y < size.height(); ++y) {
        // Sampled at the pixel's centre, as d is below, so that the painted edge is not shifted by
        // half a pixel to one side.
        const double c = (y + 0.5) / size.height();
        const double p = figureLandmarksAt(sex, c).p;
        // QImage leaves new pixels uninitialised, but the loops write each of them. The colours
        // are opaque, so they are the same premultiplied or not and can go straight into this
        // format.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double d = std::abs((x + 0.5) / size.width() - b);
            line[x] = d < p ? qRgb(230, 40, 40) : qRgb(40, 40, 230);
        }
    }
    return image;
}

TEST(BodyFigureTest, TheWarpMovesThePicturesPixelsWithItsColumns) {
    // The canvas has the picture's own size, so an unmoved pixel maps onto itself and colours can
    // be compared exactly. No second picture is passed, and the softness is 0.
    const QSize size(420, 630);
    const QImage picture = torsoPicture(RfmSex::male, size);
    const BodyValues plain = {{BodyMetric::height, 180}};
    const BodyValues wide = {{BodyMetric::height, 180}, {BodyMetric::waist, 2 * 0.47 * 180}};
    const QImage same =
        renderFigure(FigureMesh::build(RfmSex::male, plain), picture, nullptr, 0, size);
    const QImage warped =
        renderFigure(FigureMesh::build(RfmSex::male, wide), picture, nullptr, 0, size);
    saveScreenshot("body-figure-warp", warped);
    // Row 233 of 630, at the waist's centre, where the widening is strongest.
    const int y = int(0.371 * size.height());
    const double p = figureLandmarksAt(RfmSex::male, 0.371).p;
    struct Probe {
        double offset;
        QRgb plain;
        QRgb warped;
    };
    // Just beyond the torso's edge the unwarped picture shows the ground, the wide waist the torso;
    // the middle and the far side stay as they were.
    const Probe probes[] = {
        {0, qRgb(230, 40, 40), qRgb(230, 40, 40)},
        {1.15 * p, qRgb(40, 40, 230), qRgb(230, 40, 40)},
        {-1.15 * p, qRgb(40, 40, 230), qRgb(230, 40, 40)},
        {0.4, qRgb(40, 40, 230), qRgb(40, 40, 230)},
    };
    for (const Probe& probe : probes) {
        const int x = int((0.491 + probe.offset) * size.width());
        EXPECT_EQ(same.pixel(x, y), probe.plain) << probe.offset;
        EXPECT_EQ(warped.pixel(x, y), probe.warped) << probe.offset;
    }
    // The top rows, far from every zone, are the picture itself.
    for (const int x : {10, 150, 206, 300})
        EXPECT_EQ(warped.pixel(x, 20), picture.pixel(x, 20));
}

TEST(BodyFigureTest, SofteningLeavesWhatIsNoSkinAndTheTopRows) {
    const int width = 100;
    const int height = 100;
    // Four bytes a pixel with straight alpha, in the order red, green, blue, alpha. The loops fill
    // every byte, so the uninitialised start does not show.
    QByteArray pixels(width * height * 4, Qt::Uninitialized);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uchar* px = reinterpret_cast<uchar*>(pixels.data()) + (y * width + x) * 4;
            const bool skin = x >= 30 && x < 70;
            // Stripes three pixels wide, a fine pattern that softening should flatten.
            const bool light = (x / 3) % 2 == 0;
            px[0] = skin ? (light ? 240 : 160) : 50;
            px[1] = skin ? 150 : 60;
            // Red minus blue is 140 or 60 in the stripes and -12 on the ground; this difference is
            // what sets skin apart here.
            px[2] = skin ? 100 : 62; // skin: red above blue by 60 or more; ground: by none
            px[3] = x == 40 && y == 60 ? 128 : 255;
        }
    const QByteArray soft = softenMeasurementPixels(pixels, width, height);
    ASSERT_EQ(soft.size(), pixels.size());
    // The cast to uchar matters: where char is signed, a byte of 240 would otherwise read as -16.
    // The constant width needs no capture.
    const auto at = [](const QByteArray& bytes, int x, int y, int channel) {
        return int(uchar(bytes[(y * width + x) * 4 + channel]));
    };
    // The ground is untouched, opaque pixels come out as they went in.
    for (const auto& [x, y] : {std::pair{5, 50}, {95, 90}, {20, 30}})
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(at(soft, x, y, channel), at(pixels, x, y, channel)) << x << ',' << y;
    // Every row above 15 % of the height keeps its skin.
    for (int y = 0; y < 15; ++y)
        EXPECT_EQ(at(soft, 45, y, 0), at(pixels, 45, y, 0)) << y;
    // On the torso the stripes of skin move towards their mean.
    const int before = std::abs(at(pixels, 45, 40, 0) - at(pixels, 48, 40, 0));
    // x = 45 falls in stripe 15, a dark one of 160, and x = 48 in stripe 16, a light one of 240.
    // That makes the 80 before softening, of which less than a quarter may remain.
    const int after = std::abs(at(soft, 45, 40, 0) - at(soft, 48, 40, 0));
    EXPECT_EQ(before, 80);
    EXPECT_LT(after, 20);
    // The half-transparent pixel keeps its alpha and comes out premultiplied.
    EXPECT_EQ(at(soft, 40, 60, 3), 128);
    // A premultiplied channel cannot exceed its alpha. The input's 160 does, so passing the pixel
    // through unchanged would fail here.
    EXPECT_LE(at(soft, 40, 60, 0), 128);
}

TEST(BodyFigureTest, APictureWithoutPixelsCannotBeSoftened) {
    // The error arises in the awaited work and reaches the test through await. FAIL covers the
    // case in which nothing is thrown, and an exception of another type would leave the test and
    // fail it too.
    try {
        await(softenMeasurementTexture(QImage()));
        FAIL() << "An empty picture was softened";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), "Empty measurement texture");
    }
}

TEST(BodyFigureTest, BothPicturesHaveTheirShapeAndSkin) {
    for (const RfmSex sex : {RfmSex::male, RfmSex::female}) {
        const QImage picture =
            QImage(measurementFigureAsset(sex)).convertToFormat(QImage::Format_RGBA8888);
        // A picture that failed to load stays null through the conversion, so this stops the test
        // before its pixels are read.
        ASSERT_FALSE(picture.isNull()) << enumName(sex).toStdString();
        // Width to height is 2 to 3, the proportion of the canvas sizes used in these tests.
        EXPECT_EQ(picture.width() * 3, picture.height() * 2);
        EXPECT_EQ(qAlpha(picture.pixel(2, 2)), 0);
        const double b = figureCentreLine(sex);
        // Skin on the chest and the arm, ground between the torso and the arm at the armpit.
        const int chestY = int(0.38 * picture.height());
        const QColor chest = picture.pixelColor(int(b * picture.width()), chestY);
        EXPECT_GE(chest.red() - chest.blue(), 26) << enumName(sex).toStdString();
        const FigureLandmarks mark = figureLandmarksAt(sex, 0.45);
        const QColor arm =
            picture.pixelColor(int((b + mark.q + figureArmWidth(sex) / 2) * picture.width()),
                               int(0.45 * picture.height()));
        EXPECT_GE(arm.red() - arm.blue(), 26);
        // Midway between the torso's edge and the arm's inner edge. A transparent pixel here shows
        // that the landmarks fit the drawn picture and that the two strips can be warped apart
        // from each other.
        const QColor gap = picture.pixelColor(int((b + (mark.p + mark.q) / 2) * picture.width()),
                                              int(0.45 * picture.height()));
        EXPECT_EQ(gap.alpha(), 0);
        // Symmetric about the centre line.
        int differing = 0;
        int samples = 0;
        for (int y = 0; y < picture.height(); y += 7)
            for (int d = 4; d < int(0.3 * picture.width()); d += 5) {
                // A pixel's centre is half a pixel right of its index, so the centre line has the
                // index b * width - 0.5. The rounding can still put a pair up to a pixel off its
                // mirror image, which matters only at edges.
                const int left = int(std::lround(b * picture.width() - 0.5 - d));
                const int right = int(std::lround(b * picture.width() - 0.5 + d));
                ++samples;
                if (std::abs(qAlpha(picture.pixel(left, y)) - qAlpha(picture.pixel(right, y)))
                    > 128)
                    ++differing;
            }
        // Only the anti-aliased edges, which the centre line splits off the pixel grid, differ.
        EXPECT_LT(differing, samples / 50);
    }
}

TEST(BodyFigureTest, AFigureRendersItsSoftenedPictureForAHighBodyFat) {
    ScopedReducedAnimations still;
    // A body fat of 10 gives a softness of 0 and one of 50 gives 1, so the two figures differ in
    // nothing but the softening.
    auto* lean = MeasurementSilhouette::figure(RfmSex::male, {{BodyMetric::height, 180}}, 10);
    auto* soft = MeasurementSilhouette::figure(RfmSex::male, {{BodyMetric::height, 180}}, 50);
    TestWindow window(new engine::Row({lean, soft}, {.spacing = 8}), {430, 330});
    EXPECT_EQ(lean->objectName(), "bodySilhouette");
    EXPECT_EQ(lean->softness(), 0);
    EXPECT_EQ(soft->softness(), 1);
    // The softened picture is prepared in the background and held by a shared store. Rendering
    // before it is there could not show the difference, and without it the comparison below means
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return MeasurementTextures::instance().softened(RfmSex::male).has_value(); }));
    // Lets events queued by the arrival of the picture run before the figures are read.
    QCoreApplication::processEvents();
    const QImage plain = lean->rendered();
    const QImage blurred = soft->rendered();
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(plain.size(), blurred.size());
    // The muscle lines of the abdomen are blurred away; the ground stays transparent.
    int changed = 0;
    // The band covers the middle fifth of the width at the height of the abdomen, away from the
    // outline, so the count comes from the skin's inner drawing.
    for (int y = int(0.3 * plain.height()); y < int(0.45 * plain.height()); ++y)
        for (int x = int(0.4 * plain.width()); x < int(0.6 * plain.width()); ++x)
            changed += plain.pixel(x, y) != blurred.pixel(x, y);
    EXPECT_GT(changed, 100);
    EXPECT_EQ(qAlpha(blurred.pixel(1, 1)), 0);
    EXPECT_GT(qAlpha(blurred.pixel(blurred.width() / 2, blurred.height() / 3)), 200);
    saveScreenshot("body-figures-lean-and-soft", window);
}

TEST(BodyFigureTest, DrawsTheWholeFigureAtTheWorkingSize) {
    // The card's 207 × 310.5 logical pixels at a pixel ratio of 2; its time is measured by
    // bench/measurement_figure_bench.
    const QImage picture(measurementFigureAsset(RfmSex::female));
    ASSERT_FALSE(picture.isNull());
    const BodyValues values = {{BodyMetric::height, 168},
                               {BodyMetric::waist, 80},
                               {BodyMetric::hips, 104},
                               {BodyMetric::thigh, 60}};
    // Passing the picture as the second one as well, at 0.5, also takes the drawing through its
    // two-picture input while the expected colours stay those of the asset.
    const QImage render = renderFigure(FigureMesh::build(RfmSex::female, values), picture, &picture,
                                       0.5, QSize(414, 621));
    ASSERT_EQ(render.size(), QSize(414, 621));
    // One pixel in from each edge of 414 × 621. A girth that dragged the outline to the border
    // would show up here.
    for (const QPoint corner : {QPoint(1, 1), QPoint(412, 1), QPoint(1, 619), QPoint(412, 619)})
        EXPECT_EQ(qAlpha(render.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // Skin on the chest on the centre line, and a figure that stands from head to feet.
    const int centre = int(figureCentreLine(RfmSex::female) * render.width());
    const QColor chest = render.pixelColor(centre, int(0.38 * render.height()));
    EXPECT_GT(chest.alpha(), 200);
    EXPECT_GE(chest.red() - chest.blue(), 26);
    // Both start at impossible values, so an empty render fails: 621 is not below 62, and -1 is
    // not above 558.
    int top = render.height();
    int bottom = -1;
    for (int y = 0; y < render.height(); ++y)
        for (int x = 0; x < render.width(); ++x)
            if (qAlpha(render.pixel(x, y)) > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LT(top, render.height() / 10);
    EXPECT_GT(bottom, render.height() * 9 / 10);
}

TEST(BodyFigureTest, TagsNameEveryValueAndTheBodyFat) {
    // The waist comes first here, yet the weight is the first tag, so tags follow an order of
    // their own and not that of the values.
    const BodyValues values = {{BodyMetric::waist, 81.5}, {BodyMetric::weight, 80}};
    // 23.46 is rounded to one decimal with a comma, and ≈ marks a share estimated by the formula.
    // An entered share, or one without a method, is shown plain, and whole numbers drop the
    // decimal.
    EXPECT_EQ(measurementTags(values, 23.46, BodyFatMethod::rfm),
              QStringList({"Вес 80 кг", "Талия 81,5 см", "Жир ≈ 23,5%"}));
    EXPECT_EQ(measurementTags({}, 20, BodyFatMethod::entered), QStringList({"Жир 20%"}));
    EXPECT_EQ(measurementTags({}, 20, std::nullopt), QStringList({"Жир 20%"}));
}

TEST(BodyFigureTest, ACardWithoutASexSaysSoOrOffersTheChoice) {
    ScopedReducedAnimations still;
    {
        // Without a handler for the choice the card can only state that the sex is missing. The
        // block closes this window before the second card is shown.
        auto* card = new MeasurementSilhouette({.values = {{BodyMetric::weight, 80}}});
        TestWindow window(card, {420, 500});
        EXPECT_TRUE(findText(window, "Пол в этом замере не указан"));
        EXPECT_FALSE(findVisible(window, "bodySilhouette"));
    }
    // Declared ahead of the card and the window because the handler writes to it by reference and
    // must not outlive it.
    std::optional<RfmSex> chosen;
    auto* card =
        new MeasurementSilhouette({.onSexSelected = [&chosen](RfmSex sex) { chosen = sex; }});
    TestWindow window(card, {420, 500});
    EXPECT_TRUE(findText(window, "Выберите пол для схемы"));
    click(findVisible(window, "silhouette-sex-female"));
    EXPECT_EQ(chosen, RfmSex::female);
    saveScreenshot("body-figure-sex-choice", window);
}

TEST(BodyFigureTest, ScreenshotsOfBothFigures) {
    ScopedReducedAnimations still;
    const BodyValues values = {{BodyMetric::weight, 82},
                               {BodyMetric::height, 180},
                               {BodyMetric::waist, 92},
                               {BodyMetric::chest, 104}};
    // The first card has no body fat and the second an estimated one, so the picture shows both
    // layouts side by side.
    auto* row = new engine::Row({new MeasurementSilhouette({.values = values, .sex = RfmSex::male}),
                                 new MeasurementSilhouette({.values = values,
                                                            .sex = RfmSex::female,
                                                            .bodyFat = 28,
                                                            .bodyFatMethod = BodyFatMethod::rfm})},
                                {.spacing = 12});
    TestWindow window(row, {720, 620});
    EXPECT_TRUE(findText(window, "Мужской образ"));
    EXPECT_TRUE(findText(window, "Женский образ"));
    // Gives the event loop 50 ms to finish layout and painting before the picture is taken.
    QTest::qWait(50);
    saveScreenshot("body-figures", window);
}

} // namespace
} // namespace veltram::test
