/*
 * Checks the chart widgets in a real window: what they paint, which texts they show and how the
 * selection moves. The fixture builds a chart from options, lets pending events run and offers
 * lookups for labels, point positions and the accessibility interface. Keys, buttons, taps, swipes
 * and assistive actions all change the one selected index, and the page, the labels and the footer
 * are then checked against it. Pixel checks rely on the plot's fixed margins and height.
 */
#include "progress/chart_widgets.h"

#include "engine/ui/buttons.h"
#include "engine/ui/color_scheme.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "progress/strength_estimate.h"
#include "tests/support/fake_clock.h"
#include "tests/support/themed.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_samples.h"

#include <QAccessible>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using namespace workout_chart;
using engine::colorScheme;

// The session ends an hour after its start, and the start is read as local time, so the fixture's
// zone has to be in force.
WorkoutSession on(const QString& start, QList<WorkoutExercise> exercises) {
    return workout(exercises).copyWith(
        {.startedAt = instant(start), .finishedAt = instant(start) + 1h});
}

/// One point a day from 1 March 2025, each of one set of `reps` at the value.
QList<WorkoutPoint> pointsOf(const QList<double>& values, qint64 reps = 5) {
    QList<WorkoutPoint> points;
    for (qsizetype at = 0; at < values.size(); ++at) {
        // Adding to the date keeps the time at 10:00 and rolls over at the end of a month.
        const QString day = QDate(2025, 3, 1).addDays(at).toString(Qt::ISODate);
        // The value is also the weight of the set, so a point and the set behind it agree. Tests
        // that need other sets replace them afterwards.
        const WorkoutSession session =
            on(day + "T10:00", {exercise("Жим", {doneSet(values[at], reps)})});
        points.append(
            {{.session = session, .sets = session.exercises()[0].workingSets()}, values[at]});
    }
    return points;
}

// 60, 62.5, 65 and so on. Twenty points end on 20 March at 107.5, and the point with index n falls
// on day n + 1.
QList<WorkoutPoint> rising(int count) {
    QList<double> values;
    for (int at = 0; at < count; ++at)
        values.append(60 + 2.5 * at);
    return pointsOf(values);
}

/// Close enough for anti-aliased strokes.
bool near(const QColor& seen, const QColor& wanted, int tolerance = 40) {
    // Each channel is compared by itself, out of 255. Flat fills are checked with a tolerance of 3
    // to 12, strokes with the default of 40.
    return std::abs(seen.red() - wanted.red()) <= tolerance
           && std::abs(seen.green() - wanted.green()) <= tolerance
           && std::abs(seen.blue() - wanted.blue()) <= tolerance;
}

// Each test calls show() first; until then there is neither chart nor window, and the helpers
// below would read a null pointer.
class WorkoutChartTest : public testing::Test {
protected:
    // A second call puts a new chart in place and destroys the old window, so plots and interfaces
    // taken from the earlier chart must be fetched again. The events are drained before returning
    // because the tests read sizes and positions straight away.
    void show(WorkoutChartOptions options, int width = 500) {
        chart = new WorkoutChart(std::move(options));
        window = std::make_unique<TestWindow>(chart, QSize(width, 600));
        window->setWidth(width);
        drainEvents();
    }

    // A missing label and an invisible one give the same answer, so a failed comparison prints
    // "(hidden)" rather than crashing on a null pointer.
    QString text(const QString& key) const {
        auto* found = chart->findChild<engine::Text*>(key);
        return found && found->isVisible() ? found->text() : QString("(hidden)");
    }

    /// Where a point of the page is drawn, in the plot's coordinates.
    QPoint at(int inPage) const {
        // The index counts within the page, not within the whole list: on the page 9..19, at(3) is
        // the point with index 12. The result is rounded to whole pixels.
        const Fractions& fractions = chart->plot()->fractions();
        return plotPosition(fractions.x[inPage], fractions.y[inPage], chart->plot()->width())
            .toPoint();
    }

    // Qt keeps the interface in its own cache, so the caller must not delete it.
    QAccessibleInterface* accessible() const {
        return QAccessible::queryAccessibleInterface(chart->plot());
    }

    // Members are destroyed in reverse order, so these two settings are in force before a chart
    // exists and still are when the window goes.
    ScopedReducedAnimations stillness;
    ScopedTimeZone zone{"Europe/Berlin"};
    WorkoutChart* chart = nullptr;
    std::unique_ptr<TestWindow> window;
    std::vector<QString> opened;
};

TEST_F(WorkoutChartTest, PaintsTheLineTheAreaAndTheSelectedPoint) {
    // Four values on one page: 60 at the bottom, 70 at the top.
    show({.points = pointsOf({60, 65, 70, 62.5}), .unit = "кг"});
    WorkoutPlot& plot = *chart->plot();
    // The lowest line is at 140 with 8 below it. The fixed rows used further down depend on this
    // height, so another one ends the test here.
    ASSERT_EQ(plot.height(), 148);
    const QImage image = render(plot);
    saveScreenshot("workout_chart_plot", image);
    const engine::ColorScheme& colors = colorScheme();
    // Taken from the window's corner, outside the chart's drawing, as the colour that an unpainted
    // spot of the plot must have.
    const QColor background = pixelAt(*window, QPoint(2, 2));

    // The three grid lines at 8, 74 and 140, short of both edges.
    const int middle = plot.width() / 2 + 3;
    for (const int y : {8, 74, 140})
        EXPECT_FALSE(near(image.pixelColor(middle, y), background, 4)) << y;
    // x = 3 lies in the margin of 7, where no grid line reaches.
    EXPECT_TRUE(near(image.pixelColor(3, 74), background, 4));

    // The newest point is selected: a ring in the primary colour around a disc of the surface.
    const QPoint newest = at(3);
    // As the last moment of the page it has x fraction 1, which ends 7 short of the right edge.
    EXPECT_EQ(newest.x(), plot.width() - 7);
    EXPECT_TRUE(near(image.pixelColor(newest), colors.surface, 12))
        << image.pixelColor(newest).name().toStdString();
    // 5 to the left of the centre is the middle of the ring's stroke.
    EXPECT_TRUE(near(image.pixelColor(newest + QPoint(-5, 0)), colors.primary));
    // The other points are dots of the primary colour; the highest one touches the top line.
    const QPoint top = at(2);
    EXPECT_EQ(top.y(), 8);
    EXPECT_TRUE(near(image.pixelColor(top), colors.primary, 12));
    EXPECT_TRUE(near(image.pixelColor(at(0)), colors.primary, 12));

    // Under the line the area is tinted with the primary colour, above it nothing is.
    const QPoint below(at(1).x(), 120);
    // The second point, 65, lies halfway at 74, so the two rows compared are 120 and 54. Neither
    // is a grid line, which leaves the tint as the one thing that can differ.
    const QPoint above(at(1).x(), at(1).y() - 20);
    // The tint is faint, hence the narrow tolerance of 3: a wider one could take it for
    // background.
    EXPECT_FALSE(near(image.pixelColor(below), background, 3))
        << image.pixelColor(below).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(above), background, 3))
        << image.pixelColor(above).name().toStdString();
    // The selection marker runs down through the newest point.
    EXPECT_FALSE(near(image.pixelColor(newest.x(), 24), background, 3));

    EXPECT_EQ(text("chartValue"), "62,5 кг");
    // Compared with the point before it, 62.5 - 70, not with the first or the highest.
    EXPECT_EQ(text("chartChange"), "−7,5 кг к прошлому результату");
    const auto* axis = chart->findChild<QWidget*>("chartAxis");
    ASSERT_TRUE(axis);
    // The value axis may take up to 34 % of the chart's width, which leaves the rest to the plot.
    EXPECT_LE(axis->width(), int(0.34 * chart->width()));
    EXPECT_EQ(text("chartFirstDate"), "1 мар");
    EXPECT_EQ(text("chartLastDate"), "4 мар");
    EXPECT_EQ(text("chartMoment"), "4 мар 2025 · 10:00");
}

// One point gives no span in time or value, so it is placed in the centre, with no neighbour to
// draw a line or an area to.
TEST_F(WorkoutChartTest, OnePointStandsInTheMiddleWithoutAnArea) {
    show({.points = pointsOf({80}), .unit = "кг"});
    WorkoutPlot& plot = *chart->plot();
    const QImage image = render(plot);
    saveScreenshot("workout_chart_one_point", image);
    const QColor background = pixelAt(*window, QPoint(2, 2));
    const QPoint point = at(0);
    EXPECT_EQ(point, QPointF(plot.width() / 2.0, 74).toPoint());
    EXPECT_TRUE(near(image.pixelColor(point), colorScheme().surface, 12));
    // The ring's stroke runs from 3,75 to 6,25 around the centre, which lies between pixels.
    const QPoint ring(int(std::floor(plot.width() / 2.0 + 5)), 74);
    EXPECT_TRUE(near(image.pixelColor(ring), colorScheme().primary))
        << image.pixelColor(ring).name().toStdString();
    // 40 to the right is clear of the ring, and row 120 is between two grid lines, so an area
    // would show here.
    EXPECT_TRUE(near(image.pixelColor(point.x() + 40, 120), background, 3));
    EXPECT_EQ(text("chartChange"), "Первая запись за период");
    // The only point is both the oldest and the newest, so there is nowhere to step in either
    // direction.
    EXPECT_FALSE(chart->findChild<QWidget*>("chartPrevious")->isEnabled());
    EXPECT_FALSE(chart->findChild<QWidget*>("chartNext")->isEnabled());
    EXPECT_EQ(text("chartFirstDate"), "1 мар");
    // First and last date would be the same day, so one label is enough.
    EXPECT_EQ(text("chartLastDate"), "(hidden)");
}

TEST_F(WorkoutChartTest, TheKeyboardAndTheArrowsPageThroughThePoints) {
    show({.points = rising(20), .unit = "кг"}, 500);
    EXPECT_EQ(chart->page(), (Page{11, 9, 20}));
    EXPECT_EQ(chart->selected(), 19);
    // Key presses go to the widget with the focus, so without this the plot would not see them.
    chart->plot()->setFocus(Qt::TabFocusReason);
    // Ten steps lead from 19 to 9, the oldest point of the page, and the page must not move yet.
    for (int step = 0; step < 10; ++step)
        window->press(Qt::Key_Left);
    EXPECT_EQ(chart->selected(), 9);
    EXPECT_EQ(chart->page(), (Page{11, 9, 20}));
    window->press(Qt::Key_Left);
    // Across the page's edge the page follows.
    EXPECT_EQ(chart->selected(), 8);
    EXPECT_EQ(chart->page(), (Page{11, 0, 9}));
    // Index within the page. It equals the overall index here because the older page begins at 0.
    EXPECT_EQ(chart->plot()->selectedInPage(), 8);
    EXPECT_EQ(text("chartMoment"), "9 мар 2025 · 10:00");
    window->press(Qt::Key_Right);
    EXPECT_EQ(chart->selected(), 9);

    // The arrow buttons move by one point, as the keys do, and not by a page.
    test::click(chart->findChild<QWidget*>("chartPrevious"));
    EXPECT_EQ(chart->selected(), 8);
    // Eight clicks reach the oldest point; the last two must leave the selection at 0.
    for (int step = 0; step < 10; ++step)
        test::click(chart->findChild<QWidget*>("chartPrevious"));
    EXPECT_EQ(chart->selected(), 0);
    EXPECT_FALSE(chart->findChild<QWidget*>("chartPrevious")->isEnabled());
    EXPECT_EQ(text("chartChange"), "Первая запись за период");

    // A wider chart shows more at once; a narrow one never fewer than 3.
    window->setWidth(900);
    // A new width cuts the pages anew, counted from the newest point, and shows the one with the
    // selection. At 16 a page, 4..19 is the newest, so point 0 is left on a page of four.
    EXPECT_EQ(chart->page(), (Page{16, 0, 4}));
    window->setWidth(100);
    EXPECT_EQ(chart->page().size, 3);
}

TEST_F(WorkoutChartTest, ATapSelectsThePointAndASwipeTurnsThePage) {
    show({.points = rising(20), .unit = "кг"}, 500);
    WorkoutPlot* plot = chart->plot();
    // The page starts at 9, so its fourth point is 12 overall.
    QTest::mouseClick(plot, Qt::LeftButton, {}, at(3));
    EXPECT_EQ(chart->selected(), 12);
    // The tap need not hit the dot: 30 below and 3 beside it this point is still the nearest, as
    // its neighbours are a whole column away.
    QTest::mouseClick(plot, Qt::LeftButton, {}, at(4) + QPoint(3, 30));
    EXPECT_EQ(chart->selected(), 13);

    // Press, two moves and a release, as a drag would arrive. It starts in the middle so that 40
    // in either direction stays on the plot.
    const auto swipe = [plot](int distance) {
        const QPoint start(plot->width() / 2, 70);
        QTest::mousePress(plot, Qt::LeftButton, {}, start);
        QTest::mouseMove(plot, start + QPoint(distance / 2, 0));
        QTest::mouseMove(plot, start + QPoint(distance, 0));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, start + QPoint(distance, 0));
    };
    swipe(25);
    // Neither a swipe nor a tap: the release is near the middle of the page, well away from point
    // 13, and must not select what lies under it.
    EXPECT_EQ(chart->selected(), 13) << "a swipe of 25 changes nothing";
    swipe(40);
    // The older page opens at its newest point, next to the page just left, not at the place
    // selected before.
    EXPECT_EQ(chart->selected(), 8);
    EXPECT_EQ(chart->page(), (Page{11, 0, 9}));
    swipe(40);
    EXPECT_EQ(chart->selected(), 8) << "there is no older page";
    swipe(-40);
    // The newer page ends at 9 + 11 = 20, so its newest point is 19.
    EXPECT_EQ(chart->selected(), 19);
}

TEST_F(WorkoutChartTest, AssistiveTechnologyReadsAndStepsTheSelection) {
    show({.points = pointsOf({100, 102.5, 101}), .unit = "кг"});
    QAccessibleInterface* plot = accessible();
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->text(QAccessible::Name), "График по датам");
    EXPECT_EQ(plot->text(QAccessible::Value), "3 мар 2025, 101 кг");
    QAccessibleActionInterface* actions = plot->actionInterface();
    ASSERT_TRUE(actions);
    // The newest point is selected at first, so a step forward is not offered. The list of actions
    // follows the selection and has to be asked for again after each step.
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));

    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(chart->selected(), 1);
    // The same interface is read again after the step, so it must answer from the chart's current
    // state.
    EXPECT_EQ(plot->text(QAccessible::Value), "2 мар 2025, 102,5 кг");
    EXPECT_EQ(text("chartChange"), "+2,5 кг к прошлому результату");
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(chart->selected(), 0);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
    // Assistive technology may still call an action that is no longer offered; at the oldest point
    // it has to do nothing.
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(chart->selected(), 0);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(chart->selected(), 1);

    // The numeric value is the index of the point, from 0 to the count less one, and not the
    // weight. Setting it selects that point.
    QAccessibleValueInterface* value = plot->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->currentValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 2);
    value->setCurrentValue(2);
    EXPECT_EQ(chart->selected(), 2);
}

TEST_F(WorkoutChartTest, EstimatesUseTheirOwnFormatThresholdAndEmptyText) {
    show({.points = {}, .unit = "кг", .estimate = true});
    EXPECT_EQ(text("chartEmpty"), "Для оценки за этот период нужен хотя бы один выполненный "
                                  "рабочий подход на 1–10 повторов с весом");
    // Without points no plot is created, so callers of plot() must expect null.
    EXPECT_EQ(chart->plot(), nullptr);

    show({.points = {}, .unit = "повт"});
    EXPECT_EQ(text("chartEmpty"), "За выбранный период подходов с такими параметрами нет");

    // 0.04 apart: written in tenths the two would differ, but the rounded difference is zero, so
    // no change is reported.
    QList<WorkoutPoint> points = pointsOf({100.02, 100.06});
    show({.points = points, .unit = "кг", .estimate = true});
    EXPECT_EQ(text("chartValue"), "≈ 100,1 кг");
    EXPECT_EQ(text("chartChange"), "Без изменений к прошлому результату");
    // The "≈" of the label is left out of the spoken value.
    EXPECT_EQ(accessible()->text(QAccessible::Value), "2 мар 2025, 100,1 кг");
}

TEST_F(WorkoutChartTest, OpeningHandsOverTheSelectedPoint) {
    std::vector<double> values;
    // The callback refers to a local list, so the clicks that reach it have to happen within this
    // test.
    show({.points = pointsOf({60, 70, 80}),
          .unit = "кг",
          .onOpen = [&values](const WorkoutPoint& point) { values.push_back(point.value); }});
    test::click(chart->findChild<QWidget*>("chartOpen"));
    // The button must hand over what is selected at the moment of the click: first the newest
    // point, 80, then 60.
    chart->select(0);
    test::click(chart->findChild<QWidget*>("chartOpen"));
    EXPECT_THAT(values, testing::ElementsAre(80, 60));

    // An edited point list keeps the selection within its new length.
    chart->select(2);
    chart->setPoints(pointsOf({60, 70}));
    EXPECT_EQ(chart->selected(), 1);
}

TEST_F(WorkoutChartTest, TheWorkingWeightEstimateFollowsTheSelectionAndKeepsItsStepper) {
    // 100 × 5 gives 116,67; at 5 repetitions with two in reserve 94,6.
    QList<WorkoutPoint> points = pointsOf({0, 0}, 5);
    // The sets are replaced because the footer reads the set behind a point, while the value is
    // the estimated maximum it divides. Both have to match, or the footer would name one set and
    // calculate from another.
    points[0].performance.sets = {doneSet(100, 5)};
    points[0].value = 100 * (1 + 5.0 / 30);
    points[1].performance.sets = {doneSet(120, 1).copyWith({.rir = 2})};
    // A single repetition is its own maximum and is not scaled up: 120, not 120 × (1 + 1 / 30).
    points[1].value = 120;
    WorkingWeightEstimate* estimate = nullptr;
    // The chart calls the function to get its footer, and the test keeps the pointer to look at
    // the footer directly. The assertion below fails if it was never called.
    show({.points = points,
          .unit = "кг",
          .estimate = true,
          .footer = [&estimate]() -> WorkoutChartFooter* {
              estimate = new WorkingWeightEstimate(LoadKind::external);
              return estimate;
          }});
    ASSERT_TRUE(estimate);
    const auto shown = [this](const QString& key) { return text(key); };
    // The second point is selected at the start. Two repetitions in reserve are also written as
    // RPE 10 - 2 = 8.
    EXPECT_EQ(shown("estimateSource"), "120 кг × 1 повт · RIR 2 · RPE 8");
    EXPECT_TRUE(chart->findChild<QWidget*>("estimateReserve")->isVisible());
    // The stepper starts at 5 repetitions, and two in reserve count as two more: 120 / (1 + 7 /
    // 30) = 97.3.
    EXPECT_EQ(shown("estimateWeight"), "≈ 97,3 кг");
    test::click(chart->findChild<QWidget*>("estimateMore"));
    test::click(chart->findChild<QWidget*>("estimateMore"));
    EXPECT_EQ(estimate->reps(), 7);

    chart->select(0);
    EXPECT_EQ(estimate->reps(), 7) << "the stepper keeps its repetitions";
    EXPECT_EQ(shown("estimateSource"), "100 кг × 5 повт");
    // This set has no reserve recorded, so the line shown for the other one has to go.
    EXPECT_FALSE(chart->findChild<QWidget*>("estimateReserve")->isVisible());
    EXPECT_EQ(shown("estimateReps"), "7 повт");
    // 7 repetitions and 2 in reserve make the 9 in the divisor: 116.67 / 1.3 is about 89.7.
    EXPECT_EQ(shown("estimateWeight"),
              "≈ " + strengthNumber(100 * (1 + 5.0 / 30) / (1 + 9.0 / 30)) + " кг");
    // Back to 5 repetitions: 116.67 / (1 + 7 / 30) = 94.6.
    test::click(chart->findChild<QWidget*>("estimateFewer"));
    test::click(chart->findChild<QWidget*>("estimateFewer"));
    EXPECT_EQ(shown("estimateWeight"), "≈ 94,6 кг");
    // step() is called directly, past the buttons that are disabled at the ends, so it has to keep
    // the limits itself. Five steps down from 5 stop at 2, and nine up from there stop at 8.
    for (int step = 0; step < 5; ++step)
        estimate->step(-1);
    EXPECT_EQ(estimate->reps(), 2);
    EXPECT_FALSE(chart->findChild<QWidget*>("estimateFewer")->isEnabled());
    for (int step = 0; step < 9; ++step)
        estimate->step(1);
    EXPECT_EQ(estimate->reps(), 8);
    EXPECT_FALSE(chart->findChild<QWidget*>("estimateMore")->isEnabled());

    // Built without a chart or a window, so the fixture's text(), which wants a visible label,
    // cannot be used. For a pair the weight is the same number, named as the weight of one
    // dumbbell.
    WorkingWeightEstimate pair(LoadKind::dumbbellPair);
    pair.showPoint(points[0]);
    EXPECT_EQ(pair.findChild<engine::Text*>("estimateWeight")->text(), "≈ 94,6 кг на гантель");
    // A per-side plan gives no source set: nothing is shown.
    WorkoutPoint sided = points[0];
    // The set and the value stay in the copy, so the flag alone must be enough to hide everything.
    sided.performance.usesBothSides = true;
    pair.showPoint(sided);
    // isHidden() tells whether a child was hidden itself. isVisible() would be false for each of
    // them anyway, as their parent is not on screen.
    for (QWidget* child : pair.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(child->isHidden());
}

} // namespace
} // namespace veltram::test
