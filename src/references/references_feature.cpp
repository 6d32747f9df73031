#include "references/references_feature.h"

#include "references/doping_reference_screen.h"
#include "references/lab_reference_screen.h"
#include "references/lab_sync_setting.h"

namespace veltram {

void registerReferences(ToolRegistry& tools) {
    tools.add({
        .route = "/antidoping",
        .usage = UsageScreen::antidoping,
        .build = [] { return new DopingReferenceScreen; },
        .card = ToolCard{.key = "antidopingCard",
                         .title = "Допинг-контроль",
                         .subtitle = "Проверка лекарств и правила соревнований",
                         .glyph = Glyph::microscope,
                         .group = UsefulGroup::references,
                         .position = 10,
                         .accent = ToolAccent::secondary},
    });
    // Without a day to plan into: the lists themselves.
    tools.add({
        .route = "/analyses",
        .link = NewsDestination::labs,
        .usage = UsageScreen::analyses,
        .build = [] { return new LabReferenceScreen; },
        // The calendar's day, which a check is planned into.
        .buildFor = [](QDate day) { return new LabReferenceScreen(day); },
        .card = ToolCard{.key = "analysesCard",
                         .title = "Анализы",
                         .subtitle = "Списки обследований",
                         .glyph = Glyph::tubes,
                         .group = UsefulGroup::references,
                         .position = 20,
                         .accent = ToolAccent::secondary},
    });
    addSyncSetting(std::make_shared<LabSyncSetting>());
}

} // namespace veltram
