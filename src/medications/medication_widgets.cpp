#include "medications/medication_widgets.h"

#include "medications/combined_journal_chart.h"
#include "widgets/tool_opening.h"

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
    // The journal's page stands in until the tracker opens on a kind and a plan.
    Q_UNUSED(kind);
    Q_UNUSED(planId);
    const Task<bool> opening = openTool(context, QStringLiteral("/peptides"));
    co_await opening;
}

} // namespace veltram
