#include "medications/medication_widgets.h"

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "medications/combined_journal_chart.h"
#include "medications/peptide_tracker_screen.h"
#include "platform/service.h"

namespace veltram {

QWidget* MedicationWidgets::combinedJournalChart(CombinedJournalInputs inputs, QWidget* child) {
    return new CombinedJournalChart(std::move(inputs), child);
}

void MedicationWidgets::setCombinedJournalInputs(QWidget* chart, CombinedJournalInputs inputs) {
    if (auto* comparison = qobject_cast<CombinedJournalChart*>(chart))
        comparison->setInputs(std::move(inputs));
}

Task<> MedicationWidgets::openJournal(const QWidget* context, TrackerKind kind,
                                      std::optional<qint64> planId) {
    engine::Navigator* navigator = engine::Navigator::of(context);
    if (!navigator)
        co_return;
    engine::Route& page = navigator->push(std::make_unique<engine::PageRoute>(
        [kind, planId](QWidget*) {
            return new PeptideTrackerScreen(platform::service<PeptideJournal>(), kind, planId);
        },
        "/peptides"));
    const Task<> closed = page.closed();
    co_await closed;
}

} // namespace veltram
