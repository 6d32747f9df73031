#include "medications/medications_feature.h"

#include "widgets/tool_opening.h"

namespace veltram {

void registerMedications(ToolRegistry& tools) {
    tools.add({.route = "/peptides",
               .section = AppSection::calculators,
               .usage = UsageScreen::peptides,
               .build = pendingTool("Калькулятор пептидов", "Дневник введений и график")});
}

} // namespace veltram
