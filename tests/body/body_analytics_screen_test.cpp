/*
 * Opens the body analytics screen over records held in memory and checks what it shows at several
 * widths, after a failed read and after a change of period. A test sets the records and failure
 * flags first and then calls openScreen, which waits until the overview is visible. From there it
 * taps and resizes like a user, looking widgets up by name each time.
 */
#include "body/body_analytics_screen.h"

#include "body/measurement_silhouette.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "tests/body/body_samples.h"
#include "tests/support/await.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "widgets/breaking_row.h"

namespace veltram::test {
namespace {

// Records are dated relative to this day. The month ending on it has 30 days and begins on 16
// November, so a record 20 days back, on 25 November, still counts.
const QDate today(2026, 12, 15);

// A missing widget or one of another type gives an empty string, so the comparison fails instead
// of dereferencing null.
QString textOf(QWidget* widget) {
    auto* text = qobject_cast<engine::Text*>(widget);
    return text ? text->text() : QString();
}

class BodyAnalyticsTest : public FormFixture {
protected:
    void SetUp() override { clock->set(Instant::fromLocal(today, QTime(12, 0))); }

    void openScreen(QSize size = {1100, 900}) {
        // The sources look at the fixture's members when they are called, so a test can change
        // them while the screen is open.
        const BodyReportSources sources{
            .measurements = [this]() -> Task<QList<BodyMeasurement>> { co_return records; },
            .history = [](QDate, QDate) -> Task<WorkoutHistory> { co_return {}; },
            .energy = [this](QDate, QDate) -> Task<QList<EnergyDay>> {
                // Counted before the failure is thrown, so failed reads count as well.
                ++energyReads;
                if (energyFails)
                    throw FormatError("нет");
                co_return {};
            },
        };
        openPage([sources](QWidget*) { return new BodyAnalyticsScreen({.sources = sources}); },
                 size);
        ASSERT_TRUE(waitUntil([this] { return visible("bodyOverview") != nullptr; }));
        settle();
    }

    ScopedRecordScope scope;
    platform::ScopedService<platform::Clock, FakeClock> clock;
    QList<BodyMeasurement> records;
    int energyReads = 0;
    bool energyFails = false;
};

TEST_F(BodyAnalyticsTest, ShowsTheLastMonthWithItsHeadline) {
    records = {measured(1, today.addDays(-20), 81.5, {.values = {{BodyMetric::waist, 90}}}),
               measured(2, today, 80, {.values = {{BodyMetric::waist, 88}}})};
    openScreen();
    EXPECT_EQ(textOf(visible("bodyHeadline")), "Вес ниже, талия меньше");
    EXPECT_TRUE(visible("body-series-weight"));
    EXPECT_TRUE(visible("body-share"));
    EXPECT_TRUE(visible("bodyShareButton")->isEnabled());
    saveScreenshot("body_analytics", *window);
    tap("body-series-weight");
    EXPECT_TRUE(visible("bodySeriesDialog"));
}

TEST_F(BodyAnalyticsTest, RowsAndPortraitsFollowTheWidthLive) {
    // Both records need the same sex and a common girth, or there would be no pair to compare.
    const BodyMeasurement::Fields male{.values = {{BodyMetric::waist, 90}}, .sex = RfmSex::male};
    BodyMeasurement::Fields later = male;
    later.values = {{BodyMetric::waist, 88}};
    records = {measured(1, today.addDays(-20), 81.5, male), measured(2, today, 80, later)};
    openScreen();
    EXPECT_TRUE(visible("bodySparkline"));
    // The row has no meta-object of its own, so it is told apart by its class.
    const auto row = [this]() -> BreakingRow* {
        // Searched anew at each call, because the row does not exist until the silhouettes are
        // first asked for.
        for (QWidget* inside : visible("bodyComparison")->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<BreakingRow*>(inside))
                return found;
        return nullptr;
    };
    // The figures are drawn when they are first asked for.
    EXPECT_EQ(row(), nullptr);
    EXPECT_TRUE(visible("bodyComparison")->findChildren<BodyFigure*>().isEmpty());
    // Taps just when the row is absent or hidden, so portraits already on show are left alone.
    // Null means that the tap did not bring them up.
    const auto portraits = [this, row]() -> BreakingRow* {
        if (!row() || !row()->isVisible())
            tap("bodyCompareSilhouettes");
        return row() && row()->isVisible() ? row() : nullptr;
    };
    ASSERT_NE(portraits(), nullptr);
    EXPECT_TRUE(portraits()->sideBySideAt(portraits()->width()));
    saveScreenshot("body_analytics_1100", *window);
    resize(700, 900);
    settle();
    ASSERT_NE(portraits(), nullptr);
    saveScreenshot("body_analytics_700", *window);

    // Narrowed while shown: the rows take their narrow form, the portraits stay side by side
    // as long as there are 228 pixels for them.
    resize(360, 900);
    settle();
    EXPECT_TRUE(visible("body-series-weight"));
    EXPECT_FALSE(visible("bodySparkline"));
    ASSERT_NE(portraits(), nullptr);
    EXPECT_GE(portraits()->width(), 228);
    EXPECT_TRUE(portraits()->sideBySideAt(portraits()->width()));
    saveScreenshot("body_analytics_360", *window);
    saveScreenshot("body_comparison_360", *visible("bodyComparison"));
    // Widening again must bring the sparkline back, so the narrow form is not final.
    resize(1100, 900);
    settle();
    EXPECT_TRUE(visible("bodySparkline"));
}

TEST_F(BodyAnalyticsTest, NamesWhatCouldNotBeReadAndRetries) {
    // Set before opening, so the first read fails. The overview must appear even so, with the
    // warning naming the one source that failed.
    energyFails = true;
    openScreen();
    EXPECT_TRUE(findText(*window, "Не все записи удалось прочитать (питание)"));
    energyFails = false;
    tap("bodyRetry");
    // The retry runs asynchronously, so the overview alone proves nothing: the warning must be
    // gone as well.
    ASSERT_TRUE(waitUntil([this] { return visible("bodyOverview") && !visible("bodyWarning"); }));
}

TEST_F(BodyAnalyticsTest, AChosenPeriodReadsAgain) {
    openScreen();
    // Measured rather than assumed, as opening the screen may read more than once. A higher count
    // later shows that the data was read again, not just redrawn.
    const int before = energyReads;
    tap("body-period");
    tap("body-period-quarter");
    ASSERT_TRUE(
        waitUntil([this, before] { return energyReads > before && visible("bodyOverview"); }));
    auto* screen = dynamic_cast<BodyAnalyticsScreen*>(visible("bodyAnalytics"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->window().period(), BodyPeriod::quarter);
}

TEST_F(BodyAnalyticsTest, ANarrowPageKeepsOnlyTheLowerShareButton) {
    // Two records inside the period give something to share, so the upper button is missing
    // because of the width.
    records = {measured(1, today.addDays(-3), 80), measured(2, today, 79)};
    openScreen({330, 900});
    EXPECT_FALSE(visible("bodyShareButton"));
    EXPECT_TRUE(visible("body-share"));
}

} // namespace
} // namespace veltram::test
