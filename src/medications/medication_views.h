#pragma once

// What the journal's views offer other features: the residue comparison that the elimination
// screen shows under its own chart, and the journal itself. The views install the application's
// implementation (`registerMedications`); another feature reaches it as
// `platform::service<MedicationViews>()`, without linking those views.

#include "engine/runtime/task.h"
#include "medications/journal_comparison.h"

#include <optional>

class QWidget;

namespace veltram {

class MedicationViews {
public:
    virtual ~MedicationViews() = default;

    /// The comparison, which shows `child` (the screen's own chart, owned by it) while it is off.
    virtual QWidget* combinedJournalChart(CombinedJournalInputs inputs, QWidget* child) = 0;
    /// Hands a comparison made here the screen's new inputs.
    virtual void setCombinedJournalInputs(QWidget* chart, CombinedJournalInputs inputs) = 0;
    /// Opens the journal of that kind over `context`'s page, on the plan of `planId` when it is
    /// given, and finishes when the user has left it.
    virtual Task<> openJournal(const QWidget* context, TrackerKind kind,
                               std::optional<qint64> planId) = 0;
};

} // namespace veltram
