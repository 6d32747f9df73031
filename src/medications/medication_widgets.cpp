#include "medications/medication_widgets.h"

#include "medications/combined_journal_chart.h"

namespace veltram {

QWidget* MedicationWidgets::combinedJournalChart(CombinedJournalInputs inputs, QWidget* child) {
    return new CombinedJournalChart(std::move(inputs), child);
}

void MedicationWidgets::setCombinedJournalInputs(QWidget* chart, CombinedJournalInputs inputs) {
    if (auto* comparison = qobject_cast<CombinedJournalChart*>(chart))
        comparison->setInputs(std::move(inputs));
}

} // namespace veltram
