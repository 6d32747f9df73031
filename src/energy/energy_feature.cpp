#include "energy/energy_feature.h"

#include "body/measurement_journal.h"
#include "energy/daily_energy_journal.h"
#include "energy/daily_energy_screen.h"
#include "energy/energy_sync_journal.h"
#include "energy/energy_views.h"
#include "energy/nutrition_screen.h"
#include "energy/nutrition_sync_setting.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "platform/service.h"
#include "widgets/tool_opening.h"
#include "workouts/workout_journal.h"

namespace veltram {
namespace {

using namespace engine;

DailyEnergyScreen* diaryOf(std::optional<QDate> day, std::optional<EnergyProfile> profile) {
    return new DailyEnergyScreen(day, std::move(profile), platform::service<DailyEnergyJournal>(),
                                 platform::service<MeasurementJournal>(),
                                 platform::service<WorkoutJournal>());
}

class EnergyWidgets : public EnergyViews {
public:
    Task<> openDay(const QWidget* context, std::optional<QDate> day,
                   std::optional<EnergyProfile> profile) override {
        Navigator* navigator = Navigator::of(context);
        if (!navigator)
            co_return;
        Route& page = navigator->push(std::make_unique<PageRoute>(
            [day, profile](QWidget*) { return diaryOf(day, profile); }, "/energy"));
        co_await page.closed();
    }
};

} // namespace

void registerEnergy(ToolRegistry& tools) {
    tools.add({
        .route = "/nutrition",
        .link = NewsDestination::nutrition,
        .usage = UsageScreen::nutrition,
        .build = [] { return new NutritionScreen; },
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
        .build = [] { return diaryOf(std::nullopt, std::nullopt); },
        .buildFor = [](QDate day) { return diaryOf(day, std::nullopt); },
        .card = ToolCard{.key = "energyCard",
                         .title = "Энергия за день",
                         .subtitle = "Питание, активность и расход",
                         .glyph = Glyph::fire,
                         .group = UsefulGroup::body,
                         .position = 20,
                         .accent = ToolAccent::tertiary},
    });
    platform::installService<EnergyViews>(std::make_shared<EnergyWidgets>());
    addSyncJournal(std::make_shared<EnergySyncJournal>());
    addSyncSetting(std::make_shared<NutritionSyncSetting>());
}

} // namespace veltram
