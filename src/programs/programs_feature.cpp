#include "programs/programs_feature.h"

#include "backend/app_backend.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "platform/service.h"
#include "programs/offline_screen.h"
#include "programs/program_sync_settings.h"
#include "programs/training_offline_pack.h"
#include "programs/training_program_detail.h"
#include "programs/training_programs_screen.h"
#include "workouts/journal_program_page.h"

namespace veltram {
namespace {

class ProgramPage final : public JournalProgramPage {
public:
    Task<> open(const QWidget* context, TrainingProgram program, QDate day) override {
        engine::Navigator* navigator = engine::Navigator::of(context);
        if (!navigator)
            co_return;
        auto offline = std::make_shared<bool>(false);
        const TrainingFetch read = [](QString path) {
            return AppBackend::instance().readPublic(std::move(path));
        };
        TrainingProgramDetailOptions detail{
            .program = std::move(program),
            .day = day,
            .offline = [offline] { return *offline; },
            .catalog = std::make_shared<const TrainingCatalog>(
                OfflinePack().fallbackFetch(read, [offline] { *offline = true; })),
            .progress = std::make_shared<TrainingProgressStore>(),
        };
        engine::Route& route = navigator->push(std::make_unique<engine::PageRoute>(
            [detail](QWidget*) { return new TrainingProgramDetail(detail); }, "/programs/detail"));
        co_await route.closed();
    }
};

} // namespace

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
    platform::installService<JournalProgramPage>(std::make_shared<ProgramPage>());
    addSyncSetting(std::make_shared<ProgramSyncSettings>());
}

} // namespace veltram
