#include "medications/combined_journal_chart.h"
#include "medications/medication_widgets.h"
#include "platform/service.h"

#include "engine/ui/buttons.h"
#include "engine/ui/scroll_view.h"
#include "medications/chart_canvas.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/screens_test.h"
#include "tests/support/time_zone.h"

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace veltram::test {
namespace {

using namespace std::chrono;

class CombinedJournalChartTest : public FormFixture {
protected:
    static PeptidePlan made(qint64 id, QString name, TrackerKind kind,
                            std::optional<double> halfLife, QList<PeptideDose> records = {},
                            PeptideUnit unit = PeptideUnit::mg) {
        PeptidePlan::Fields fields = planFields(id);
        fields.name = std::move(name);
        fields.kind = kind;
        fields.halfLifeHours = halfLife;
        fields.unit = unit;
        fields.dose = unit == PeptideUnit::pen ? 10 : 0.25;
        fields.records = std::move(records);
        return PeptidePlan(fields);
    }

    void show(CombinedJournalInputs inputs, int width = 720) {
        auto* child = new engine::Text("Ординарный график");
        child->setObjectName("own-chart");
        chart = new CombinedJournalChart(std::move(inputs), child);
        openPage([this](QWidget*) { return new engine::ScrollView(chart); }, {width, 900});
    }

    CombinedJournalInputs tracker(QList<PeptidePlan> plans,
                                  std::optional<qint64> focus = {}) const {
        return {.plans = std::move(plans), .focusPlanId = focus, .now = now};
    }

    ChartCanvas* canvas(const QString& key) const {
        return qobject_cast<ChartCanvas*>(visible(key));
    }

    engine::IconButton* button(const QString& key) const {
        return qobject_cast<engine::IconButton*>(visible(key));
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    const Instant now = local(2026, 3, 12, 12);
    QPointer<CombinedJournalChart> chart;
};

TEST_F(CombinedJournalChartTest, ShowsTheScreensChartUntilTheComparisonIsOn) {
    const PeptidePlan medication =
        made(3, "Анастрозол", TrackerKind::medication, 46, {dose(local(2026, 3, 10))});
    const PeptidePlan peptide =
        made(1, "BPC-157", TrackerKind::peptide, 4, {dose(local(2026, 3, 11))});
    show(tracker({peptide, medication}, 3));
    EXPECT_TRUE(visible("own-chart"));
    EXPECT_EQ(chart->calculations(), 0);
    // The box stands before its title.
    QWidget* check = visible("combine-journal-charts");
    QWidget* box = check->findChild<QWidget*>("switchMark");
    ASSERT_TRUE(box);
    EXPECT_LT(rectIn(*check, box).right(),
              rectIn(*check, findText(*check, "Объединить графики")).left());
    tap("combine-journal-charts");
    EXPECT_TRUE(chart->combined());
    EXPECT_FALSE(visible("own-chart"));
    EXPECT_EQ(chart->selected(), (QSet<QString>{"j-3", "j-1"}));
    ASSERT_EQ(chart->lines().traces.size(), 2u);
    EXPECT_EQ(chart->lines().traces[0].source.id, "j-1");
    EXPECT_TRUE(findText(*chart, "Сравнение остатков"));
    EXPECT_TRUE(findText(*chart, "Расчётный остаток · мг"));
    EXPECT_TRUE(visible("combined-mass"));
    EXPECT_TRUE(visible("combined-value-j-3"));
    saveScreenshot("combined_journal_chart", *chart);
    // Each line in its colour of the palette.
    const QImage image = render(*canvas("combined-mass"));
    EXPECT_TRUE(hasColor(image, QColor::fromRgba(comparisonPalette[0])));
    EXPECT_TRUE(hasColor(image, QColor::fromRgba(comparisonPalette[1])));

    tap("combine-journal-charts");
    EXPECT_TRUE(visible("own-chart"));
    EXPECT_FALSE(visible("combined-mass"));
}

TEST_F(CombinedJournalChartTest, AsksForPlansOrHalfLives) {
    show(tracker({}));
    tap("combine-journal-charts");
    EXPECT_TRUE(findText(*chart, "Добавьте препарат или пептид в дневник, чтобы сравнить графики"));
    chart->setInputs(tracker({made(1, "Без периода", TrackerKind::peptide, std::nullopt)}));
    settle();
    EXPECT_TRUE(findText(*chart,
                         "Для построения графика укажите период полувыведения хотя бы одной "
                         "схемы"));
}

TEST_F(CombinedJournalChartTest, PagesAndDragsThroughALongPeriodWithoutCalculating) {
    show(tracker({made(1, "BPC-157", TrackerKind::peptide, 4, {dose(local(2026, 1, 5))})}));
    tap("combine-journal-charts");
    ASSERT_EQ(chart->window().width, 720);
    // Ten days fit in 720 pixels.
    EXPECT_FALSE(visible("combined-paging"));
    tap("combined-journal");
    tap("combined-days-90");
    ASSERT_TRUE(visible("combined-paging"));
    EXPECT_EQ(chart->scrollFraction(), 1);
    EXPECT_FALSE(button("combined-next")->isEnabled());
    EXPECT_TRUE(button("combined-previous")->isEnabled());
    EXPECT_EQ(chart->window().end, now);
    EXPECT_EQ(chart->window().visible, microseconds(days(30)).count());
    saveScreenshot("combined_journal_chart_paging", *chart);
    const int calculations = chart->calculations();
    tap("combined-previous");
    tap("combined-previous");
    EXPECT_EQ(chart->scrollFraction(), 0);
    EXPECT_FALSE(button("combined-previous")->isEnabled());
    EXPECT_EQ(chart->window().start, chart->period().start.at);
    // The stored cursor stays at the end; the shown one is held inside the window.
    EXPECT_EQ(chart->cursor(), now);
    EXPECT_EQ(chart->window().cursor, chart->window().end);

    ChartCanvas* mass = canvas("combined-mass");
    QTest::mousePress(mass, Qt::LeftButton, {}, QPoint(600, 60));
    QTest::mouseMove(mass, QPoint(400, 60));
    QTest::mouseMove(mass, QPoint(240, 60));
    QTest::mouseRelease(mass, Qt::LeftButton, {}, QPoint(240, 60));
    settle();
    // 360 pixels to the left: half a visible span on, a quarter of the scroll range.
    EXPECT_NEAR(chart->scrollFraction(), 0.25, 1e-9);
    EXPECT_EQ(chart->calculations(), calculations);
}

TEST_F(CombinedJournalChartTest, MovesTheCursorWhenTheWholePeriodIsVisible) {
    show(tracker({made(1, "BPC-157", TrackerKind::peptide, 4, {dose(local(2026, 3, 10))})}));
    tap("combine-journal-charts");
    ChartCanvas* mass = canvas("combined-mass");
    QTest::mousePress(mass, Qt::LeftButton, {}, QPoint(100, 60));
    QTest::mouseMove(mass, QPoint(200, 60));
    QTest::mouseMove(mass, QPoint(360, 60));
    QTest::mouseRelease(mass, Qt::LeftButton, {}, QPoint(360, 60));
    settle();
    EXPECT_EQ(chart->scrollFraction(), 0);
    const ComparisonWindow window = chart->window();
    EXPECT_EQ(chart->cursor(), window.pick(360));
    auto* label = qobject_cast<engine::Text*>(visible("combined-cursor"));
    EXPECT_EQ(label->text(), comparisonCursorLabel(ClockTime::local(chart->cursor())));
}

TEST_F(CombinedJournalChartTest, StepsTheCursorForAssistiveTechnology) {
    show(tracker({made(1, "BPC-157", TrackerKind::peptide, 4, {dose(local(2026, 3, 1))})}));
    tap("combine-journal-charts");
    tap("combined-journal");
    tap("combined-days-30");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(canvas("combined-mass"));
    ASSERT_TRUE(access);
    EXPECT_EQ(access->role(), QAccessible::Graphic);
    EXPECT_EQ(access->text(QAccessible::Name), "Расчётный остаток · мг");
    EXPECT_EQ(access->text(QAccessible::Value), "12.03.2026 · 12:00");
    QAccessibleActionInterface* actions = access->actionInterface();
    // At the end of the window only the decrease exists: 15 hours for 30 visible days.
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::decreaseAction()});
    EXPECT_EQ(actions->localizedActionDescription(QAccessibleActionInterface::decreaseAction()),
              "11.03.2026 · 21:00");
    const int calculations = chart->calculations();
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    settle();
    EXPECT_EQ(chart->cursor(), now - hours(15));
    EXPECT_EQ(access->text(QAccessible::Value), "11.03.2026 · 21:00");
    EXPECT_EQ(actions->actionNames().size(), 2);
    // The arrow keys do the same.
    canvas("combined-mass")->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(chart->cursor(), now);
    EXPECT_EQ(chart->calculations(), calculations);
}

TEST_F(CombinedJournalChartTest, DrawsEveryPenPlanInAChartOfItsOwn) {
    const PeptidePlan mcg =
        made(1, "TB-500", TrackerKind::peptide, 4,
             {dose(local(2026, 3, 12, 9), 250, PeptideUnit::mcg)}, PeptideUnit::mcg);
    const PeptidePlan pen =
        made(2, "Ручка", TrackerKind::peptide, 4,
             {dose(local(2026, 3, 12, 9), 10, PeptideUnit::pen)}, PeptideUnit::pen);
    PeptidePlan::Fields fields = mcg.fields();
    fields.dose = 250;
    show(tracker({PeptidePlan(fields), pen}));
    tap("combine-journal-charts");
    tap("combined-journal");
    EXPECT_TRUE(visible("combined-mass"));
    EXPECT_TRUE(visible("combined-pen-j-2"));
    EXPECT_TRUE(findText(*chart, "Ручка · деления ручки"));
    EXPECT_TRUE(findText(*chart, "0 – 10 ед. ручки"));
    EXPECT_TRUE(findText(*chart, "0 – 0,25 мг"));
    saveScreenshot("combined_journal_chart_pen", *chart);
    chart->moveCursor(local(2026, 3, 12, 9));
    settle();
    auto* value = qobject_cast<engine::Text*>(visible("combined-value-j-1"));
    EXPECT_EQ(value->text(), "TB-500 · 250 мкг\nДневник пептидов");
}

TEST_F(CombinedJournalChartTest, KeepsTheLinesTheUserChose) {
    QList<PeptidePlan> plans;
    for (int id = 1; id <= 7; ++id)
        plans.append(made(id, "Пептид " + QString::number(id), TrackerKind::peptide, 4,
                          {dose(local(2026, 3, 10))}));
    show(tracker(plans, 1));
    tap("combine-journal-charts");
    EXPECT_EQ(chart->selected(), (QSet<QString>{"j-1", "j-2"}));
    tap("combined-choose");
    ASSERT_TRUE(visible("line-search"));
    type("line-search", "нет такого");
    EXPECT_TRUE(visible("line-none"));
    type("line-search", "пептид 5");
    EXPECT_TRUE(visible("line-option-j-5"));
    EXPECT_FALSE(visible("line-option-j-1"));
    tap("line-option-j-5");
    tap("line-chooser-done");
    EXPECT_EQ(chart->selected(), (QSet<QString>{"j-1", "j-2", "j-5"}));
    // The tracker's selected plan no longer changes the choice.
    chart->setInputs(tracker(plans, 6));
    settle();
    EXPECT_EQ(chart->selected(), (QSet<QString>{"j-1", "j-2", "j-5"}));
}

TEST_F(CombinedJournalChartTest, ComparesTheSchemeFromItsStartAndThenThroughTheJournal) {
    const ClockTime start = ClockTime::local(local(2026, 3, 2, 9));
    const std::vector<HalfLifeRegimen> rows = {{.id = "0",
                                                .doseMg = 100,
                                                .intervalDays = 7,
                                                .startWeek = 1,
                                                .endWeek = 2,
                                                .halfLifeDays = 5}};
    ComparisonScenario scenario(start, calculateHalfLifePlot(halfLifeTimeFrom(start), rows, 2),
                                {"1. Тестостерон · Энантат"}, {7});
    const PeptidePlan taken = made(3, "BPC-157", TrackerKind::peptide, 4, {});
    show({.plans = {taken}, .scenario = scenario, .now = now});
    tap("combine-journal-charts");
    EXPECT_TRUE(chart->forecastMode());
    EXPECT_EQ(chart->period().start, start);
    EXPECT_EQ(chart->selected(), (QSet<QString>{"s-7", "j-3"}));
    auto* date = qobject_cast<engine::Button*>(visible("combined-date"));
    EXPECT_EQ(date->label(), "С 02.03.2026");
    tap("combined-journal");
    EXPECT_EQ(chart->period().end.at, now);
    EXPECT_TRUE(findText(*chart, "BPC-157 · к выбранной дате нет записанных введений"));
    chart->chooseDate(QDate(2026, 3, 11));
    settle();
    EXPECT_EQ(chart->period().end.at, local(2026, 3, 12, 0) - microseconds(1));
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("combined-date"))->label(), "По 11.03.2026");
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST(MedicationViewsTest, LendsTheComparisonToAnotherFeaturesScreen) {
    const ScopedTimeZone zone("Europe/Berlin");
    const platform::ScopedService<MedicationViews, MedicationWidgets> views;
    auto* child = new QWidget;
    std::unique_ptr<QWidget> chart(platform::service<MedicationViews>().combinedJournalChart(
        {.now = local(2026, 3, 12)}, child));
    auto* comparison = qobject_cast<CombinedJournalChart*>(chart.get());
    ASSERT_TRUE(comparison);
    EXPECT_EQ(child->parentWidget(), comparison);
    comparison->setCombined(true);
    EXPECT_TRUE(comparison->sources().empty());
    PeptidePlan::Fields fields = planFields(4);
    fields.halfLifeHours = 4;
    platform::service<MedicationViews>().setCombinedJournalInputs(
        chart.get(), {.plans = {PeptidePlan(fields)}, .now = local(2026, 3, 12)});
    EXPECT_EQ(comparison->selected(), QSet<QString>{"j-4"});
}

} // namespace
} // namespace veltram::test
