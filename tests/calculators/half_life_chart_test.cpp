#include "calculators/half_life_chart.h"

#include "engine/ui/buttons.h"
#include "engine/ui/theme.h"
#include "tests/support/fake_timers.h"
#include "tests/support/screens_test.h"
#include "widgets/page_layout.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>
#include <limits>

namespace veltram::test {
namespace {

using namespace halflife;

const Instant start = *Instant::fromIso8601("2026-03-02T08:00:00Z");

HalfLifeRegimen row(QString id, double dose, double interval, double halfLife, int endWeek) {
    return {.id = std::move(id),
            .doseMg = dose,
            .intervalDays = interval,
            .startWeek = 1,
            .endWeek = endWeek,
            .halfLifeDays = halfLife};
}

HalfLifePlot plotOf(const std::vector<HalfLifeRegimen>& rows, int weeks) {
    return calculateHalfLifePlot(halfLifeTimeFrom(ClockTime::inUtc(start)), rows, weeks);
}

TEST(HalfLifeChartNumbers, WritesValuesWithACommaAndThreeDecimalsAtMost) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {0.0004, "<0,001"},
        {-0.0004, "<0,001"},
        {12.5, "12,5"},
        {3, "3"},
        {250000, "2,5e+5"},
        {0.001, "0,001"},
        {10, "10"},
        {0.5, "0,5"},
        {2.75, "2,75"},
        {99999.9996, "100000"},
        {-1.25, "-1,25"},
        {1234567, "1,2e+6"},
        {1e300, "1,0e+300"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(halfLifeValueText(value), QString::fromUtf8(text)) << value;
}

TEST(HalfLifeChartNumbers, PutsTheAxisTopATenthAboveTheLargestValue) {
    EXPECT_EQ(halfLifeUpperLimit(0), 1);
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(halfLifeUpperLimit(largest), largest);
    const auto plot = plotOf({row("0", 10, 7, 5, 1)}, 1);
    EXPECT_DOUBLE_EQ(halfLifeUpperLimit(plot, false), 11);
    EXPECT_DOUBLE_EQ(halfLifeUpperLimit(plot, true), 10 * std::log(2) / 5 * 1.1);
    QStringList labels;
    for (int i = 0; i <= 4; ++i)
        labels.push_back(halfLifeValueText(halfLifeUpperLimit(plot, false) * i / 4));
    EXPECT_EQ(labels, QStringList({"0", "2,75", "5,5", "8,25", "11"}));
}

TEST(HalfLifeChartNumbers, GivesEveryDayTwentyFourPixelsAtLeast) {
    const auto week = plotOf({row("0", 10, 7, 5, 1)}, 1);
    EXPECT_EQ(halfLifeChartWidth(772, week), 714);
    EXPECT_EQ(halfLifeTickStep(halfLifePlotRect(QSizeF(714, 280)).width() / 7), 1);
    const auto year = plotOf({row("0", 10, 7, 5, 52)}, 52);
    EXPECT_EQ(halfLifeChartWidth(1280, year), 8750);
    EXPECT_EQ(halfLifeTickStep(halfLifePlotRect(QSizeF(8750, 280)).width() / 364), 3.5);
    EXPECT_EQ(halfLifeTickStep(0.5), 56);
    EXPECT_EQ(halfLifePlotRect(QSizeF(100, 280)), QRectF(0, 14, 86, 228));
    EXPECT_EQ(halfLifeRowColor(6), halfLifeRowColor(0));
    EXPECT_EQ(halfLifeRowColor(0), engine::colorScheme().primary);
    EXPECT_EQ(halfLifeRowColor(7), QColor(0x7E, 0xBB, 0xFF));
}

class HalfLifeChartTest : public FormFixture {
protected:
    void show(HalfLifePlot plot, QStringList labels, bool rates = false) {
        chart = new HalfLifeChart(std::move(plot), std::move(labels), rates);
        openPage([this](QWidget*) { return new PageLayout(chart); }, {1000, 900});
    }

    QWidget* canvas() const { return visible("halfLifeChart"); }
    QScrollBar* scrollBar() const {
        return qobject_cast<QScrollArea*>(visible("halfLifeChartViewport"))->horizontalScrollBar();
    }
    QStringList values() const { return textsUnder(visible("halfLifeChartValues")); }

    void hover(double x) const {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), canvas()->mapToGlobal(QPointF(x, 100)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &move);
        settle();
    }

    void tapAt(double x) const {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(int(x), 100));
        settle();
    }

    /// Taps a pan button and lets the pan run its course.
    void panWith(const QString& button) {
        tap(button);
        timers->advance(HalfLifeChart::panDuration);
        settle();
    }

    ScopedFakeTimers timers;
    QPointer<HalfLifeChart> chart;
};

TEST_F(HalfLifeChartTest, AsksForAPlotWithoutPointsOrLabels) {
    show(HalfLifePlot(), {"1. Тестостерон · Энантат"});
    EXPECT_EQ(textsUnder(chart), QStringList{"Постройте график по введённым данным"});
    chart->setInputs(plotOf({row("0", 10, 7, 5, 1)}, 1), {}, false);
    settle();
    EXPECT_EQ(textsUnder(chart), QStringList{"Постройте график по введённым данным"});
}

TEST_F(HalfLifeChartTest, ShowsTitleLegendAndTheValuesAtTheStart) {
    show(plotOf({row("0", 250, 3.5, 5, 4), row("1", 50, 1, 0.3333333333333333, 2)}, 4),
         {"Препарат 01 · Тестостерон · Энантат", "Препарат 02 · Оральные стероиды"});
    EXPECT_THAT(
        textsUnder(chart),
        testing::IsSupersetOf({"Условное количество, мг", "Препарат 01 · Тестостерон · Энантат",
                               "Прокрутка графика", "Дни от начала периода",
                               "Листайте график влево и вправо — коснитесь линии, чтобы "
                               "посмотреть значения",
                               "День 0 от начала"}));
    EXPECT_EQ(values(),
              QStringList({"День 0 от начала", "Препарат 01 · Тестостерон · Энантат: 250 мг",
                           "Препарат 02 · Оральные стероиды: 50 мг"}));
    auto* backward = qobject_cast<engine::IconButton*>(visible("halfLifeChartBack"));
    ASSERT_TRUE(backward);
    EXPECT_EQ(backward->toolTip(), "Прокрутить график назад");
    EXPECT_EQ(visible("halfLifeChartYAxis")->size(), QSize(58, 280));
    // 28 days at 24 pixels a day are more than the room beside the axis.
    EXPECT_EQ(canvas()->height(), 280);
    EXPECT_GE(canvas()->width(), 28 * 24 + 14);
    EXPECT_TRUE(visible("halfLifeChartViewport")->accessibleName().isEmpty());
    EXPECT_EQ(visible("halfLifeChartYAxis")->parentWidget()->accessibleName(),
              "Учебный график. Условное количество, мг. Это математическая модель, а не "
              "концентрация в крови. Выбран день 0 от начала");
    saveScreenshot("half_life_chart", *window);
}

TEST_F(HalfLifeChartTest, SelectsTheDayUnderTheMouseAndDecaysBetweenSamples) {
    const auto plot = plotOf({row("0", 100, 7, 1, 1)}, 1);
    show(plot, {"Препарат 01"});
    const int width = canvas()->width();
    const int paints = chart->curvePaints();
    ASSERT_GT(paints, 0);

    tapAt(width - 14);
    EXPECT_EQ(chart->selection()->day, 7);
    tapAt(width - 1);
    EXPECT_EQ(chart->selection()->day, 7);
    tapAt(0);
    EXPECT_EQ(chart->selection()->day, 0);

    // Between two samples: the exact decay from the one before, not the nearer sample.
    const double x = (width - 14) * (0.5 + 0.004) / 7;
    hover(x);
    const double day = std::round(x / (width - 14) * 7 * 86'400'000'000.0) / 86'400'000'000.0;
    ASSERT_TRUE(chart->selection());
    EXPECT_EQ(chart->selection()->day, day);
    EXPECT_NEAR(chart->selection()->amounts[0], 100 * std::exp2(-day), 1e-9);
    EXPECT_EQ(values().value(1),
              "Препарат 01: " + halfLifeValueText(100 * std::exp2(-day)) + " мг");
    EXPECT_EQ(chart->curvePaints(), paints);
}

TEST_F(HalfLifeChartTest, DrawsTheCurveAndTheCursorWhereTheValuesAre) {
    const auto plot = plotOf({row("0", 100, 7, 2, 1)}, 1);
    show(plot, {"Препарат 01"});
    tapAt(0);
    const QImage image = render(*canvas());
    const QRectF area = halfLifePlotRect(canvas()->size());
    const double upper = chart->upper();
    const auto yOf = [&](double value) { return area.bottom() - value / upper * area.height(); };
    const QColor primary = engine::colorScheme().primary;
    // The curve passes through the exact amounts at days 1, 2 and 4.
    for (const double day : {1.0, 2.0, 4.0}) {
        const int x = int(std::round(area.left() + day / 7 * area.width()));
        const int y = int(std::round(yOf(100 * std::exp2(-day / 2))));
        EXPECT_TRUE(hasColor(image.copy(x - 2, y - 2, 5, 5), primary)) << day;
        EXPECT_FALSE(hasColor(image.copy(x - 2, y - 30, 5, 5), primary)) << day;
    }
    // Below the curve a faint fill of the same colour, above it none.
    const int x = int(area.left() + 3.3 / 7 * area.width());
    const QColor under = image.pixelColor(x, int(area.bottom()) - 5);
    const QColor over = image.pixelColor(x, int(area.top()) + 5);
    EXPECT_NE(under, over);

    // The cursor moves to day 3.5; only its strip is painted again.
    const int paints = chart->curvePaints();
    tapAt((canvas()->width() - 14) * 0.5);
    EXPECT_EQ(chart->selection()->day, 3.5);
    const QImage moved = render(*canvas());
    const int cursorX = int(area.left() + area.width() * 0.5);
    const QColor dot =
        moved.pixelColor(cursorX, int(std::round(yOf(chart->selection()->amounts[0]))));
    EXPECT_EQ(dot.rgb(), primary.rgb());
    EXPECT_EQ(chart->curvePaints(), paints);
}

TEST_F(HalfLifeChartTest, DrawsAGridLineAtEveryTickAndFiveAcross) {
    show(plotOf({row("0", 100, 7, 2, 1)}, 1), {"Препарат 01"});
    const QImage image = render(*canvas());
    const QRectF area = halfLifePlotRect(canvas()->size());
    const double perDay = area.width() / 7;
    ASSERT_EQ(halfLifeTickStep(perDay), 1);
    const int y = int(area.top()) + 20; // above the curve after its first hours
    const QColor background = image.pixelColor(int(area.left() + 3.5 * perDay), y);
    for (int day = 1; day <= 7; ++day) {
        const int x = int(std::floor(area.left() + day * perDay));
        EXPECT_TRUE(image.pixelColor(x, y) != background
                    || image.pixelColor(std::min(x + 1, image.width() - 1), y) != background)
            << day;
        EXPECT_EQ(image.pixelColor(int(area.left() + (day - 0.5) * perDay), y), background) << day;
    }
    const int x = int(area.left() + 3.5 * perDay);
    for (int i = 0; i <= 4; ++i) {
        const int line = int(std::round(area.bottom() - i * area.height() / 4));
        EXPECT_TRUE(image.pixelColor(x, line) != background
                    || image.pixelColor(x, line - 1) != background)
            << i;
    }
    EXPECT_EQ(image.pixelColor(x, int(area.top() + area.height() / 8)), background);
}

TEST_F(HalfLifeChartTest, SetsTheValueLabelsLevelWithTheGridLines) {
    show(plotOf({row("0", 10, 7, 5, 1)}, 1), {"Препарат 01"});
    QWidget* axis = visible("halfLifeChartYAxis");
    const QImage image = render(*axis);
    const QColor background = image.pixelColor(axis->width() - 1, 0);
    const auto inked = [&](int top, int bottom) {
        for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
            for (int x = 0; x < axis->width() - 8; ++x)
                if (image.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    const QRectF area = halfLifePlotRect(canvas()->size());
    for (int i = 0; i <= 4; ++i) {
        const int line = int(std::round(area.bottom() - i * area.height() / 4));
        EXPECT_TRUE(inked(line - 3, line + 3)) << i;
        EXPECT_FALSE(inked(line + 12, line + int(area.height() / 4) - 12)) << i;
    }
    // Nothing stands right of the labels' box.
    for (int y = 0; y < image.height(); ++y)
        for (int x = axis->width() - 7; x < axis->width(); ++x)
            ASSERT_EQ(image.pixelColor(x, y), background) << x << ',' << y;
}

TEST_F(HalfLifeChartTest, ScrollsALongPlotAndStartsOverOnANewCalculation) {
    const auto plot = plotOf({row("0", 250, 7, 5, 52)}, 52);
    show(plot, {"Препарат 01"});
    EXPECT_EQ(canvas()->width(), 8750);
    ASSERT_GT(scrollBar()->maximum(), 0);
    const int step = int(std::lround(
        0.8 * qobject_cast<QScrollArea*>(visible("halfLifeChartViewport"))->viewport()->width()));
    // The pan eases out: most of the way early, the rest as it ends.
    tap("halfLifeChartForward");
    EXPECT_EQ(scrollBar()->value(), 0);
    timers->advance(HalfLifeChart::panFrame);
    EXPECT_GT(scrollBar()->value(), 0);
    timers->advance(HalfLifeChart::panDuration / 2 - HalfLifeChart::panFrame);
    EXPECT_GT(scrollBar()->value(), step / 2);
    EXPECT_LT(scrollBar()->value(), step);
    timers->advance(HalfLifeChart::panDuration / 2);
    settle();
    const int offset = scrollBar()->value();
    EXPECT_EQ(offset, step);
    EXPECT_TRUE(timers->pending().empty());
    panWith("halfLifeChartBack");
    EXPECT_EQ(scrollBar()->value(), 0);
    panWith("halfLifeChartForward");
    tapAt(offset + 100);
    saveScreenshot("half_life_chart_scrolled", *window);
    const double day = chart->selection()->day;
    ASSERT_GT(day, 0);

    // New labels alone keep the painted curves.
    const int paints = chart->curvePaints();
    chart->setInputs(plot, {"Препарат 01 · Тестостерон"}, false);
    settle();
    EXPECT_EQ(chart->curvePaints(), paints);
    EXPECT_EQ(chart->selection()->day, day);
    EXPECT_EQ(scrollBar()->value(), offset);
    EXPECT_THAT(textsUnder(chart), testing::Contains("Препарат 01 · Тестостерон"));

    // Only the rates: the cursor and the scroll position stay, the axis is rescaled.
    chart->setInputs(plot, {"Препарат 01"}, true);
    settle();
    EXPECT_EQ(chart->selection()->day, day);
    EXPECT_EQ(scrollBar()->value(), offset);
    EXPECT_DOUBLE_EQ(chart->upper(), halfLifeUpperLimit(plot, true));
    EXPECT_THAT(textsUnder(chart), testing::Contains("Расчётное убывание, мг/сут"));
    EXPECT_TRUE(values().value(1).endsWith(" мг/сут"));

    // A recalculation: back to day 0 and to the start.
    chart->setInputs(plotOf({row("0", 250, 7, 5, 52)}, 52), {"Препарат 01"}, true);
    settle();
    EXPECT_EQ(chart->selection()->day, 0);
    EXPECT_EQ(scrollBar()->value(), 0);
}

} // namespace
} // namespace veltram::test
