#include "coach/coach_feature.h"

#include "widgets/tool_opening.h"

namespace veltram {

void registerCoach(ToolRegistry& tools) {
    tools.add({.route = "coach",
               .section = AppSection::profile,
               .usage = UsageScreen::coach,
               .build = pendingTool("Кабинет тренера", "Мои спортсмены и мой тренер")});
}

} // namespace veltram
