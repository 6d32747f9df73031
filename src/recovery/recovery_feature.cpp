/*
 * Registers two tool pages, "/recovery" and "/report", and hands the check-ins to sync. Both tools
 * follow one pattern: two builders end in the same page function, one with the current civil day,
 * the other with a day from its caller. The page functions join the screens to the application's
 * services and report functions.
 */
#include "recovery/recovery_feature.h"

#include "data/calendar_dates.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "recovery/athlete_report_screen.h"
#include "recovery/recovery_journal.h"
#include "recovery/recovery_screen.h"
#include "recovery/recovery_sync_journal.h"
#include "widgets/tool_opening.h"
#include "workouts/workout_journal.h"

namespace veltram {
namespace {

// The screen keeps the three services by reference, so they have to outlive the page.
QWidget* recoveryPage(QDate through) {
    return new RecoveryScreen(through, platform::service<RecoveryJournal>(),
                              platform::service<RecoveryEnergyDiary>(),
                              platform::service<WorkoutJournal>());
}

QWidget* reportPage(QDate through) {
    return new AthleteReportScreen(
        through, [](ReportOptions options) { return readAthleteReport(std::move(options)); },
        AthleteReportScreen::saveDocument);
}

} // namespace

void registerRecovery(ToolRegistry& tools) {
    // The clock is read inside `build`, not at registration: a page opened after midnight ends at
    // the new day, however long the application has been running.
    tools.add({
        .route = "/recovery",
        .build = [] { return recoveryPage(civil(platform::now())); },
        .buildFor = [](QDate through) { return recoveryPage(through); },
        .card = ToolCard{.key = "recoveryCard",
                         .title = "Восстановление",
                         .subtitle = "Сон, самочувствие и нагрузка",
                         .glyph = Glyph::heart,
                         .group = UsefulGroup::plans,
                         .position = 20},
    });
    tools.add({
        .route = "/report",
        .build = [] { return reportPage(civil(platform::now())); },
        .buildFor = [](QDate through) { return reportPage(through); },
        .card = ToolCard{.key = "reportCard",
                         .title = "Отчёт в PDF",
                         .subtitle = "Для себя, тренера или врача",
                         .glyph = Glyph::report,
                         .group = UsefulGroup::results,
                         .position = 20},
    });
    addSyncJournal(std::make_shared<RecoverySyncJournal>());
}

} // namespace veltram
