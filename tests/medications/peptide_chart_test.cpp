#include "medications/peptide_chart.h"

#include "engine/ui/buttons.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/theme.h"
#include "medications/chart_canvas.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/screens_test.h"
#include "tests/support/time_zone.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace veltram::test {
namespace {

using namespace std::chrono;

class PeptideChartTest : public FormFixture {
protected:
    static PeptidePlan withHalfLife(QList<PeptideDose> records, PeptideUnit unit = PeptideUnit::mg,
                                    std::optional<double> halfLife = 24) {
        PeptidePlan::Fields fields = planFields();
        fields.halfLifeHours = halfLife;
        fields.unit = unit;
        fields.dose = unit == PeptideUnit::mcg ? 250 : 0.25;
        fields.records = std::move(records);
        return PeptidePlan(fields);
    }

    void show(PeptidePlan plan) {
        chart = new PeptideChart(std::move(plan), now);
        openPage([this](QWidget*) { return new engine::ScrollView(chart); }, {608, 900});
    }

    ChartCanvas* canvas() const {
        return qobject_cast<ChartCanvas*>(visible("peptideChartDrawing"));
    }

    QString text(const QString& key) const {
        auto* shown = qobject_cast<engine::Text*>(visible(key));
        return shown ? shown->text() : QString();
    }

    QAccessibleInterface* accessible() const {
        return QAccessible::queryAccessibleInterface(canvas());
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    const Instant now = local(2026, 3, 12, 12);
    QPointer<PeptideChart> chart;
};

TEST_F(PeptideChartTest, OpensOnAForecastFromNowAtTheLastCalculatedSample) {
    show(withHalfLife({dose(local(2026, 3, 12, 9))}));
    EXPECT_EQ(text("peptideChartTitle"), "Расчётный остаток");
    const PeptidePoint selected = *chart->selected();
    EXPECT_EQ(selected.time.at, now);
    EXPECT_FALSE(selected.forecast);
    EXPECT_EQ(text("peptideChartSelection"),
              "12.03.2026, 12:00 · " + peptideChartValue(selected.amount, withHalfLife({}), false)
                  + " мг");
    EXPECT_THAT(textsUnder(chart),
                testing::IsSupersetOf(
                    {"Модель учитывает дозу и период полувыведения. Концентрация в крови не "
                     "измеряется",
                     "Пунктир — прогноз по будущей схеме с учётом записанных введений", "12 мар.",
                     "22 мар."}));
    EXPECT_EQ(canvas()->height(), 128);
    // The line is drawn in the theme's primary colour.
    const QImage image = render(*canvas());
    saveScreenshot("peptide_chart", *chart);
    EXPECT_TRUE(hasColor(image, engine::colorScheme().primary));
}

TEST_F(PeptideChartTest, AsksForAHalfLifeFirst) {
    show(withHalfLife({}, PeptideUnit::mg, std::nullopt));
    EXPECT_EQ(
        textsUnder(chart),
        QStringList{"Чтобы построить график, укажите период полувыведения в настройках схемы"});
}

TEST_F(PeptideChartTest, LooksBackThroughTheJournalToTheLastSample) {
    show(withHalfLife({dose(local(2026, 3, 5, 9))}));
    tap("peptideChartJournal");
    EXPECT_FALSE(chart->forecast());
    EXPECT_EQ(chart->sampleIndex(), qsizetype(chart->calculation().points.size()) - 1);
    EXPECT_EQ(chart->selected()->time.at, now);
    auto* end = qobject_cast<engine::Button*>(visible("peptideChartEnd"));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->label(), "По 12.03.2026");
    EXPECT_TRUE(findText(*chart, "Сплошная линия — расчёт по внесённым записям"));

    chart->setEndDay(QDate(2026, 3, 1));
    settle();
    EXPECT_EQ(text("peptideChartNoRecords"),
              "К выбранной дате в дневнике ещё нет записанных введений");
    EXPECT_FALSE(visible("peptideChartDrawing"));
    chart->setEndDay(QDate(2026, 3, 12));
    settle();
    EXPECT_EQ(chart->calculation().end.at, now);
}

TEST_F(PeptideChartTest, SelectsByPointerWithoutCalculatingAgain) {
    show(withHalfLife({dose(local(2026, 3, 10, 9)), dose(local(2026, 3, 11, 9))}));
    tap("peptideChartJournal");
    tap("peptideChartDays3");
    const int calculations = chart->calculations();
    const int paints = chart->layerPaints();
    ChartCanvas* drawing = canvas();
    QTest::mouseClick(drawing, Qt::LeftButton, {}, QPoint(0, 60));
    settle();
    EXPECT_EQ(chart->selected()->time.at, chart->calculation().start.at);
    QTest::mouseClick(drawing, Qt::LeftButton, {}, QPoint(drawing->width() - 1, 60));
    settle();
    EXPECT_EQ(chart->selected()->time.at, chart->calculation().end.at);
    // A drag follows the pointer.
    QTest::mousePress(drawing, Qt::LeftButton, {}, QPoint(20, 60));
    QTest::mouseMove(drawing, QPoint(40, 60));
    QTest::mouseMove(drawing, QPoint(drawing->width() / 2 + 1, 60));
    settle();
    const Instant middle = chart->selected()->time.at;
    QTest::mouseRelease(drawing, Qt::LeftButton, {}, QPoint(drawing->width() / 2 + 1, 60));
    settle();
    const auto span = chart->calculation().end.at - chart->calculation().start.at;
    EXPECT_LT(std::chrono::abs(middle - (chart->calculation().start.at + span / 2)), minutes(30));
    EXPECT_TRUE(chart->freePoint());
    EXPECT_EQ(chart->calculations(), calculations);
    EXPECT_EQ(chart->layerPaints(), paints);
}

TEST_F(PeptideChartTest, ReadsTheSamplesOutAndStepsThroughThem) {
    show(withHalfLife({dose(local(2026, 3, 11, 9))}));
    tap("peptideChartJournal");
    tap("peptideChartDays3");
    QAccessibleInterface* access = accessible();
    ASSERT_TRUE(access);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    EXPECT_EQ(access->text(QAccessible::Name), "График журнала");
    const auto& points = chart->calculation().points;
    const PeptidePlan plan = withHalfLife({dose(local(2026, 3, 11, 9))});
    const qsizetype last = qsizetype(points.size()) - 1;
    EXPECT_EQ(access->text(QAccessible::Value), spokenPeptideSample(points, last, plan, false));
    QAccessibleActionInterface* actions = access->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::decreaseAction()});

    // Step back to the dose: after it, then before it.
    const auto dosed = std::ranges::find_if(
        points, [](const PeptidePoint& point) { return point.time.at == local(2026, 3, 11, 9); });
    const qsizetype before = dosed - points.begin();
    const int calculations = chart->calculations();
    for (qsizetype index = last; index > before; --index)
        actions->doAction(QAccessibleActionInterface::decreaseAction());
    settle();
    EXPECT_EQ(chart->sampleIndex(), before);
    EXPECT_TRUE(access->text(QAccessible::Value).endsWith(", до введения"));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    settle();
    EXPECT_TRUE(access->text(QAccessible::Value).endsWith(", после введения"));
    // The arrow keys do the same.
    canvas()->setFocus();
    press(Qt::Key_Left);
    EXPECT_EQ(chart->sampleIndex(), before);
    EXPECT_EQ(chart->calculations(), calculations);
}

TEST_F(PeptideChartTest, SwitchesToTheRateWithoutCalculatingAgain) {
    PeptidePlan::Fields fields =
        withHalfLife({dose(now, 250, PeptideUnit::mcg)}, PeptideUnit::mcg).fields();
    fields.scheduleEnabled = false;
    show(PeptidePlan(fields));
    EXPECT_EQ(text("peptideChartTop"), "250 мкг");
    const int calculations = chart->calculations();
    tap("peptideChartMeasure");
    tap("peptideChartRate");
    EXPECT_TRUE(chart->rateMode());
    EXPECT_EQ(text("peptideChartTitle"), "Скорость убывания");
    EXPECT_EQ(text("peptideChartTop"), "173,287 мкг/сут");
    EXPECT_EQ(chart->calculations(), calculations);
}

} // namespace
} // namespace veltram::test
