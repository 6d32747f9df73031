#include "body/body_feature.h"

#include "widgets/page_layout.h"
#include "widgets/tool_opening.h"
#include "widgets/tool_page.h"

namespace veltram {

void registerBody(ToolRegistry& tools) {
    tools.add({
        .route = "/measurements",
        .link = NewsDestination::measurements,
        .usage = UsageScreen::measurements,
        .build =
            [] {
                return new SensitivePage(
                    "Журнал замеров",
                    new PageLayout(new PageHeading("Замеры", "Вес и обхваты в динамике"), 880,
                                   Qt::AlignHCenter));
            },
        .card = ToolCard{.key = "measurementsCard",
                         .title = "Записать замер",
                         .subtitle = "Вес и обхваты в динамике",
                         .glyph = Glyph::tape,
                         .group = UsefulGroup::nutrition,
                         .position = 20,
                         .accent = ToolAccent::tertiary},
        .guide = StartGuideEntry{.name = "measurements",
                                 .title = "Записать замеры",
                                 .subtitle = "Вес, обхваты и их изменения",
                                 .glyph = Glyph::tape,
                                 .position = 30},
    });
    tools.add({
        .route = "/analytics",
        .usage = UsageScreen::measurements,
        .build = pendingTool("Аналитика тела", "Замеры, сила и питание за период"),
        .card = ToolCard{.key = "analyticsCard",
                         .title = "Аналитика тела",
                         .subtitle = "Замеры, сила и питание за период",
                         .glyph = Glyph::chart,
                         .group = UsefulGroup::body,
                         .position = 10,
                         .accent = ToolAccent::tertiary},
    });
}

} // namespace veltram
