/*
 * Checks the body figures on which muscle groups are shown: their parsed outlines and regions, the
 * decoded body images, the lookup of a region under a point, and the painting by tone. Tests of
 * the shipped figures share the set returned by the accessor below, while tests of overlap and
 * painting parse a small made-up figure of squares whose numbers can be followed by hand. Painted
 * regions are recorded on a canvas and read back as fills and strokes, in the order the regions
 * have in the figure.
 */
#include "illustrations/muscle_anatomy.h"

#include "engine/runtime/errors.h"
#include "tests/support/await.h"
#include "tests/support/testing.h"

#include <QImage>
#include <QPainter>
#include <QSet>

namespace veltram::test {
namespace {

using art::ArtOp;
using art::RecordingCanvas;

const QStringList figureKeys{"male-front", "male-back", "female-front", "female-back"};

// Throws where a set is missing, since an ASSERT cannot be used in a function that returns a
// value. The reference outlives the local variable, so the loader has to hold on to the set.
const art::AnatomySet& asset() {
    const auto set = art::anatomySet();
    if (!set)
        throw std::runtime_error("the muscle figures' asset did not load");
    return *set;
}

TEST(MuscleAnatomy, TheAssetHoldsFourFiguresWithTheirRegionsInsideTheBody) {
    const art::AnatomySet& set = asset();
    EXPECT_EQ(set.keys(), QStringList({"female-back", "female-front", "male-back", "male-front"}));
    for (const QString& key : figureKeys) {
        SCOPED_TRACE(key.toStdString());
        const art::Anatomy& figure = set[key];
        EXPECT_TRUE(QRectF(0, 0, 1024, 1536).contains(figure.outline.boundingRect()));
        // The bounds leave 4 units around the outline, which is wider than half of the 5 unit line
        // drawn around a selected region.
        EXPECT_EQ(figure.bounds, figure.outline.boundingRect().adjusted(-4, -4, 4, 4));
        EXPECT_GE(figure.muscles.size(), 9);
        // The regions are a list of pairs, which would allow a group twice; the set catches that.
        QSet<MuscleGroup> groups;
        for (const auto& [group, path] : figure.muscles) {
            EXPECT_FALSE(groups.contains(group));
            groups.insert(group);
            // A region is cut to the body, so every one of its points lies on or in the outline.
            for (int i = 0; i < path.elementCount(); i += 7)
                EXPECT_TRUE(figure.outline.boundingRect().contains(QPointF(path.elementAt(i))));
        }
        const bool front = key.endsWith("front");
        EXPECT_EQ(groups.contains(MuscleGroup::chest), front);
        EXPECT_EQ(groups.contains(MuscleGroup::glutes), !front);
        EXPECT_TRUE(groups.contains(MuscleGroup::shoulders));
        EXPECT_TRUE(groups.contains(MuscleGroup::forearms));
        EXPECT_TRUE(groups.contains(MuscleGroup::calves));
    }
}

TEST(MuscleAnatomy, TheBodyImagesAreDecodedAsWebPInGreyscale) {
    EXPECT_TRUE(art::anatomyImagesSupported());
    for (const QString& key : figureKeys) {
        SCOPED_TRACE(key.toStdString());
        const QImage image = art::decodeAnatomyImage(key);
        ASSERT_FALSE(image.isNull());
        // The exact comparison works because equal ratios of whole numbers divide to the same
        // double, whatever the size of the image.
        EXPECT_EQ(double(image.width()) / image.height(), 1024.0 / 1536);
        const QColor chestHeight = image.pixelColor(image.width() / 2, image.height() * 2 / 5);
        EXPECT_EQ(chestHeight.red(), chestHeight.green());
        EXPECT_EQ(chestHeight.green(), chestHeight.blue());
        EXPECT_EQ(chestHeight.alpha(), 255);
        EXPECT_EQ(image.pixelColor(4, 4).alpha(), 0);
    }
    EXPECT_TRUE(art::decodeAnatomyImage("male-side").isNull());
}

// A figure draws its body at a few hundred pixels: decoded at that size on a worker, and kept.
TEST(MuscleAnatomy, TheBodyImagesAreDecodedAtTheSizeTheyAreDrawnAt) {
    // 214 by 321 is exactly 2 to 3, the shape of the full image, so nothing is stretched.
    const QSize drawn(214, 321);
    const QImage full = art::decodeAnatomyImage("female-back");
    const QImage image = await(art::anatomyImage("female-back", drawn));
    ASSERT_EQ(image.size(), drawn);
    const QColor waist = image.pixelColor(drawn.width() / 2, drawn.height() * 2 / 5);
    EXPECT_EQ(waist.red(), waist.blue());
    EXPECT_EQ(waist.alpha(), 255);
    // The same body, only smaller: as light on the whole.
    const auto meanLevel = [](const QImage& body) {
        double sum = 0;
        double weight = 0;
        for (int y = 0; y < body.height(); ++y) {
            for (int x = 0; x < body.width(); ++x) {
                const QColor pixel = body.pixelColor(x, y);
                sum += pixel.red() * pixel.alphaF();
                weight += pixel.alphaF();
            }
        }
        return sum / weight;
    };
    EXPECT_NEAR(meanLevel(image), meanLevel(full), 4);
    // An equal cache key means the same image data was handed out again; a second decoding would
    // have a key of its own.
    EXPECT_EQ(await(art::anatomyImage("female-back", drawn)).cacheKey(), image.cacheKey())
        << "kept";
    EXPECT_EQ(await(art::anatomyImage("female-back", drawn / 2)).size(), drawn / 2);
    EXPECT_TRUE(await(art::anatomyImage("male-side", drawn)).isNull());
}

/// A point just inside and one just outside the region's border, along the line from its centre
/// through its corner furthest that way.
std::pair<QPointF, QPointF> acrossTheBorder(const QPainterPath& region, QPointF way) {
    // Uses the first polygon only, so the region must not be empty. The direction merely picks the
    // corner, the first one on a tie; the step of 3 units then follows the line from the centre to
    // it. For a square from 0 to 10 and the way down, the corner is (10, 10) and the points are
    // about (7.88, 7.88) and (12.12, 12.12).
    const QPolygonF polygon = region.toFillPolygons().first();
    const QPointF centre = polygon.boundingRect().center();
    QPointF corner = polygon.first();
    const auto reach = [&](QPointF point) { return QPointF::dotProduct(point - centre, way); };
    for (const QPointF& point : polygon)
        if (reach(point) > reach(corner))
            corner = point;
    const QPointF out = corner - centre;
    const qreal length = std::hypot(out.x(), out.y());
    return {corner - out / length * 3, corner + out / length * 3};
}

TEST(MuscleAnatomy, ATapAtARegionsBorderFindsItInsideAndNotOutside) {
    const art::AnatomySet& set = asset();
    const QPointF up(0, -1), down(0, 1), outward(-1, 0);
    const struct {
        const char* key;
        MuscleGroup group;
        QPointF way;
    } cases[] = {{"male-front", MuscleGroup::chest, down},
                 {"male-front", MuscleGroup::quadriceps, outward},
                 {"male-front", MuscleGroup::biceps, outward},
                 {"male-back", MuscleGroup::upperBack, up},
                 {"male-back", MuscleGroup::hamstrings, outward},
                 {"female-front", MuscleGroup::abs, down},
                 {"female-back", MuscleGroup::glutes, outward},
                 {"female-back", MuscleGroup::calves, outward}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.key);
        SCOPED_TRACE(enumName(example.group).toStdString());
        const art::Anatomy& figure = set[example.key];
        const QPainterPath* region = figure.region(example.group);
        ASSERT_TRUE(region);
        const auto [inside, outside] = acrossTheBorder(*region, example.way);
        EXPECT_EQ(figure.regionAt(inside), example.group);
        // The point outside may lie in a neighbouring region or in none, so only the group itself
        // is ruled out.
        EXPECT_NE(figure.regionAt(outside), example.group);
    }
    // Between the feet there is no region.
    EXPECT_FALSE(set["male-front"].regionAt({512, 1450}));
}

// Writes the corners as one flat list of x and y: square(10, 10, 100) gives
// [10,10,110,10,110,110,10,110].
QByteArray square(qreal x, qreal y, qreal side) {
    return QString("[%1,%2,%3,%2,%3,%4,%1,%4]").arg(x).arg(y).arg(x + side).arg(y + side).toUtf8();
}

// Chest covers 10 to 110 and abs 60 to 160 both ways, so they share the square from 60 to 110. The
// biceps are two separate squares in one region.
art::AnatomySet overlapping() {
    const QByteArray figure = "{\"outline\":[" + square(0, 0, 200) + "],\"muscles\":{\"chest\":["
                              + square(10, 10, 100) + "],\"abs\":[" + square(60, 60, 100)
                              + "],\"biceps\":[" + square(150, 10, 20) + "," + square(10, 150, 20)
                              + "]}}";
    return art::parseAnatomySet("{\"male-front\":" + figure + "}");
}

TEST(MuscleAnatomy, WhereRegionsOverlapTheLaterOneInTheFileIsFound) {
    const art::Anatomy figure = overlapping()["male-front"];
    ASSERT_EQ(figure.muscles.size(), 3);
    // The order of the file has to survive parsing. With sorted keys chest would come last and win
    // at (80, 80) in place of abs.
    EXPECT_EQ(figure.muscles[0].first, MuscleGroup::chest);
    EXPECT_EQ(figure.regionAt({80, 80}), MuscleGroup::abs);
    EXPECT_EQ(figure.regionAt({30, 30}), MuscleGroup::chest);
    // One group, several polygons.
    EXPECT_EQ(figure.regionAt({155, 15}), MuscleGroup::biceps);
    EXPECT_EQ(figure.regionAt({15, 155}), MuscleGroup::biceps);
    EXPECT_FALSE(figure.regionAt({190, 190}));
    EXPECT_EQ(figure.bounds, QRectF(-4, -4, 208, 208));
}

TEST(MuscleAnatomy, AnythingButASetOfFiguresIsRefusedWhole) {
    const QByteArray good = "{\"outline\":[[0,0,10,0,10,10]],\"muscles\":{}}";
    // Each text has one kind of mistake, among them a stray entry beside a valid figure, an
    // unknown group, a number in quotes and an odd count of coordinates. One bad part must refuse
    // the whole set, never drop out quietly.
    const QByteArray cases[] = {
        "{\"male-front\":",
        "[]",
        "{\"male-front\":" + good + ",\"extra\":3}",
        "{\"male-front\":{\"muscles\":{}}}",
        "{\"male-front\":{\"outline\":[],\"muscles\":[]}}",
        "{\"male-front\":{\"outline\":[],\"muscles\":{\"neck\":[]}}}",
        "{\"male-front\":{\"outline\":[[0,0,\"1\",0]],\"muscles\":{}}}",
        "{\"male-front\":{\"outline\":[[0,0,10,0,10]],\"muscles\":{}}}",
        "{\"male-front\":{\"outline\":[0,0,10,0],\"muscles\":{}}}",
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(art::parseAnatomySet(text), FormatError);
    }
    // The same figure alone is accepted, as are fractions, exponents and a group without polygons,
    // which still counts as a region.
    EXPECT_EQ(art::parseAnatomySet("{\"male-front\":" + good + "}").size(), 1);
    EXPECT_EQ(art::parseAnatomySet("{\"male-front\":{\"outline\":[[0.5,0,10,0,10,1e1]],"
                                   "\"muscles\":{\"abs\":[]}}}")["male-front"]
                  .muscles.size(),
              1);
}

TEST(MuscleAnatomy, AToneComparesAValueWithTheLargest) {
    // Tone 0 is for nothing, 1 reaches up to half of the largest, 2 lies above half and 3 starts
    // at the largest. Zero is decided first, or 0 of 0 would count as the largest.
    const struct {
        double value;
        double largest;
        int tone;
    } cases[] = {{0, 0, 0},     {0, 10, 0},    {1, 10, 1},  {5, 10, 1},
                 {5.01, 10, 2}, {9.99, 10, 2}, {10, 10, 3}, {12, 10, 3}};
    for (const auto& example : cases)
        EXPECT_EQ(art::muscleTone(example.value, example.largest), example.tone)
            << example.value << " of " << example.largest;
    EXPECT_EQ(art::muscleToneColor(0), QColor::fromRgba(0xFFA95659));
    EXPECT_EQ(art::muscleToneColor(3), QColor::fromRgba(0xFFFFAD60));
}

QList<ArtOp> fills(const RecordingCanvas& canvas, ArtOp::Kind kind = ArtOp::Kind::fill) {
    QList<ArtOp> found;
    for (const ArtOp& op : canvas.ops())
        if (op.kind == kind)
            found.append(op);
    return found;
}

// QColor compares its parts exactly and stores alpha in 16 bits, so the opacity has to be set as
// the same fraction; a rounded 8-bit alpha would not compare equal.
QColor translucent(QRgb colour) {
    QColor shown = QColor::fromRgba(colour);
    shown.setAlphaF(0.75);
    return shown;
}

TEST(MuscleAnatomy, RegionsArePaintedByToneAndTheSelectedOneIsOutlined) {
    const art::Anatomy figure = overlapping()["male-front"];
    using P = art::RegionPaint;
    // The values are indexed by the number of the muscle group, so the array's 15 places must
    // cover each group used.
    std::array<double, 15> chestOnly{};
    chestOnly[std::size_t(MuscleGroup::chest)] = 20;
    std::array<double, 15> mixed{};
    mixed[std::size_t(MuscleGroup::chest)] = 10;
    mixed[std::size_t(MuscleGroup::abs)] = 5;
    mixed[std::size_t(MuscleGroup::biceps)] = 10;
    // Fills come in the file's order: chest, abs, biceps, with the two biceps squares as one fill.
    // In the mixed case the largest is 10, so abs with 5 is exactly half and gets tone 1. Calves
    // have no region in this figure, so selecting them draws no outline.
    const struct {
        const char* name;
        P paint;
        QList<QRgb> filled;
        bool outlined;
    } cases[] = {
        {"nothing counted", {}, {0xFFA95659, 0xFFA95659, 0xFFA95659}, false},
        {"the picker's chest", {chestOnly, {}, MuscleGroup::chest, true}, {0xFFFFAD60}, true},
        {"only the selected, none selected", {chestOnly, {}, std::nullopt, true}, {}, false},
        {"tones by value",
         {mixed, {}, MuscleGroup::abs, false},
         {0xFFFFAD60, 0xFF6997BB, 0xFFFFAD60},
         true},
        {"a selection without a region",
         {chestOnly, {}, MuscleGroup::calves, false},
         {0xFFFFAD60, 0xFFA95659, 0xFFA95659},
         false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        RecordingCanvas canvas;
        art::paintRegions(canvas, figure, example.paint);
        QList<QColor> colours;
        for (const ArtOp& op : fills(canvas))
            colours.append(op.color);
        QList<QColor> expected;
        for (const QRgb colour : example.filled)
            expected.append(translucent(colour));
        EXPECT_EQ(colours, expected);
        const QList<ArtOp> strokes = fills(canvas, ArtOp::Kind::stroke);
        ASSERT_EQ(strokes.size(), example.outlined ? 1 : 0);
        if (example.outlined) {
            EXPECT_EQ(strokes[0].color, QColor::fromRgba(0xFFFFEDCE));
            EXPECT_EQ(strokes[0].width, 5);
        }
    }
    // Image space is moved so that the bounds' corner is the origin.
    RecordingCanvas moved;
    art::paintRegions(moved, figure, {});
    // The bounds start at (-4, -4), so the chest's corner moves from (10, 10) to (14, 14) and its
    // size stays 100.
    EXPECT_EQ(fills(moved).first().path.boundingRect(), QRectF(14, 14, 100, 100));
}

TEST(MuscleAnatomy, EachFigureTakesItsOwnShoulderValue) {
    const art::Anatomy& front = asset()["male-front"];
    std::array<double, 15> values{};
    // The chest holds the largest value at 8 whatever the shoulder gets, so the tones are 3 of 8
    // for tone 1 and 6 of 8 for tone 2.
    values[std::size_t(MuscleGroup::chest)] = 8;
    values[std::size_t(MuscleGroup::shoulders)] = 8;
    const auto shoulderColour = [&](std::optional<double> shoulder) {
        RecordingCanvas canvas;
        art::paintRegions(canvas, front, {.values = values, .shoulder = shoulder});
        // Without the selected-only flag each region makes one fill, so a region's index is also
        // the index of its fill.
        for (qsizetype i = 0; i < front.muscles.size(); ++i)
            if (front.muscles[i].first == MuscleGroup::shoulders)
                return fills(canvas).at(i).color;
        return QColor();
    };
    EXPECT_EQ(shoulderColour(std::nullopt), translucent(0xFFFFAD60));
    EXPECT_EQ(shoulderColour(3), translucent(0xFF6997BB));
    EXPECT_EQ(shoulderColour(6), translucent(0xFF52BCA6));
    // A given 0 counts as a value; only a missing one falls back to the shoulder entry of the
    // array.
    EXPECT_EQ(shoulderColour(0), translucent(0xFFA95659));
}

TEST(MuscleAnatomy, TheFiguresHeightFollowsTheWidthWithinItsBounds) {
    // 273 is 0.91 of 300. The same share of 100 would be 91 and of 1000 would be 910, so those two
    // end at the limits of 195 and 320.
    EXPECT_EQ(art::muscleFigureHeight(100), 195);
    EXPECT_EQ(art::muscleFigureHeight(300), 273);
    EXPECT_EQ(art::muscleFigureHeight(1000), 320);
}

} // namespace
} // namespace veltram::test
