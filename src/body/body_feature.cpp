#include "body/body_feature.h"

#include "body/body_analytics_screen.h"

#include "body/measurement_sync_journal.h"
#include "body/measurements_screen.h"
#include "platform/service.h"
#include "widgets/tool_page.h"

namespace veltram {
namespace {

constexpr auto analyticsRoute = "/analytics";

/// The measurements page as its openers show it: a bar titled "Журнал замеров" over the screen.
QWidget* measurementsPage(MeasurementsScreen::Options options) {
    return new SensitivePage("Журнал замеров",
                             new MeasurementsScreen(platform::service<MeasurementJournal>(),
                                                    MeasurementBackupFiles{}, std::move(options)));
}

/// The body analytics page that the measurement journal opens over itself.
std::function<QWidget*()> analyticsPage() {
    return [] { return new BodyAnalyticsScreen({.measurementsPage = false}); };
}

} // namespace

void registerBody(ToolRegistry& tools) {
    tools.add({
        .route = "/measurements",
        .link = NewsDestination::measurements,
        .usage = UsageScreen::measurements,
        // The useful section, the start guide and links open it with the way to body analytics.
        .build = [] { return measurementsPage({.analyticsBuilder = analyticsPage()}); },
        // The calendar opens it on its chosen day.
        .buildFor = [](QDate day) { return measurementsPage({.initialDate = day}); },
        .card = ToolCard{.key = "measurementsCard",
                         .title = "Записать замер",
                         .subtitle = "Вес и обхваты в динамике",
                         .glyph = Glyph::tape,
                         .group = UsefulGroup::nutrition,
                         .position = 20,
                         .accent = ToolAccent::tertiary},
        .guide = StartGuideEntry{.name = "measurements",
                                 .title = "Записать замеры",
                                 .subtitle = "Вес, обхваты и их изменения",
                                 .glyph = Glyph::tape,
                                 .position = 30},
    });
    tools.add({
        .route = analyticsRoute,
        .usage = UsageScreen::measurements,
        .build = [] { return new BodyAnalyticsScreen; },
        .card = ToolCard{.key = "analyticsCard",
                         .title = "Аналитика тела",
                         .subtitle = "Замеры, сила и питание за период",
                         .glyph = Glyph::chart,
                         .group = UsefulGroup::body,
                         .position = 10,
                         .accent = ToolAccent::tertiary},
    });
    addSyncJournal(std::make_shared<MeasurementSyncJournal>());
}

} // namespace veltram
