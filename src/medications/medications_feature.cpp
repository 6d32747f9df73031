#include "medications/medications_feature.h"

#include "medications/medication_widgets.h"
#include "medications/peptide_tracker_screen.h"
#include "medications/plan_sync_journal.h"
#include "platform/service.h"
#include "widgets/tool_opening.h"

namespace veltram {

void registerMedications(ToolRegistry& tools) {
    tools.add({.route = "/peptides",
               .section = AppSection::calculators,
               .usage = UsageScreen::peptides,
               .build = [] {
                   return new PeptideTrackerScreen(platform::service<PeptideJournal>(),
                                                   TrackerKind::peptide);
               }});
    platform::installService<MedicationViews>(std::make_shared<MedicationWidgets>());
    addSyncJournal(std::make_shared<PlanSyncJournal>());
}

} // namespace veltram
