#include "sync/sync_feature.h"

#include "widgets/tool_opening.h"

namespace veltram {

void registerSync(ToolRegistry& tools) {
    tools.add({.route = "personal-sync",
               .section = AppSection::profile,
               .usage = UsageScreen::sync,
               .build = pendingTool("Синхронизация", "Подключить другие устройства")});
}

} // namespace veltram
