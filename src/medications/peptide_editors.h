#pragma once

// The pages that add to the journal: the catalog to start a plan from, the plan editor and the
// editor of one dose taken. Each hands what the user made to the save operation it was given and
// closes once that succeeded; a failure stays on the page as its message.

#include "engine/runtime/task.h"
#include "medications/peptide_catalog.h"
#include "medications/peptide_plan.h"

#include <functional>
#include <optional>

class QWidget;

namespace veltram {

/// A catalog row, or none for a plan of the user's own, and the name to start with.
struct PeptideChoice {
    std::optional<PeptideCatalogEntry> entry;
    QString name;
};

/// The catalog of the kind to start a new plan from; none when the page was left.
Task<std::optional<PeptideChoice>> pickPeptideCatalogEntry(const QWidget* context,
                                                           TrackerKind kind);

/// The plan editor for a new plan (no `plan`) or for `plan`; the saved plan's id, or none.
Task<std::optional<qint64>> editPeptidePlan(const QWidget* context, PeptideChoice choice,
                                            TrackerKind kind, std::optional<PeptidePlan> plan,
                                            std::function<Task<>(PeptidePlan)> save);

/// The dose editor of `plan`: a new dose, one prefilled from `dose`, or with `edit` that dose
/// changed. True when it was saved.
Task<bool> editPeptideDose(const QWidget* context, PeptidePlan plan,
                           std::optional<PeptideDose> dose, bool edit,
                           std::function<Task<>(PeptideDose)> save);

} // namespace veltram
