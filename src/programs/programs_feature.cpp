#include "programs/programs_feature.h"

#include "programs/offline_screen.h"
#include "programs/training_programs_screen.h"

namespace veltram {

void registerPrograms(ToolRegistry& tools) {
    tools.add({
        .route = "/programs",
        .link = NewsDestination::programs,
        .usage = UsageScreen::programs,
        .build = [] { return buildTrainingProgramsPage(); },
        // The calendar plans and starts program days on the day it shows.
        .buildFor = [](QDate day) { return buildTrainingProgramsPage(false, day); },
        .card = ToolCard{.key = "programsCard",
                         .title = "Моя программа",
                         .subtitle = "План по цели или группе мышц",
                         .glyph = Glyph::program,
                         .group = UsefulGroup::training,
                         .position = 20},
    });
    tools.add({.route = "/offline", .build = [] { return new OfflineScreen; }});
}

} // namespace veltram
