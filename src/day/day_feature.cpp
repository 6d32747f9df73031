#include "day/day_feature.h"

#include "widgets/tool_opening.h"

namespace veltram {

void registerDay(ToolRegistry& tools) {
    tools.add({
        .route = "/today",
        .build = pendingTool("Сегодня", "Дела, тренировки и питание на день"),
    });
    tools.add({
        .route = "/calendar",
        .build = pendingTool("Календарь", "Дела и записи на месяц"),
        .card = ToolCard{.key = "calendarCard",
                         .title = "Календарь",
                         .subtitle = "Дела и записи на месяц",
                         .glyph = Glyph::calendar,
                         .group = UsefulGroup::plans,
                         .position = 10},
    });
    tools.add({
        .route = "/achievements",
        .build = pendingTool("Достижения и цели", "Прогресс и рекорды"),
        .card = ToolCard{.key = "achievementsCard",
                         .title = "Достижения и цели",
                         .subtitle = "Прогресс и рекорды",
                         .glyph = Glyph::trophy,
                         .group = UsefulGroup::results,
                         .position = 10},
    });
}

} // namespace veltram
