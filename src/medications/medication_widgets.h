#pragma once

#include "medications/medication_views.h"

namespace veltram {

/// The application's `MedicationViews`.
class MedicationWidgets : public MedicationViews {
public:
    QWidget* combinedJournalChart(CombinedJournalInputs inputs, QWidget* child) override;
    void setCombinedJournalInputs(QWidget* chart, CombinedJournalInputs inputs) override;
    Task<> openJournal(const QWidget* context, TrackerKind kind,
                       std::optional<qint64> planId) override;
};

} // namespace veltram
