#include "sync/sync_feature.h"

#include "sync/sync_page.h"
#include "widgets/tool_opening.h"

namespace veltram {

void registerSync(ToolRegistry& tools) {
    tools.add({.route = "personal-sync",
               .section = AppSection::profile,
               .usage = UsageScreen::sync,
               .build = [] { return buildSyncPage(); }});
}

} // namespace veltram
