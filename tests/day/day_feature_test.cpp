#include "day/day_feature.h"

#include "day/goal_sync_journal.h"
#include "day/task_sync_journal.h"
#include "platform/service.h"
#include "sync/sync_journal.h"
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

// Sync carries the goals and the calendar only through the journals the registration adds, and
// adds each once.
TEST(DayFeature, RegisteringAddsTheGoalsToSyncOnce) {
    clearSyncJournals();
    ToolRegistry tools;
    registerDay(tools);
    ToolRegistry again;
    registerDay(again);
    EXPECT_TRUE(std::dynamic_pointer_cast<GoalSyncJournal>(syncJournalOf("sport")));
    EXPECT_TRUE(std::dynamic_pointer_cast<TaskSyncJournal>(syncJournalOf("task")));
    EXPECT_EQ(syncJournals().size(), 2);
    clearSyncJournals();
}

} // namespace
} // namespace veltram::test
