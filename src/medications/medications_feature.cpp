#include "medications/medications_feature.h"

#include "medications/medication_widgets.h"
#include "platform/service.h"
#include "widgets/tool_opening.h"

namespace veltram {

void registerMedications(ToolRegistry& tools) {
    tools.add({.route = "/peptides",
               .section = AppSection::calculators,
               .usage = UsageScreen::peptides,
               .build = pendingTool("Калькулятор пептидов", "Дневник введений и график")});
    platform::installService<MedicationViews>(std::make_shared<MedicationWidgets>());
}

} // namespace veltram
