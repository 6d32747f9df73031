/*
 * Exercises the usage events of an article: a start and a completion for its video, and a read
 * once its text has stayed visible for ten ticks in a row. RecordingUsage takes the place of the
 * real collector, keeps events as strings and tells listeners when collection is switched. The
 * fixture puts an ArticleExposure on a page inside a scroll area in a shown window, so that
 * scrolling, hiding, app state and the shared ArticleVisit act on it as widgets and signals would.
 * Time passes through direct tick() calls.
 */
#include "engine/runtime/text_checks.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/navigator.h"
#include "library/article_exposure.h"
#include "scopes/usage_scope.h"
#include "tests/support/testing.h"
#include "tests/support/themed.h"

#include <QScrollArea>
#include <QScrollBar>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

/// Collection that the test switches, and the events it would have queued.
class RecordingUsage : public UsageAnalytics {
public:
    RecordingUsage() : UsageAnalytics({}) {}

    bool enabled() const override { return basic; }
    // Extended collection needs the basic one too, so set(false, true) turns both answers off.
    bool extendedEnabled() const override { return basic && extended; }
    void articleRead(const QString& id) override { events += "article_read " + id; }
    void videoStart(const QString& id) override { events += "video_start " + id; }
    void videoComplete(const QString& id) override { events += "video_complete " + id; }

    // Both flags are stored before the listeners run, so a listener that asks enabled() or
    // extendedEnabled() sees the new pair and not a mixture.
    void set(bool basicOn, bool extendedOn) {
        basic = basicOn;
        extended = extendedOn;
        notifyListeners();
    }

    bool basic = true;
    bool extended = true;
    QStringList events;
};

TEST(ArticlePlaybackStats, SendsOneStartAndOneCompletion) {
    RecordingUsage usage;
    ArticlePlaybackStats stats(&usage, "m");
    const QString handler = stats.handler();
    EXPECT_TRUE(engine::WholeTextPattern("watch[0-9a-f]{32}").matches(handler)) << handler;
    EXPECT_EQ(stats.handler(), handler);
    EXPECT_NE(ArticlePlaybackStats(&usage, "m").handler(), handler);

    // The first report yields the start and the first true yields the completion; the repeats and
    // the late false add nothing.
    for (const bool completed : {false, false, true, true, false})
        stats.report(completed);
    EXPECT_THAT(usage.events, ElementsAre("video_start m", "video_complete m"));
    EXPECT_TRUE(stats.closed());
}

TEST(ArticlePlaybackStats, ClosesForGoodWhenCollectionStops) {
    RecordingUsage usage;
    ArticlePlaybackStats stats(&usage, "m");
    stats.report(false);
    // Losing extended collection alone closes the stats. Switching it on again does not reopen
    // them, so the completion below is not recorded.
    usage.set(true, false);
    usage.set(true, true);
    stats.report(true);
    EXPECT_THAT(usage.events, ElementsAre("video_start m"));

    // Here the stats are created while collection is off, and switching it on afterwards does not
    // open them either.
    usage.set(false, true);
    ArticlePlaybackStats off(&usage, "m");
    usage.set(true, true);
    off.report(true);
    EXPECT_TRUE(off.closed());
    ArticlePlaybackStats none(nullptr, "m");
    none.report(true);
    EXPECT_THAT(usage.events, ElementsAre("video_start m"));
}

class ArticleExposureTest : public testing::Test {
protected:
    ArticleExposureTest() {
        // The lifecycle is one shared instance, so it is reset before and after each test; a
        // hidden state left by one test would stop counting in the next.
        engine::Lifecycle::instance().reset();
        UsageScope::bind(*root, &usage);
        area->setGeometry(0, 0, 300, 200);
        auto* page = new QWidget;
        // The page is far taller than the 200-pixel area, which leaves room to scroll the
        // 150-pixel text at its top out of view.
        page->resize(300, 2000);
        exposure->setParent(page);
        exposure->setGeometry(0, 0, 300, 150);
        area->setWidget(page);
        window.show();
    }
    ~ArticleExposureTest() override { engine::Lifecycle::instance().reset(); }

    void ticks(int count, ArticleExposure* which = nullptr) {
        for (int tick = 0; tick < count; ++tick)
            (which ? which : exposure)->tick();
    }

    // Members are destroyed in reverse order, so window goes before visit and usage, which the
    // widgets under test work with.
    RecordingUsage usage;
    ArticleVisit visit;
    engine::Navigator* root = new engine::Navigator;
    QScrollArea* area = new QScrollArea(root);
    // The timer never fires by itself: the test ticks.
    ArticleExposure* exposure = new ArticleExposure("m", visit, block(300, 150), 1h);
    TestWindow window{root, {300, 200}};
};

TEST_F(ArticleExposureTest, ReportsAfterTenVisibleSecondsInARowOnce) {
    ASSERT_TRUE(exposure->counting());
    ticks(9);
    EXPECT_EQ(exposure->count(), 9);
    // One tick out of view throws away all nine. The next nine therefore send nothing, and the
    // tenth sends the event.
    area->verticalScrollBar()->setValue(1000);
    ticks(1);
    EXPECT_EQ(exposure->count(), 0);
    area->verticalScrollBar()->setValue(0);
    ticks(9);
    EXPECT_THAT(usage.events, IsEmpty());
    ticks(1);
    EXPECT_THAT(usage.events, ElementsAre("article_read m"));
    EXPECT_TRUE(visit.reported);
    EXPECT_FALSE(exposure->counting());

    // Reopened in the same visit: never again.
    auto* again = new ArticleExposure("m", visit, block(300, 150), 1h, area->widget());
    again->setGeometry(0, 0, 300, 150);
    again->show();
    EXPECT_FALSE(again->counting());
    ticks(20, again);
    EXPECT_THAT(usage.events, ElementsAre("article_read m"));

    // The limit belongs to the visit and not to the article id: with a new ArticleVisit the same
    // id is reported a second time.
    ArticleVisit next;
    auto* reopened = new ArticleExposure("m", next, block(300, 150), 1h, area->widget());
    reopened->setGeometry(0, 0, 300, 150);
    reopened->show();
    ticks(10, reopened);
    EXPECT_THAT(usage.events, ElementsAre("article_read m", "article_read m"));
    // The page is its parent and lives until the fixture is torn down, while next ends with this
    // test body.
    delete reopened; // before its visit
}

TEST_F(ArticleExposureTest, CountsNothingWhileAVideoIsOpenOrTheAppIsAway) {
    ticks(5);
    // Opening the video clears the five ticks at once, without waiting for a tick, and closing it
    // starts again from zero.
    visit.video.setValue(true);
    EXPECT_EQ(exposure->count(), 0);
    EXPECT_FALSE(exposure->counting());
    ticks(10);
    EXPECT_EQ(exposure->count(), 0);
    visit.video.setValue(false);
    EXPECT_TRUE(exposure->counting());
    ticks(5);
    EXPECT_EQ(exposure->count(), 5);

    // Had the ten ticks while hidden counted, the count after resuming would not be 5.
    engine::Lifecycle::instance().report(engine::LifecycleState::hidden);
    EXPECT_EQ(exposure->count(), 0);
    ticks(10);
    engine::Lifecycle::instance().report(engine::LifecycleState::resumed);
    ticks(5);
    EXPECT_EQ(exposure->count(), 5);

    usage.set(true, false);
    EXPECT_EQ(exposure->count(), 0);
    ticks(10);
    EXPECT_THAT(usage.events, IsEmpty());
    usage.set(true, true);
    ticks(9);
    exposure->hide();
    EXPECT_EQ(exposure->count(), 0);
    EXPECT_THAT(usage.events, IsEmpty());
}

TEST_F(ArticleExposureTest, ATextTallerThanTheWindowCountsWhileItFillsHalf) {
    // A text of 1500 pixels can never be wholly inside the window, so its visibility has to be
    // judged by how much of the window it fills.
    exposure->setGeometry(0, 0, 300, 1500);
    EXPECT_TRUE(exposure->textVisible());
    // Half of the viewport, some 200 pixels high, is about 100 pixels of text.
    area->verticalScrollBar()->setValue(1350);
    EXPECT_TRUE(exposure->textVisible());
    // Scrolled to 1350, 150 pixels of the text remain in view, above the half; at 1450 it is 50,
    // below it.
    area->verticalScrollBar()->setValue(1450);
    EXPECT_FALSE(exposure->textVisible());
}

} // namespace
} // namespace veltram::test
