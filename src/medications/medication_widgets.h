#pragma once

#include "medications/medication_views.h"

namespace veltram {

/// The application's `MedicationViews`.
class MedicationWidgets : public MedicationViews {
public:
    QWidget* combinedJournalChart(CombinedJournalInputs inputs, QWidget* child) override;
    void setCombinedJournalInputs(QWidget* chart, CombinedJournalInputs inputs) override;
};

} // namespace veltram
