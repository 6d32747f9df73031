#include "recovery/recovery_feature.h"

#include "widgets/tool_opening.h"

namespace veltram {

void registerRecovery(ToolRegistry& tools) {
    tools.add({
        .route = "/recovery",
        .build = pendingTool("Восстановление", "Сон, самочувствие и нагрузка"),
        .card = ToolCard{.key = "recoveryCard",
                         .title = "Восстановление",
                         .subtitle = "Сон, самочувствие и нагрузка",
                         .glyph = Glyph::heart,
                         .group = UsefulGroup::plans,
                         .position = 20},
    });
    tools.add({
        .route = "/report",
        .build = pendingTool("Отчёт в PDF", "Для себя, тренера или врача"),
        .card = ToolCard{.key = "reportCard",
                         .title = "Отчёт в PDF",
                         .subtitle = "Для себя, тренера или врача",
                         .glyph = Glyph::report,
                         .group = UsefulGroup::results,
                         .position = 20},
    });
}

} // namespace veltram
