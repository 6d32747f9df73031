#include "energy/energy_feature.h"

#include "widgets/tool_opening.h"

namespace veltram {

void registerEnergy(ToolRegistry& tools) {
    tools.add({
        .route = "/nutrition",
        .link = NewsDestination::nutrition,
        .usage = UsageScreen::nutrition,
        .build = pendingTool("КБЖУ", "Калории, белки, жиры и углеводы"),
        .card = ToolCard{.key = "nutritionCard",
                         .title = "КБЖУ",
                         .subtitle = "Калории, белки, жиры и углеводы",
                         .glyph = Glyph::nutrition,
                         .group = UsefulGroup::nutrition,
                         .position = 10,
                         .accent = ToolAccent::tertiary},
        .guide = StartGuideEntry{.name = "nutrition",
                                 .title = "Рассчитать питание",
                                 .subtitle = "Калории, белки, жиры и углеводы",
                                 .glyph = Glyph::nutrition,
                                 .position = 20},
    });
    tools.add({
        .route = "/energy",
        .link = NewsDestination::energy,
        .usage = UsageScreen::energy,
        .build = pendingTool("Энергия за день", "Питание, активность и расход"),
        .card = ToolCard{.key = "energyCard",
                         .title = "Энергия за день",
                         .subtitle = "Питание, активность и расход",
                         .glyph = Glyph::fire,
                         .group = UsefulGroup::body,
                         .position = 20,
                         .accent = ToolAccent::tertiary},
    });
}

} // namespace veltram
