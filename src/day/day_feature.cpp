/*
 * Registers the day's three pages with the tool registry by route and installs what the rest of
 * the application reaches them through: the `DayViews` service and the journals that sync goals
 * and tasks. One screen class serves both `/today` and `/calendar`, told apart by its `month`
 * option. Pages are built by the stored lambdas when they are called, not during registration.
 */
#include "day/day_feature.h"

#include "data/calendar_dates.h"
#include "day/achievements_screen.h"
#include "day/goal_sync_journal.h"
#include "day/plan_day.h"
#include "day/task_sync_journal.h"
#include "day/today_screen.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "widgets/tool_opening.h"
#include "workouts/workout_journal.h"

namespace veltram {
namespace {

QWidget* achievementsPage(Instant through) {
    return new AchievementsScreen(through, GoalJournal(), platform::service<WorkoutJournal>());
}

} // namespace

void registerDay(ToolRegistry& tools) {
    tools.add({
        .route = "/today",
        .build = [] { return new TodayScreen({.month = false}); },
    });
    tools.add({
        .route = "/calendar",
        .build = [] { return new TodayScreen({.month = true}); },
        .card = ToolCard{.key = "calendarCard",
                         .title = "Календарь",
                         .subtitle = "Дела и записи на месяц",
                         .glyph = Glyph::calendar,
                         .group = UsefulGroup::plans,
                         .position = 10},
    });
    // `build` takes the instant at which the page is opened, `buildFor` the `localMidnight` of the
    // day it is given; both share `achievementsPage`, so nothing else differs.
    tools.add({
        .route = "/achievements",
        .build = [] { return achievementsPage(platform::now()); },
        .buildFor = [](QDate through) { return achievementsPage(localMidnight(through)); },
        .card = ToolCard{.key = "achievementsCard",
                         .title = "Достижения и цели",
                         .subtitle = "Прогресс и рекорды",
                         .glyph = Glyph::trophy,
                         .group = UsefulGroup::results,
                         .position = 10},
    });
    platform::installService<DayViews>(std::make_shared<DayWidgets>());
    addSyncJournal(std::make_shared<GoalSyncJournal>());
    addSyncJournal(std::make_shared<TaskSyncJournal>());
}

Task<bool> DayWidgets::planDay(const QWidget* context, std::optional<QDate> day,
                               PlanDayOptions options) {
    // The qualifier is needed: a bare `planDay` would find this member first and call itself.
    return veltram::planDay(context, day, std::move(options));
}

} // namespace veltram
