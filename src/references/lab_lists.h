#pragma once

// What a scenario page shows and copies at a stage, with a set of ticked checks.

#include "references/lab_checks.h"

#include <QSet>
#include <QStringList>

namespace veltram {

/// The sections that the stage choice switches between.
bool isBeforeTreatmentSection(const QString& sectionId);
bool isOnTreatmentSection(const QString& sectionId);

/// The scenario's sections at the stage: those before treatment are left out while on it, and
/// the other way round. A scenario without such sections always shows all of them.
std::vector<const LabSection*> labSectionsAt(const LabScenario& scenario, bool onTreatment);

/// A general section with only the checks whose names the shown sections do not list already.
struct LabAdditionalSection {
    const LabSection* section;
    std::vector<const LabCheck*> checks;
};

/// The general sections with what they add to the shown ones; those that add nothing are left out.
std::vector<LabAdditionalSection>
labAdditionalSections(const std::vector<const LabSection*>& shown);

/// The names of the lab tests of the main-list sections, each once, in order.
QStringList labMainList(const std::vector<const LabSection*>& shown);

/// The names of the ticked lab tests, those of the shown sections first, each once.
QStringList labSelectedList(const std::vector<const LabSection*>& shown,
                            const std::vector<LabAdditionalSection>& additional,
                            const QSet<QString>& ticked);

/// The names one per line, with nothing else.
QString labListText(const QStringList& names);

/// What stays ticked after a change of stage: checks shown at the new stage and general checks.
QSet<QString> labTicksAfterStage(const LabScenario& scenario, bool onTreatment,
                                 const QSet<QString>& ticked);

} // namespace veltram
