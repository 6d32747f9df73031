/*
 * Tests the trend chart and the progress panel, from plain page arithmetic up to widgets in a real
 * window. The first tests call the paging, hit-testing and caption functions directly with
 * numbers. The chart tests then open a chart at a chosen width, let it settle, send mouse and key
 * events and read back its page, its selection and the painted pixels. The panel tests click by
 * widget name and compare the texts that are visible afterwards.
 */
#include "body/measurement_chart.h"

#include "body/measurement_progress.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "tests/body/body_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/themed.h"
#include "tests/support/window_fixture.h"

#include <QTest>

namespace veltram::test {
namespace {

/// A weight series of `count` days from 1 March 2024, one apart, from 80 kg down by 0.5 a day.
BodySeries weights(int count, int step = 1) {
    // Points run from oldest to newest, and the index alone sets the value: point i weighs 80 -
    // 0.5 × i whatever the step. With a step of 3, five points fall on 1, 4, 7, 10 and 13 March.
    QList<BodyPoint> points;
    for (int i = 0; i < count; ++i)
        points.append({QDate(2024, 3, 1).addDays(i * step), 80 - 0.5 * i});
    return BodySeries(BodyMetric::weight, std::nullopt, points);
}

TEST(MeasurementChartTest, PagesHoldWhatTheWidthAllowsNewestFirst) {
    struct Case {
        int points;
        int width;
        int page;
        TrendPage expected;
    };
    // Pages are cut from the newest end, and `end` is exclusive. Ten points at four a page give
    // [6, 10), [2, 6) and [0, 2), so the oldest page may be short. The number per page follows the
    // width but stays between 4 and 24 here. A page beyond the last, such as 7 of 2, is brought
    // back to the last one. Without a selection, the newest point of the page is selected.
    const Case cases[] = {
        {10, 100, 0, {.perPage = 4, .pages = 3, .page = 0, .start = 6, .end = 10, .selected = 9}},
        {30,
         500,
         0,
         {.perPage = 15, .pages = 2, .page = 0, .start = 15, .end = 30, .selected = 29}},
        {30,
         1000,
         0,
         {.perPage = 24, .pages = 2, .page = 0, .start = 6, .end = 30, .selected = 29}},
        {25, 800, 1, {.perPage = 24, .pages = 2, .page = 1, .start = 0, .end = 1, .selected = 0}},
        {25, 800, 7, {.perPage = 24, .pages = 2, .page = 1, .start = 0, .end = 1, .selected = 0}},
        {3, 50, 0, {.perPage = 4, .pages = 1, .page = 0, .start = 0, .end = 3, .selected = 2}},
    };
    for (const Case& each : cases) {
        const TrendPage page = TrendPage::of(each.points, each.width, each.page, std::nullopt);
        EXPECT_EQ(page.perPage, each.expected.perPage) << each.width;
        EXPECT_EQ(page.pages, each.expected.pages) << each.width;
        EXPECT_EQ(page.page, each.expected.page) << each.width;
        EXPECT_EQ(page.start, each.expected.start) << each.width;
        EXPECT_EQ(page.end, each.expected.end) << each.width;
        EXPECT_EQ(page.selected, each.expected.selected) << each.width;
    }
    // A selection on another page is brought onto this one.
    EXPECT_EQ(TrendPage::of(30, 500, 0, 3).selected, 15);
}

TEST(MeasurementChartTest, ATapPicksTheNearestPointAndALaterOneOnATie) {
    const QList<double> fractions = {0, 0.5, 1};
    // The plot box runs from 6 to 206 in a plot 212 wide.
    EXPECT_EQ(trendPointAt(fractions, 56, 212), 1); // t = 0.25, between the first two
    // x = 55 gives t = (55 - 6) / 200 = 0.245, just nearer to 0 than to 0.5. One pixel further is
    // the exact middle, and there the later point wins.
    EXPECT_EQ(trendPointAt(fractions, 55, 212), 0);
    EXPECT_EQ(trendPointAt(fractions, 0, 212), 0);   // left of the box
    EXPECT_EQ(trendPointAt(fractions, 500, 212), 2); // right of it
    // t = 151 / 200 = 0.755, just past the middle between 0.5 and 1.
    EXPECT_EQ(trendPointAt(fractions, 157, 212), 2);
}

TEST(MeasurementChartTest, CaptionsBreakInANarrowWindow) {
    EXPECT_EQ(measurementCaption(600, "01.03.2024", "80 кг", " · "), "01.03.2024 · 80 кг");
    EXPECT_EQ(measurementCaption(239, "01.03.2024", "80 кг", " · "), "01.03.2024\n80 кг");
    ScopedTextScale larger(2);
    EXPECT_EQ(measurementCaption(400, "a", "b"), "a\nb");
    // The limit grows with the text scale: at scale 2, 480 is worth 240 and stays on one line,
    // while 400 is worth 200 and breaks. Without a separator given, a space joins the parts.
    EXPECT_EQ(measurementCaption(480, "a", "b"), "a b");
}

class MeasurementChartWidgetTest : public WindowFixture {
protected:
    // The number of points per page depends on the width, so a test reads the page only after the
    // window is open and settled.
    MeasurementTrendChart* show(BodySeries series, int width) {
        auto* chart = new MeasurementTrendChart(std::move(series));
        open(padded(chart, {}), {width, 420});
        settle();
        return chart;
    }

    // Drags along the middle of the plot in two moves, half the way and then all of it. A positive
    // distance goes to the right, which turns to an older page.
    static void drag(QWidget* plot, int from, int distance) {
        const int y = plot->height() / 2;
        QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(from, y));
        QTest::mouseMove(plot, QPoint(from + distance / 2, y));
        QTest::mouseMove(plot, QPoint(from + distance, y));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(from + distance, y));
        settle();
    }
};

TEST_F(MeasurementChartWidgetTest, DragsTurnPagesOnlyBeyondTwenty) {
    MeasurementTrendChart* chart = show(weights(30), 500);
    ASSERT_GT(chart->trendPage().pages, 1);
    EXPECT_EQ(chart->trendPage().page, 0);
    MeasurementTrendPlot* plot = chart->plot();
    drag(plot, 200, 20);
    EXPECT_EQ(chart->trendPage().page, 0);
    // The limit is exclusive: 20 pixels leave the page alone and 21 turn it.
    drag(plot, 200, 21);
    EXPECT_EQ(chart->trendPage().page, 1);
    drag(plot, 200, 60);
    EXPECT_EQ(chart->trendPage().page, 1) << "There is no older page";
    drag(plot, 200, -20);
    EXPECT_EQ(chart->trendPage().page, 1);
    // To the left the same limit holds, and the page turns back towards the newest points.
    drag(plot, 200, -21);
    EXPECT_EQ(chart->trendPage().page, 0);
    EXPECT_TRUE(findVisible(*window, "measurement-trend-older"));
}

TEST_F(MeasurementChartWidgetTest, TapsSelectAndPagingForgetsTheSelection) {
    MeasurementTrendChart* chart = show(weights(30), 500);
    const TrendPage first = chart->trendPage();
    EXPECT_EQ(first.selected, 29);
    auto* header = static_cast<engine::Text*>(findVisible(*window, "measurement-trend-selected"));
    // Index 29 is 30 March, with 80 - 0.5 × 29 = 65.5 kg.
    EXPECT_EQ(header->text(), "30.03.2024 · 65,5 кг");
    MeasurementTrendPlot* plot = chart->plot();
    // x = 2 lies left of the plot box, so the tap takes the first point of the page: index 15,
    // which is 16 March with 80 - 7.5 = 72.5 kg.
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(2, plot->height() / 2));
    settle();
    EXPECT_EQ(chart->trendPage().selected, first.start);
    EXPECT_EQ(header->text(), "16.03.2024 · 72,5 кг");
    EXPECT_EQ(plot->accessibleDescription(), "16.03.2024, 72,5 кг");
    click(findVisible(*window, "measurement-trend-older"));
    settle();
    EXPECT_EQ(chart->trendPage().page, 1);
    // The tapped index 15 is not carried over: the older page starts afresh with its own newest
    // point selected.
    EXPECT_EQ(chart->trendPage().selected, chart->trendPage().end - 1);
    // The keyboard moves the selection within the page.
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_Left);
    EXPECT_EQ(chart->trendPage().selected, chart->trendPage().end - 2);
    // What a screen reader hears is the point, not the chart's name.
    auto* status = window->findChild<QWidget*>("veltramLiveStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->accessibleName(), plot->accessibleDescription());
    EXPECT_TRUE(status->accessibleName().endsWith(" кг")) << status->accessibleName().toStdString();
}

TEST_F(MeasurementChartWidgetTest, PaintsTheLineAndTheSelectedRing) {
    MeasurementTrendChart* chart = show(weights(5, 3), 600);
    MeasurementTrendPlot* plot = chart->plot();
    // Pixels of the image are device pixels while `pointAt` gives logical ones, so positions are
    // multiplied by the ratio before a colour is read.
    const QImage image = render(*plot);
    const QColor primary = engine::colorScheme().primary;
    const QColor surface = engine::colorScheme().surface;
    const qreal ratio = image.devicePixelRatio();
    const QPointF newest = plot->pointAt(4);
    const QPointF oldest = plot->pointAt(0);
    // The oldest and highest point at the top left, the newest and lowest at the bottom right.
    EXPECT_NEAR(oldest.x(), 6, 1e-9);
    EXPECT_NEAR(oldest.y(), 8, 1e-9);
    EXPECT_NEAR(newest.x(), plot->width() - 6, 1e-9);
    // The plot is 134 high with 8 kept free above and below, so values spread from y = 8 for the
    // highest to y = 126 for the lowest.
    EXPECT_NEAR(newest.y(), 134 - 8, 1e-9);
    const auto colourAt = [&](QPointF point) {
        return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
    };
    EXPECT_EQ(colourAt(oldest), primary);
    // The ring: the surface in its middle, the primary colour around it.
    EXPECT_EQ(colourAt(newest), surface);
    // Five pixels left of the centre lies on the ring. The oldest point, which is not selected, is
    // filled with the primary colour right to its centre.
    EXPECT_EQ(colourAt(newest + QPointF(-5, 0)), primary);
    saveScreenshot("measurement-trend-chart", *window);
}

TEST_F(MeasurementChartWidgetTest, OneDayOrEqualValuesSitInTheMiddle) {
    MeasurementTrendChart* chart =
        show(BodySeries(BodyMetric::waist, std::nullopt, {{QDate(2024, 3, 1), 90}}), 600);
    MeasurementTrendPlot* plot = chart->plot();
    // With one point, both the span of days and the span of values are zero, so no proportion can
    // place it. It goes to half the width and to 134 / 2 = 67, and one label for the highest value
    // is enough.
    EXPECT_NEAR(plot->pointAt(0).x(), plot->width() / 2.0, 1e-9);
    EXPECT_NEAR(plot->pointAt(0).y(), 67, 1e-9);
    EXPECT_TRUE(findVisible(*window, "measurement-trend-max"));
    EXPECT_FALSE(findVisible(*window, "measurement-trend-min"));
    EXPECT_FALSE(findVisible(*window, "measurement-trend-older"));
}

class MeasurementProgressTest : public WindowFixture {
protected:
    // The clock stands after every record used below, the latest being of 20 March.
    MeasurementProgressTest() { clock->set(instant("2024-03-30T12:00:00")); }

    MeasurementProgress* show(QList<BodyMeasurement> records) {
        auto* panel = new MeasurementProgress(std::move(records));
        open(panel, {900, 900});
        settle();
        return panel;
    }

    // Hidden texts are left out, so a section that was switched away does not count as shown. The
    // order is that of `findChildren`, on which the body fat test relies to compare positions.
    QStringList texts() const {
        QStringList all;
        for (const engine::Text* text : window->findChildren<engine::Text*>())
            if (text->isVisible())
                all.append(text->text());
        return all;
    }

    ScopedFakeClock clock;
};

TEST_F(MeasurementProgressTest, BodyFatShowsEachMethodInPercentagePoints) {
    const QList<BodyMeasurement> records = {
        measured(1, QDate(2024, 3, 1), 80,
                 {.bodyFat = 20, .bodyFatMethod = BodyFatMethod::entered}),
        measured(2, QDate(2024, 3, 10), 79,
                 {.bodyFat = 18.5, .bodyFatMethod = BodyFatMethod::entered}),
        measured(3, QDate(2024, 3, 12), 79,
                 {.values = {{BodyMetric::waist, 90}},
                  .bodyFat = 24,
                  .bodyFatMethod = BodyFatMethod::rfm,
                  .sex = RfmSex::male}),
    };
    MeasurementProgress* panel = show(records);
    EXPECT_TRUE(texts().contains("80 → 79 кг"));
    EXPECT_TRUE(texts().contains("Изменение -1 кг"));
    click(findVisible(*window, "measurement-progress-fat"));
    settle();
    // Body fat is not one of the metrics, so choosing it leaves no chosen metric.
    EXPECT_FALSE(panel->chosenMetric());
    const QStringList shown = texts();
    const qsizetype entered = shown.indexOf("Жир вручную");
    const qsizetype rfm = shown.indexOf("Жир по RFM");
    // `indexOf` gives -1 for a missing text. Checking the first heading for that makes the next
    // line prove both that the second exists and that it comes later.
    ASSERT_GE(entered, 0);
    ASSERT_GT(rfm, entered);
    EXPECT_TRUE(shown.contains("Изменение доли жира показано в процентных пунктах."));
    // The entered values go from 20 to 18.5. The RFM value of 24 is kept apart from them, and
    // being alone on one day it has nothing to be compared with.
    EXPECT_TRUE(shown.contains("Изменение -1,5 п. п."));
    EXPECT_TRUE(shown.contains("12.03.2024 · 24 %"));
    EXPECT_TRUE(shown.contains("Для сравнения нужны замеры за два разных дня"));
}

TEST_F(MeasurementProgressTest, APeriodAndBackToAllTime) {
    QList<BodyMeasurement> records;
    // The weight falls by one a day, from 89 on 1 March to 70 on 20 March, hence -19 over all
    // time. From 5 to 8 March it goes from 85 to 82, hence -3, with both end days counted.
    for (int day = 1; day <= 20; ++day)
        records.append(measured(day, QDate(2024, 3, day), 90 - day));
    MeasurementProgress* panel = show(records);
    EXPECT_TRUE(texts().contains("За всё время"));
    // With no period chosen, the picker still gets a range: from the first record's day to the
    // last one's.
    EXPECT_EQ(panel->pickerRange(), (MeasurementRange{QDate(2024, 3, 1), QDate(2024, 3, 20)}));
    panel->changeRange(MeasurementRange{QDate(2024, 3, 5), QDate(2024, 3, 8)});
    settle();
    EXPECT_TRUE(texts().contains("За выбранный период"));
    EXPECT_TRUE(texts().contains("Изменение -3 кг"));
    auto* period =
        static_cast<engine::Button*>(findVisible(*window, "measurement-progress-period"));
    EXPECT_EQ(period->label(), "05.03.2024 – 08.03.2024");
    click(findVisible(*window, "measurement-progress-all-time"));
    settle();
    EXPECT_FALSE(panel->range());
    EXPECT_TRUE(texts().contains("За всё время"));
    EXPECT_TRUE(texts().contains("Изменение -19 кг"));
    // A period without the metric says so.
    click(findVisible(*window, "measurement-progress-waist"));
    settle();
    EXPECT_TRUE(texts().contains("За этот период замеров показателя нет"));
}

} // namespace
} // namespace veltram::test
