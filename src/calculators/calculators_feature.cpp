#include "calculators/calculators_feature.h"

#include "calculators/consumption_screen.h"
#include "calculators/dosage_parameters_screen.h"
#include "widgets/tool_opening.h"

namespace veltram {

void registerCalculators(ToolRegistry& tools) {
    tools.add({
        .section = AppSection::calculators,
        .guide = StartGuideEntry{.name = "calculators",
                                 .title = "Посмотреть калькуляторы",
                                 .subtitle = "Расчёты, графики и дневники",
                                 .glyph = Glyph::calculator,
                                 .position = 50},
    });
    tools.add({.route = "/consumption",
               .section = AppSection::calculators,
               .usage = UsageScreen::consumption,
               .build = [] { return new ConsumptionScreen; }});
    tools.add(
        {.route = "/elimination",
         .section = AppSection::calculators,
         .usage = UsageScreen::elimination,
         .build = pendingTool("Выведение препарата", "Расчётный остаток и дневник препаратов")});
    tools.add({.route = "/dosage",
               .section = AppSection::calculators,
               .usage = UsageScreen::dosage,
               .build = [] { return new DosageParametersScreen; }});
}

} // namespace veltram
