#include "workouts/illustrations/exercise_art.h"
#include "workouts/workout_catalog.h"

#include "tests/support/testing.h"

#include <QImage>
#include <QPainter>

#include <chrono>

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

void expectPoints(const QList<QPointF>& actual, const QList<QPointF>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x(), expected[i].x(), 0.01);
        EXPECT_NEAR(actual[i].y(), expected[i].y(), 0.01);
    }
}

QList<QPointF> personPoints(QPointF shoulder, QPointF hip, art::Limb arm, art::Limb leg,
                            QPointF foot = {8, 0}) {
    return {shoulder, hip, arm.joint, arm.end, leg.joint, leg.end, foot};
}

/// The first two strokes after the kit's arrow call: the shaft and the head.
std::pair<QPainterPath, QPainterPath> arrowStrokes(const RecordingCanvas& canvas) {
    const QList<ArtOp>& ops = canvas.ops();
    for (qsizetype i = 0; i < ops.size(); ++i)
        if (ops[i].kind == ArtOp::Kind::call && ops[i].what == "motion")
            return {ops.at(i + 1).path, ops.at(i + 2).path};
    return {};
}

void expectSegment(const QPainterPath& path, QPointF from, QPointF to) {
    ASSERT_GE(path.elementCount(), 2);
    expectPoints({path.elementAt(0), path.elementAt(1)}, {from, to});
}

TEST(ExerciseArt, TheHipThrustIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide thrust = guide(GuidePose::hipBridge, GuideGear::barbell, GuideSetup::supported);
    const auto start = record(thrust, false);
    EXPECT_EQ(callNames(*start), QStringList({"frame", "pad", "person", "torso", "load barbell edgeOn"}));
    expectPoints(start->calls("pad").first().points, {{25, 91}, {59, 91}});
    expectPoints(start->calls("frame").first().points, {{33, 91}, {33, 144}, {58, 144}});
    expectPoints(start->calls("person").first().points,
                 personPoints({54, 83}, {91, 125}, {{73.98, 113.68}, {96, 119}},
                              {{118, 109}, {123, 142}}));
    expectPoints({start->calls("load barbell edgeOn").first().points.first()}, {{91, 117}});

    const auto end = record(thrust, true);
    EXPECT_EQ(callNames(*end),
              QStringList({"frame", "pad", "person", "torso", "load barbell edgeOn", "motion"}));
    expectPoints(end->calls("person").first().points,
                 personPoints({54, 83}, {87, 85}, {{71.82, 92.08}, {92, 79}},
                              {{120, 90}, {123, 142}}));
    expectPoints({end->calls("load barbell edgeOn").first().points.first()}, {{87, 77}});
    expectPoints(end->calls("motion").first().points, {{91, 125}, {87, 85}, {23, 0}});
    const auto [shaft, head] = arrowStrokes(*end);
    expectSegment(shaft, {114, 125}, {110, 85});
    ASSERT_EQ(head.elementCount(), 3);
    EXPECT_NEAR(head.elementAt(0).x, 114.38, 0.01);
    EXPECT_NEAR(head.elementAt(0).y, 90.59, 0.01);
    EXPECT_NEAR(head.elementAt(2).x, 106.82, 0.01);
    EXPECT_NEAR(head.elementAt(2).y, 91.35, 0.01);
}

TEST(ExerciseArt, TheSeatedCableRowIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide row = guide(GuidePose::row, GuideGear::cable, GuideSetup::seated, GuideGrip::neutral);
    for (const bool atEnd : {false, true}) {
        SCOPED_TRACE(atEnd);
        const auto drawn = record(row, atEnd);
        const QPointF hand = atEnd ? QPointF(95, 91) : QPointF(142, 91);
        QStringList expected{"frame", "pad", "pulley", "frame", "pad", "person", "torso", "grip"};
        if (atEnd)
            expected.append("motion");
        EXPECT_EQ(callNames(*drawn), expected);
        expectPoints(drawn->calls("frame").first().points, {{70, 143}, {70, 113}, {103, 113}});
        expectPoints(drawn->calls("pulley").first().points, {{161, 103}, hand});
        // The column of the cable station always rises to y = 26.
        expectPoints(drawn->calls("frame").at(1).points, {{161, 26}, {161, 144}});
        expectPoints(drawn->calls("pad").at(1).points, {{151, 132}, {143, 118}});
        expectPoints(drawn->calls("person").first().points,
                     personPoints({80, 62}, {77, 103},
                                  {atEnd ? QPointF(63, 87) : QPointF(110, 84), hand},
                                  {{111, 110}, {143, 128}}));
        expectPoints(drawn->calls("grip").first().points,
                     {hand + QPointF(-3, -5), hand + QPointF(4, 4)});
    }
    const auto end = record(row, true);
    expectPoints(end->calls("motion").first().points, {{142, 91}, {95, 91}, {0, -12}});
    const auto [shaft, head] = arrowStrokes(*end);
    expectSegment(shaft, {141, 79}, {96, 79});
    expectPoints({head.elementAt(0), head.elementAt(2)}, {{102, 75.2}, {102, 82.8}});
}

TEST(ExerciseArt, TheBenchPressIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide bench = guide(GuidePose::benchPress, GuideGear::barbell);
    const auto start = record(bench, false);
    EXPECT_EQ(callNames(*start), QStringList({"frame", "frame", "pad", "frame", "person", "torso",
                                              "load barbell edgeOn"}));
    expectPoints(start->calls("frame").at(0).points, {{72.44, 143}, {72.44, 94.48}});
    expectPoints(start->calls("frame").at(1).points, {{129.28, 143}, {129.28, 91.26}});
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
    expectPoints({end->calls("load barbell edgeOn").first().points.first()}, {{114, 39}});
    expectPoints(end->calls("motion").first().points, {{107, 81}, {114, 39}, {13, 0}});
}

TEST(ExerciseArt, TheBackSquatIsDrawnAtItsWorkedCoordinates) {
    const ExerciseGuide squat = guide(GuidePose::squat, GuideGear::barbell);
    const auto start = record(squat, false);
    EXPECT_EQ(callNames(*start), QStringList({"person", "torso", "load barbell edgeOn"}));
    expectPoints(start->calls("person").first().points,
                 personPoints({87, 53}, {87, 91}, {{72, 69}, {82, 50}}, {{90, 118}, {88, 141}}));
    expectPoints({start->calls("load barbell edgeOn").first().points.first()}, {{83, 49}});
    const auto end = record(squat, true);
    expectPoints(end->calls("person").first().points,
                 personPoints({89, 66}, {73, 106}, {{73, 82}, {84, 63}}, {{101, 116}, {88, 141}}));
    expectPoints({end->calls("load barbell edgeOn").first().points.first()}, {{85, 62}});
    expectPoints(end->calls("motion").first().points, {{144, 63}, {144, 98}, {0, 0}});
}

TEST(ExerciseArtDump, ContactSheet) {
    const QByteArray folder = qgetenv("VELTRAM_ART_DUMP");
    if (folder.isEmpty())
        GTEST_SKIP();
    int index = 0;
    for (const WorkoutPreset& preset : workoutPresets()) {
        const ExerciseGuide* found = workoutExerciseGuide(preset.name());
        if (!found)
            continue;
        QImage image(720, 320, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const bool atEnd : {false, true}) {
            painter.save();
            painter.translate(atEnd ? 360 : 0, 0);
            art::PainterCanvas canvas(painter);
            art::paintExerciseArt(canvas, {360, 320}, *found, atEnd, preset.muscles());
            painter.restore();
        }
        painter.end();
        image.save(QString::fromUtf8(folder) + QString("/%1-%2.png").arg(index++, 3, 10, QChar('0')).arg(found->imageId));
    }
}

} // namespace
} // namespace veltram::test
