#include "calculators/calculators_feature.h"

#include "calculators/consumption_screen.h"
#include "calculators/dosage_parameters_screen.h"
#include "calculators/elimination_screen.h"
#include "medications/peptide_journal.h"
#include "platform/service.h"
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
    tools.add({.route = "/elimination",
               .section = AppSection::calculators,
               .usage = UsageScreen::elimination,
               .build = [] { return new EliminationScreen(platform::service<PeptideJournal>()); }});
    tools.add({.route = "/dosage",
               .section = AppSection::calculators,
               .usage = UsageScreen::dosage,
               .build = [] { return new DosageParametersScreen; }});
}

} // namespace veltram
