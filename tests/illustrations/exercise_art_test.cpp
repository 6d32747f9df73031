/*
 * Records an exercise picture as a list of calls, fills and strokes and compares it with worked
 * coordinates, colours and orders. A test builds a guide, has it painted on a recording canvas, by
 * default at 180 by 160, and reads the points of the named calls or the shapes that follow them.
 * Order carries meaning: a call is recorded ahead of the shapes it makes, so the helpers find an
 * arrow or a body part by the call before it. Other tests drive the drawing kit directly, or paint
 * real images and look at their pixels and at the pictures kept between calls.
 */
#include "illustrations/art_cache.h"
#include "illustrations/exercise_art.h"
#include "workouts/workout_catalog.h"

#include "tests/support/testing.h"

#include <QImage>
#include <QPainter>

namespace veltram::test {
namespace {

using art::ArtOp;
using art::RecordingCanvas;

/// Records the picture of the guide at the design size, so canvas units are design units.
std::unique_ptr<RecordingCanvas> record(const ExerciseGuide& guide, bool atEnd,
                                        const MuscleProfile& muscles = {},
                                        QSizeF size = {180, 160}) {
    auto canvas = std::make_unique<RecordingCanvas>();
    art::paintExerciseArt(*canvas, size, guide, atEnd, muscles);
    return canvas;
}

// Fields not named in the initializer, such as the image id, stay at their defaults, so a guide
// made here is told apart only by these five values.
ExerciseGuide guide(GuidePose pose, GuideGear gear, GuideSetup setup = GuideSetup::standard,
                    GuideGrip grip = GuideGrip::standard, bool perSide = false) {
    return {.pose = pose, .gear = gear, .setup = setup, .grip = grip, .perSide = perSide};
}

/// The kit's calls of the drawing in order, without the floor.
QStringList callNames(const RecordingCanvas& canvas) {
    QStringList names;
    for (const ArtOp& op : canvas.ops())
        if (op.kind == ArtOp::Kind::call && op.what != "floor")
            names.append(op.what);
    return names;
}

// The sizes must match before the loop may index both lists; a mismatch ends this helper but not
// the test that called it. The tolerance of 0.01 goes with expected values written to two
// decimals, such as 73.98.
void expectPoints(const QList<QPointF>& actual, const QList<QPointF>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 0.01);
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 0.01);
    }
}

// Puts the points in the order in which the "person" call records them: shoulder, hip, the arm's
// joint and end, the leg's joint and end, then the foot. The first six are positions. The foot is
// a small vector such as (8, 0), which is why the bounds check over the catalog leaves it out.
QList<QPointF> personPoints(QPointF shoulder, QPointF hip, art::Limb arm, art::Limb leg,
                            QPointF foot = {8, 0}) {
    return {shoulder, hip, arm.joint, arm.end, leg.joint, leg.end, foot};
}

/// The first two strokes after the kit's arrow call: the shaft and the head.
std::pair<QPainterPath, QPainterPath> arrowStrokes(const RecordingCanvas& canvas) {
    const QList<ArtOp>& ops = canvas.ops();
    // Only the first "motion" call counts, and at() needs two more operations after it. Without an
    // arrow the result is two empty paths, which the element count check in expectSegment then
    // reports.
    for (qsizetype i = 0; i < ops.size(); ++i)
        if (ops[i].kind == ArtOp::Kind::call && ops[i].what == "motion")
            return {ops.at(i + 1).path, ops.at(i + 2).path};
    return {};
}

// Compares only the first two elements, the start and the first line end, so a longer path passes
// as long as it begins with this segment.
void expectSegment(const QPainterPath& path, QPointF from, QPointF to) {
    ASSERT_GE(path.elementCount(), 2);
    expectPoints({path.elementAt(0), path.elementAt(1)}, {from, to});
}

TEST(ExerciseArt, TheHipThrustIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide thrust =
        guide(GuidePose::hipBridge, GuideGear::barbell, GuideSetup::supported);
    const auto start = record(thrust, false);
    EXPECT_EQ(callNames(*start),
              QStringList({"frame", "pad", "person", "torso", "load barbell edgeOn"}));
    expectPoints(start->calls("pad").first().points, {{25, 91}, {59, 91}});
    // The frame runs down from the pad's height at y = 91 to the floor at y = 144, then along it;
    // y grows downwards throughout.
    expectPoints(start->calls("frame").first().points, {{33, 91}, {33, 144}, {58, 144}});
    expectPoints(
        start->calls("person").first().points,
        personPoints({54, 83}, {91, 125}, {{73.98, 113.68}, {96, 119}}, {{118, 109}, {123, 142}}));
    // Only the first point of the load is compared. The bar rests 8 units above the hip: 125 - 8 =
    // 117 here, and 85 - 8 = 77 at the end of the lift.
    expectPoints({start->calls("load barbell edgeOn").first().points.first()}, {{91, 117}});

    const auto end = record(thrust, true);
    EXPECT_EQ(callNames(*end),
              QStringList({"frame", "pad", "person", "torso", "load barbell edgeOn", "motion"}));
    // The shoulder stays at (54, 83) and the leg's end at (123, 142) in both phases; the hip rises
    // by 40 units between them.
    expectPoints(
        end->calls("person").first().points,
        personPoints({54, 83}, {87, 85}, {{71.82, 92.08}, {92, 79}}, {{120, 90}, {123, 142}}));
    expectPoints({end->calls("load barbell edgeOn").first().points.first()}, {{87, 77}});
    // The call takes the hip's start, the hip's end and an offset. Moving both points 23 to the
    // right gives the shaft from (114, 125) to (110, 85), whose length of about 40.2 is under the
    // limit of 45 and so stays as it is.
    expectPoints(end->calls("motion").first().points, {{91, 125}, {87, 85}, {23, 0}});
    const auto [shaft, head] = arrowStrokes(*end);
    expectSegment(shaft, {114, 125}, {110, 85});
    ASSERT_EQ(head.elementCount(), 3);
    // The head's outer points lie 6 units back from the tip along the shaft and 3.8 to either
    // side. Going back from (110, 85) gives about (110.6, 90.97), and the two sideways steps lead
    // to (114.38, 90.59) and (106.82, 91.35).
    EXPECT_NEAR(head.elementAt(0).x, 114.38, 0.01);
    EXPECT_NEAR(head.elementAt(0).y, 90.59, 0.01);
    EXPECT_NEAR(head.elementAt(2).x, 106.82, 0.01);
    EXPECT_NEAR(head.elementAt(2).y, 91.35, 0.01);
}

TEST(ExerciseArt, TheSeatedCableRowIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide row =
        guide(GuidePose::row, GuideGear::cable, GuideSetup::seated, GuideGrip::neutral);
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd);
        const auto drawn = record(row, atEnd);
        const QPointF hand = atEnd ? QPointF(95, 91) : QPointF(142, 91);
        // The second "frame" is the column, which the pulley draws within its own call, so it
        // comes straight after "pulley". Adding a frame or pad ahead of the pulley would shift the
        // indices used with at(1) below.
        QStringList expected{"frame", "pad", "pulley", "frame", "pad", "person", "torso", "grip"};
        if (atEnd)
            expected.append("motion");
        EXPECT_EQ(callNames(*drawn), expected);
        expectPoints(drawn->calls("frame").first().points, {{70, 143}, {70, 113}, {103, 113}});
        // The cable runs from the wheel to the hand, so its second point follows the hand from x =
        // 142 to x = 95 while the wheel stays in place.
        expectPoints(drawn->calls("pulley").first().points, {{161, 103}, hand});
        // The column of the cable station always rises to y = 26.
        expectPoints(drawn->calls("frame").at(1).points, {{161, 26}, {161, 144}});
        expectPoints(drawn->calls("pad").at(1).points, {{151, 132}, {143, 118}});
        expectPoints(drawn->calls("person").first().points,
                     personPoints({80, 62}, {77, 103},
                                  {atEnd ? QPointF(63, 87) : QPointF(110, 84), hand},
                                  {{111, 110}, {143, 128}}));
        // The neutral handle is a short slanted line through the hand, given relative to it, so it
        // moves along with the pull.
        expectPoints(drawn->calls("grip").first().points,
                     {hand + QPointF(-3, -5), hand + QPointF(4, 4)});
    }
    const auto end = record(row, true);
    expectPoints(end->calls("motion").first().points, {{142, 91}, {95, 91}, {0, -12}});
    const auto [shaft, head] = arrowStrokes(*end);
    // The hand travels 47 units, from x = 142 to x = 95, and the arrow is cut to 45 about the same
    // middle: 118.5 + 22.5 = 141 and 118.5 - 22.5 = 96. The offset of -12 lifts it from y = 91 to
    // y = 79.
    expectSegment(shaft, {141, 79}, {96, 79});
    expectPoints({head.elementAt(0), head.elementAt(2)}, {{102, 75.2}, {102, 82.8}});
}

TEST(ExerciseArt, TheBenchPressIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide bench = guide(GuidePose::benchPress, GuideGear::barbell);
    const auto start = record(bench, false);
    EXPECT_EQ(callNames(*start), QStringList({"frame", "frame", "pad", "frame", "person", "torso",
                                              "load barbell edgeOn"}));
    // The two legs of the bench end at the heights of the pad's ends, 94.48 and 91.26, and stand 8
    // and 6 units in from them: 64.44 + 8 = 72.44 and 135.28 - 6 = 129.28.
    expectPoints(start->calls("frame").at(0).points, {{72.44, 143}, {72.44, 94.48}});
    expectPoints(start->calls("frame").at(1).points, {{129.28, 143}, {129.28, 91.26}});
    // The pad runs parallel to the trunk and 6 units below it. Both drop 2 units in 44, so a
    // change of the shoulder or the hip moves the pad and the legs under it as well.
    expectPoints(start->calls("pad").first().points, {{64.44, 94.48}, {135.28, 91.26}});
    expectPoints(start->calls("frame").at(2).points, {{145, 143}, {145, 38}, {135, 38}});
    expectPoints(start->calls("person").first().points,
                 personPoints({119, 86}, {75, 88}, {{104, 102}, {107, 81}}, {{52, 101}, {53, 139}},
                              {10, 2}));
    expectPoints({start->calls("load barbell edgeOn").first().points.first()}, {{107, 81}});
    const auto end = record(bench, true);
    expectPoints(end->calls("person").first().points,
                 personPoints({119, 86}, {75, 88}, {{116.35, 61.09}, {114, 39}},
                              {{52, 101}, {53, 139}}, {10, 2}));
    // The bar sits exactly in the hand in both phases, and the arrow below takes the same two hand
    // positions, shifted 13 to the right.
    expectPoints({end->calls("load barbell edgeOn").first().points.first()}, {{114, 39}});
    expectPoints(end->calls("motion").first().points, {{107, 81}, {114, 39}, {13, 0}});
}

TEST(ExerciseArt, TheBackSquatIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide squat = guide(GuidePose::squat, GuideGear::barbell);
    const auto start = record(squat, false);
    EXPECT_EQ(callNames(*start), QStringList({"person", "torso", "load barbell edgeOn"}));
    expectPoints(start->calls("person").first().points,
                 personPoints({87, 53}, {87, 91}, {{72, 69}, {82, 50}}, {{90, 118}, {88, 141}}));
    // The bar keeps its place relative to the shoulder, 4 to the left and 4 up: (87, 53) gives
    // (83, 49), and (89, 66) at the bottom gives (85, 62).
    expectPoints({start->calls("load barbell edgeOn").first().points.first()}, {{83, 49}});
    const auto end = record(squat, true);
    expectPoints(end->calls("person").first().points,
                 personPoints({89, 66}, {73, 106}, {{73, 82}, {84, 63}}, {{101, 116}, {88, 141}}));
    expectPoints({end->calls("load barbell edgeOn").first().points.first()}, {{85, 62}});
    // This arrow has fixed points beside the figure and no offset. Its 35 units are not the hip's
    // travel, which is 15, from y = 91 to y = 106.
    expectPoints(end->calls("motion").first().points, {{144, 63}, {144, 98}, {0, 0}});
}

/// The guides of the catalog with the muscles of their presets.
QList<std::pair<const ExerciseGuide*, const WorkoutPreset*>> catalogGuides() {
    // The list holds addresses and not copies, so the catalog's presets and guides must outlive
    // it. Presets without a guide are passed over, and the order is that of the catalog.
    QList<std::pair<const ExerciseGuide*, const WorkoutPreset*>> guides;
    for (const WorkoutPreset& preset : workoutPresets())
        if (const ExerciseGuide* found = workoutExerciseGuide(preset.name()))
            guides.append({found, &preset});
    return guides;
}

TEST(ExerciseArt, EveryPoseBelongsToTheFamilyThatDrawsIt) {
    using enum GuidePose;
    using art::PoseFamily;
    // The table names 7 + 15 + 7 + 14 = 43 poses. The sum is compared with the size of the enum,
    // so a new pose fails the test until it is entered here under its family.
    const std::map<PoseFamily, QList<GuidePose>> families = {
        {PoseFamily::legs,
         {squat, deadlift, hipHinge, legPress, legExtension, legCurl, nordicCurl}},
        {PoseFamily::upper,
         {benchPress, chestFly, cableFly, pushUp, dip, overheadPress, landminePress, frontRaise,
          lateralRaise, reverseFly, facePull, pushdown, overheadExtension, lyingExtension,
          armKickback}},
        {PoseFamily::pull, {row, pulldown, pullUp, shrug, curl, wristCurl, pullover}},
        {PoseFamily::support,
         {hipBridge, calfRaise, hipAbduction, hipAdduction, kickback, stepUp, lunge, lateralLunge,
          backExtension, crunch, legRaise, rollout, pallofPress, rotation}},
    };
    qsizetype count = 0;
    for (const auto& [family, poses] : families) {
        count += poses.size();
        for (const GuidePose pose : poses) {
            SCOPED_TRACE(enumName(pose).toStdString());
            EXPECT_EQ(art::poseFamily(pose), family);
        }
    }
    EXPECT_EQ(count, qsizetype(enumValues<GuidePose>().size()));
}

TEST(ExerciseArt, EveryGuideDrawsAPersonInBothPhasesAndAnArrowOnlyAtTheEnd) {
    const auto guides = catalogGuides();
    // The number is tied to the catalog: adding or removing a preset with a guide means changing
    // it here. It also keeps the loop from passing on an empty list.
    ASSERT_EQ(guides.size(), 153);
    const QRectF design(0, 0, 180, 160);
    for (const auto& [found, preset] : guides) {
        SCOPED_TRACE(found->imageId.toStdString());
        const auto start = record(*found, false, preset->muscles());
        const auto end = record(*found, true, preset->muscles());
        ASSERT_EQ(start->calls("torso").size(), 1);
        ASSERT_EQ(end->calls("torso").size(), 1);
        EXPECT_TRUE(start->calls("motion").isEmpty());
        EXPECT_FALSE(end->calls("motion").isEmpty());
        EXPECT_EQ(start->depth(), 0);
        EXPECT_EQ(end->depth(), 0);
        // Something moves between the phases, and the person stays within the picture.
        const auto drawing = [](const RecordingCanvas& drawn) {
            QList<std::pair<QString, QList<QPointF>>> calls;
            for (const ArtOp& op : drawn.ops())
                if (op.kind == ArtOp::Kind::call && op.what != "motion")
                    calls.append({op.what, op.points});
            return calls;
        };
        EXPECT_NE(drawing(*start), drawing(*end));
        for (const RecordingCanvas* drawn : {start.get(), end.get()}) {
            for (const ArtOp& op : drawn->ops()) {
                if (op.kind != ArtOp::Kind::call || !op.what.startsWith("person"))
                    continue;
                // Takes the shoulder, the hip and both limbs. The seventh point is a vector and
                // not a place in the picture.
                for (const QPointF& point : op.points.mid(0, 6))
                    EXPECT_TRUE(design.contains(point)) << point.x() << ", " << point.y();
            }
        }
    }
}

TEST(ExerciseArt, TheDesignSpaceIsScaledToFitAndCentred) {
    const ExerciseGuide squat = guide(GuidePose::squat, GuideGear::barbell);
    // The scale is the smaller of width / 180 and height / 160, here 2 in each case, and the rest
    // is split evenly. At 360 by 400 there are 80 units to spare, so the floor at 144 lands on 40
    // + 288 = 328; at 540 by 320 there are 180, so its left end at 12 lands on 90 + 24 = 114.
    const struct {
        QSizeF size;
        qreal floorY;
        qreal left;
    } cases[] = {{{360, 320}, 288, 24}, {{360, 400}, 328, 24}, {{540, 320}, 288, 114}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.size.height());
        const auto drawn = record(squat, false, {}, example.size);
        const QList<ArtOp>& ops = drawn->ops();
        // The background fills the whole size, the floor follows its call.
        ASSERT_EQ(ops.at(1).kind, ArtOp::Kind::fill);
        EXPECT_EQ(ops.at(1).path.boundingRect(), QRectF(QPointF(), example.size));
        EXPECT_EQ(ops.at(1).color, QColor::fromRgba(art::palette::background));
        // The order is fixed: the background fill, then the floor's call, then the floor's line.
        // The line is 156 design units long and 1.5 wide, so 312 and 3 at twice the size.
        ASSERT_EQ(ops.at(2).what, "floor");
        const QPainterPath floor = ops.at(3).path;
        expectSegment(floor, {example.left, example.floorY}, {example.left + 312, example.floorY});
        EXPECT_NEAR(ops.at(3).width, 3, 1e-9);
    }
    // An empty size leaves no scale to draw with, and the painter stops before the person.
    EXPECT_TRUE(record(squat, false, {}, {0, 0})->calls("person").isEmpty());
}

TEST(ExerciseArt, AnArrowIsClampedAndCentredBetweenItsPoints) {
    const ExerciseGuide any = guide(GuidePose::squat, GuideGear::none);
    const MuscleProfile none;
    // Lengths are held between 12 and 45: a travel of 5 is stretched to 12, 100 is cut to 45 and
    // 20 stays. A travel of 2 is too short to show and gives no arrow.
    const struct {
        QPointF to;
        std::optional<qreal> length;
    } cases[] = {{{2, 0}, std::nullopt},
                 {{5, 0}, 12},
                 {{30, 40}, 50.0 > 45 ? 45 : 50},
                 {{100, 0}, 45},
                 {{0, 20}, 20}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.to.x());
        RecordingCanvas canvas;
        art::Art kit(canvas, any, none);
        kit.motion({10, 10}, QPointF(10, 10) + example.to, {0, 3});
        if (!example.length) {
            // Not even the call is recorded, so a test may take a missing "motion" call as a
            // missing arrow.
            EXPECT_TRUE(canvas.ops().isEmpty());
            continue;
        }
        const auto [shaft, head] = arrowStrokes(canvas);
        const QPointF tail = shaft.elementAt(0);
        const QPointF tip = shaft.elementAt(1);
        EXPECT_NEAR(std::hypot(tip.x() - tail.x(), tip.y() - tail.y()), *example.length, 1e-9);
        const QPointF centre = (tail + tip) / 2;
        // Stretching and cutting work about the middle of the travel, and the offset is added
        // afterwards. For (100, 0) the middle is (60, 13), so the shaft runs from x = 37.5 to x =
        // 82.5.
        const QPointF expected = QPointF(10, 10) + example.to / 2 + QPointF(0, 3);
        EXPECT_NEAR(centre.x(), expected.x(), 1e-9);
        EXPECT_NEAR(centre.y(), expected.y(), 1e-9);
        EXPECT_EQ(QPointF(head.elementAt(1)), tip);
    }
}

TEST(ExerciseArt, ACableColumnAlwaysStandsOnTheFloorAndRisesToItsWheel) {
    const ExerciseGuide any = guide(GuidePose::row, GuideGear::cable);
    const MuscleProfile none;
    // The top depends on the wheel's height: for a wheel at 133 the column goes up to 26, for one
    // at 20 it ends level with the wheel, and for one at 5 it stops at 12. The foot is at 144 each
    // time.
    const struct {
        QPointF anchor;
        qreal top;
    } cases[] = {{{26, 133}, 26}, {{152, 5}, 12}, {{40, 20}, 20}};
    for (const auto& example : cases) {
        RecordingCanvas canvas;
        art::Art kit(canvas, any, none);
        kit.pulley(example.anchor, {{100, 100}});
        expectPoints(canvas.calls("frame").first().points,
                     {{example.anchor.x(), example.top}, {example.anchor.x(), 144}});
    }
}

TEST(ExerciseArt, OnlyBarsDumbbellsPlatesAndRollersCarryALoad) {
    using enum GuideGear;
    const MuscleProfile noMuscles;
    // Asking for the load of such gear records nothing at all, not even the call, so a pose may
    // pass its gear on without looking at it first.
    for (const GuideGear gear : {cable, machine, rope, landmine, tBar, parallelBars, pullupBar,
                                 sliders, GuideGear::none}) {
        RecordingCanvas canvas;
        const ExerciseGuide shown = guide(GuidePose::curl, gear);
        art::Art kit(canvas, shown, noMuscles);
        kit.load(gear, {50, 50}, 0, true);
        EXPECT_TRUE(canvas.ops().isEmpty()) << enumName(gear).toStdString();
    }
    const auto firstShape = [&](GuidePose pose, GuideGear gear, bool edgeOn) {
        RecordingCanvas canvas;
        const ExerciseGuide shown = guide(pose, gear);
        art::Art kit(canvas, shown, noMuscles);
        kit.load(gear, {50, 50}, 0, edgeOn);
        // Operation 0 is the kit's own call, so the first shape is at index 1. This holds only for
        // gear that draws something; for the gear in the loop above, at(1) would be out of range.
        // The operation is returned as a copy because the canvas ends with the lambda.
        return canvas.ops().at(1);
    };
    // Plates and rollers are discs whatever `edgeOn` says.
    for (const GuideGear gear : {plate, roller}) {
        const ArtOp disc = firstShape(GuidePose::frontRaise, gear, false);
        EXPECT_EQ(disc.kind, ArtOp::Kind::fill);
        EXPECT_NEAR(disc.path.boundingRect().width(), gear == roller ? 16 : 18, 1e-6);
    }
    // A bench press bar seen end-on shows its end and a narrowed disc further along.
    const ArtOp barEnd = firstShape(GuidePose::benchPress, barbell, true);
    EXPECT_EQ(barEnd.kind, ArtOp::Kind::stroke);
    // Around the hand at (50, 50) the bar runs from (4, 2) in front to (-14, -8) behind, and the
    // disc checked below is centred over that far end at x = 36.
    expectSegment(barEnd.path, {54, 52}, {36, 42});
    RecordingCanvas bench;
    const ExerciseGuide pressed = guide(GuidePose::benchPress, barbell);
    art::Art kit(bench, pressed, noMuscles);
    kit.load(barbell, {50, 50}, 0, true);
    const QRectF narrowed = bench.ops().at(2).path.boundingRect();
    EXPECT_NEAR(narrowed.width(), 18 * 0.78, 1e-6);
    EXPECT_NEAR(narrowed.center().x(), 36, 1e-6);
    // The same bar and the same edgeOn give a plain disc on the hand here, so it is the pose that
    // asks for the slanted view.
    const ArtOp plain = firstShape(GuidePose::squat, barbell, true);
    EXPECT_EQ(plain.kind, ArtOp::Kind::fill);
    EXPECT_NEAR(plain.path.boundingRect().center().x(), 50, 1e-6);
    // Seen from the side: a bar with a plate at each end.
    const ArtOp side = firstShape(GuidePose::curl, dumbbell, false);
    expectSegment(side.path, {42, 50}, {58, 50});
}

QColor primaryTone() {
    return QColor::fromRgba(0xFFD96A46);
}
QColor assistingTone() {
    return QColor::fromRgba(0xFF7098BC);
}
QColor neutralTone() {
    return QColor::fromRgba(0xFFD5D3CA);
}

/// The base colours of the body shapes drawn before the torso (the far limbs) and after it.
std::pair<QList<QColor>, QList<QColor>> figureColours(const RecordingCanvas& canvas) {
    std::pair<QList<QColor>, QList<QColor>> colours;
    // "person" opens the figure and "torso" turns the rest of it into the near side. Any other
    // call, such as a load, closes the figure until the next "person", so gear and arrows stay out
    // of the lists. Body shapes are told from plain fills by their gradient.
    bool near = false;
    bool inFigure = false;
    for (const ArtOp& op : canvas.ops()) {
        if (op.kind == ArtOp::Kind::call) {
            inFigure = inFigure || op.what.startsWith("person");
            near = near || op.what == "torso";
            if (!op.what.startsWith("person") && op.what != "torso")
                inFigure = false;
            continue;
        }
        if (inFigure && op.kind == ArtOp::Kind::fill && op.gradient)
            (near ? colours.second : colours.first).append(op.color);
    }
    return colours;
}

bool hasColour(const QList<QColor>& colours, const QColor& colour) {
    return colours.contains(colour);
}

TEST(ExerciseArt, AProfileFigureFadesItsFarLimbsAndAOneSidedGuideLeavesThemNeutral) {
    const MuscleProfile legs{.primary = {MuscleGroup::quadriceps},
                             .assisting = {MuscleGroup::calves}};
    const QColor background = QColor::fromRgba(art::palette::background);
    {
        const auto drawn = record(
            guide(GuidePose::legExtension, GuideGear::machine, GuideSetup::seated), true, legs);
        const auto [far, near] = figureColours(*drawn);
        ASSERT_FALSE(far.isEmpty());
        // Even a shape without a worked muscle is mixed with the background on the far side, so
        // the plain neutral tone would be wrong here.
        EXPECT_EQ(far.first(), art::mix(neutralTone(), background, 0.24));
        EXPECT_TRUE(hasColour(far, art::mix(primaryTone(), background, 0.24)));
        EXPECT_TRUE(hasColour(near, primaryTone()));
        EXPECT_TRUE(hasColour(near, assistingTone()));
    }
    {
        const auto drawn = record(guide(GuidePose::legExtension, GuideGear::machine,
                                        GuideSetup::seated, GuideGrip::standard, true),
                                  true, legs);
        const auto [far, near] = figureColours(*drawn);
        // With perSide set the far leg is not working, so each far shape is held to the faded
        // neutral tone, while the near leg below keeps its full colour.
        for (const QColor& colour : far)
            EXPECT_EQ(colour, art::mix(neutralTone(), background, 0.24))
                << colour.name().toStdString();
        EXPECT_TRUE(hasColour(near, primaryTone()));
    }
    {
        // Seen from the front the far limbs are mirrored and not faded.
        const auto drawn = record(guide(GuidePose::overheadPress, GuideGear::dumbbells), true,
                                  {.primary = {MuscleGroup::shoulders}});
        const auto [far, near] = figureColours(*drawn);
        ASSERT_FALSE(far.isEmpty());
        EXPECT_EQ(far.first(), neutralTone());
    }
}

TEST(ExerciseArt, FocusRegionsAndPosesChooseTheColoursOfTheirMuscles) {
    const QColor muted = art::mix(primaryTone(), neutralTone(), 0.67);
    // Neighbouring cases isolate one cause each. The first two differ only in the focus, so the
    // muted tone must come from it; the last two differ only in the pose, so the pose decides
    // whether the adductors are shown. The flags say whether the near side holds the tone
    // anywhere.
    const struct {
        const char* name;
        ExerciseGuide shown;
        MuscleProfile muscles;
        bool primary;
        bool muted;
    } cases[] = {
        {"medius bellies primary, the max muted",
         guide(GuidePose::hipAbduction, GuideGear::none, GuideSetup::sideLying),
         {.primary = {MuscleGroup::glutes}, .primaryFocus = {MuscleFocus::gluteMedius}},
         true,
         true},
        {"whole glutes without a focus",
         guide(GuidePose::hipAbduction, GuideGear::none, GuideSetup::sideLying),
         {.primary = {MuscleGroup::glutes}},
         true,
         false},
        {"the upper chest colours the whole pectoral",
         guide(GuidePose::benchPress, GuideGear::barbell, GuideSetup::inclined),
         {.primary = {MuscleGroup::chest}, .primaryFocus = {MuscleFocus::upperChest}},
         true,
         false},
        {"adduction colours the back of the thigh by the adductors",
         guide(GuidePose::hipAdduction, GuideGear::none, GuideSetup::copenhagen),
         {.primary = {MuscleGroup::adductors}},
         true,
         false},
        {"abduction in profile has no adductor belly",
         guide(GuidePose::hipAbduction, GuideGear::none, GuideSetup::copenhagen),
         {.primary = {MuscleGroup::adductors}},
         false,
         false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        // The recorded canvas lives only until the end of this statement, which is enough because
        // the colours are returned as copies.
        const auto [far, near] = figureColours(*record(example.shown, false, example.muscles));
        EXPECT_EQ(hasColour(near, primaryTone()), example.primary);
        EXPECT_EQ(hasColour(near, muted), example.muted);
    }
    // Glutes that only assist are blue and get no accent.
    const auto assisting = figureColours(*record(guide(GuidePose::squat, GuideGear::barbell), false,
                                                 {.assisting = {MuscleGroup::glutes}}));
    EXPECT_TRUE(hasColour(assisting.second, assistingTone()));
    EXPECT_FALSE(hasColour(assisting.second, primaryTone()));
}

/// The centre of the first shape filled in that colour.
std::optional<QPointF> firstShapeIn(const RecordingCanvas& canvas, const QColor& colour) {
    for (const ArtOp& op : canvas.ops())
        if (op.kind == ArtOp::Kind::fill && op.gradient && op.color == colour)
            return op.path.boundingRect().center();
    return std::nullopt;
}

TEST(ExerciseArt, ALyingBenchPresserFacesUpAndAMachinePresserForward) {
    const MuscleProfile chest{.primary = {MuscleGroup::chest}};
    const auto lying = firstShapeIn(
        *record(guide(GuidePose::benchPress, GuideGear::barbell), false, chest), primaryTone());
    ASSERT_TRUE(lying);
    // The trunk runs from (119, 86) to (75, 88): the chest lies above it.
    EXPECT_LT(lying->y(), 86);
    const auto seated = firstShapeIn(
        *record(guide(GuidePose::benchPress, GuideGear::machine, GuideSetup::seated), false, chest),
        primaryTone());
    ASSERT_TRUE(seated);
    // Upright from (76, 55) to (77, 100), facing +x.
    EXPECT_GT(seated->x(), 77);
}

// Counts pixels near the primary tone. That tone is (217, 106, 70), so red leads by 111 and 147
// and passes both limits; the neutral tone (213, 211, 202) leads by 2 and 11, and in the assisting
// tone blue is the strongest.
int warmPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() > pixel.green() + 50 && pixel.red() > pixel.blue() + 70)
                ++count;
        }
    return count;
}

TEST(ExerciseArt, APaintedPictureShowsTheWorkedMusclesInTheirColour) {
    const WorkoutPreset* bench = matchWorkoutPreset("Жим лёжа");
    ASSERT_TRUE(bench);
    const ExerciseGuide* shown = workoutExerciseGuide("Жим лёжа");
    ASSERT_TRUE(shown);
    const QImage loaded = art::exerciseArtImage(*shown, true, bench->muscles(), {360, 320}, 1);
    ASSERT_EQ(loaded.size(), QSize(360, 320));
    EXPECT_EQ(loaded.pixelColor(2, 2), QColor::fromRgba(art::palette::background));
    // The chest lies on the trunk from (119, 86) to (75, 88), drawn at twice the size.
    const QImage chest = loaded.copy(QRect(150, 140, 100, 50));
    EXPECT_GT(warmPixels(chest), 60);
    const QImage unloaded = art::exerciseArtImage(*shown, true, {}, {360, 320}, 1);
    // The picture without muscles must have no warm pixel, or gear and arrow would count towards
    // the numbers for the muscles.
    EXPECT_EQ(warmPixels(unloaded), 0);
    EXPECT_GT(warmPixels(loaded), 200);
}

TEST(ExerciseArt, APictureIsPaintedOnceAndThenTakenFromTheKeptOnes) {
    // What the copies save is measured by bench/exercise_art_bench.
    const auto guides = catalogGuides().mid(0, 30);
    // Pictures painted by earlier tests may already be kept, so the test works with the
    // difference. The 30 guides in two phases ask for 60 pictures, and more than 30 new ones must
    // remain.
    const int before = art::exerciseArtImagesKept();
    QList<QImage> painted;
    for (const auto& [found, preset] : guides)
        for (const bool atEnd : {false, true})
            painted.append(art::exerciseArtImage(*found, atEnd, preset->muscles(), {270, 240}, 1));
    const int kept = art::exerciseArtImagesKept();
    EXPECT_GT(kept, before + 30);
    // Runs through the list in the order in which it was filled, guide by guide with the start
    // before the end, so both pairs of loops have to stay alike. The list also keeps the first
    // images alive, so an equal address below cannot be memory used again for a new picture.
    qsizetype index = 0;
    for (const auto& [found, preset] : guides)
        for (const bool atEnd : {false, true}) {
            const QImage again =
                art::exerciseArtImage(*found, atEnd, preset->muscles(), {270, 240}, 1);
            // The very pixels of the first time, not a picture painted again.
            EXPECT_EQ(again.cacheKey(), painted[index].cacheKey()) << index;
            EXPECT_EQ(again.constBits(), painted[index].constBits()) << index;
            ++index;
        }
    EXPECT_EQ(art::exerciseArtImagesKept(), kept);
    // Another size is another picture.
    const auto& [first, preset] = guides.first();
    const QImage larger = art::exerciseArtImage(*first, false, preset->muscles(), {360, 320}, 1);
    EXPECT_NE(larger.cacheKey(), painted.first().cacheKey());
    EXPECT_EQ(larger.size(), QSize(360, 320));
}

} // namespace
} // namespace veltram::test
