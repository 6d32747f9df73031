#include "day/day_feature.h"

#include "day/goal_sync_journal.h"
#include "platform/service.h"
#include "sync/athlete_records.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// Other features plan into the day only through what the registration installs.
TEST(DayFeature, RegisteringInstallsTheDaysOwnViews) {
    const std::shared_ptr<DayViews> before = platform::installService<DayViews>(nullptr);
    ToolRegistry tools;
    registerDay(tools);
    const std::shared_ptr<DayViews> installed = platform::installService(before);
    EXPECT_TRUE(std::dynamic_pointer_cast<DayWidgets>(installed));
    EXPECT_TRUE(tools.route("/calendar"));
}

// Sync carries the goals only through the journal the registration adds, and adds it once.
TEST(DayFeature, RegisteringAddsTheGoalsToSyncOnce) {
    clearSyncJournals();
    ToolRegistry tools;
    registerDay(tools);
    ToolRegistry again;
    registerDay(again);
    EXPECT_TRUE(std::dynamic_pointer_cast<GoalSyncJournal>(syncJournalOf("sport")));
    EXPECT_EQ(syncJournals().size(), 1);
    clearSyncJournals();
}

} // namespace
} // namespace veltram::test
