/*
 * Turns a scenario, the chosen stage and the set of ticked ids into what a page shows and copies.
 * labSectionsAt() picks the sections for the stage, and its result feeds labAdditionalSections()
 * and the two name lists. The results point into the scenario and the general sections instead of
 * copying them, so both must outlive them. Nothing is kept between calls.
 */
#include "references/lab_lists.h"

namespace veltram {
namespace {

void addOnce(QStringList& names, const QString& name) {
    if (!names.contains(name))
        names.push_back(name);
}

} // namespace

bool isBeforeTreatmentSection(const QString& sectionId) {
    return sectionId == u"beforeTreatment" || sectionId == u"beforeTreatmentOptional";
}

bool isOnTreatmentSection(const QString& sectionId) {
    return sectionId == u"onTreatment" || sectionId == u"onTreatmentOptional";
}

std::vector<const LabSection*> labSectionsAt(const LabScenario& scenario, bool onTreatment) {
    std::vector<const LabSection*> shown;
    for (const LabSection& section : scenario.sections) {
        const bool leftOut =
            onTreatment ? isBeforeTreatmentSection(section.id) : isOnTreatmentSection(section.id);
        if (!leftOut)
            shown.push_back(&section);
    }
    return shown;
}

std::vector<LabAdditionalSection>
labAdditionalSections(const std::vector<const LabSection*>& shown) {
    // Checks are matched by name here, while ticks are matched by id. A general section whose
    // checks are all listed already ends up empty and is dropped below.
    QSet<QString> names;
    for (const LabSection* section : shown)
        for (const LabCheck& check : section->checks)
            names.insert(check.name);
    std::vector<LabAdditionalSection> additional;
    for (const LabSection& section : generalLabSections()) {
        LabAdditionalSection entry{&section, {}};
        for (const LabCheck& check : section.checks)
            if (!names.contains(check.name))
                entry.checks.push_back(&check);
        if (!entry.checks.empty())
            additional.push_back(std::move(entry));
    }
    return additional;
}

QStringList labMainList(const std::vector<const LabSection*>& shown) {
    QStringList names;
    for (const LabSection* section : shown)
        if (section->inMainList)
            for (const LabCheck& check : section->checks)
                if (check.isLabTest)
                    addOnce(names, check.name);
    return names;
}

QStringList labSelectedList(const std::vector<const LabSection*>& shown,
                            const std::vector<LabAdditionalSection>& additional,
                            const QSet<QString>& ticked) {
    QStringList names;
    // Ticks are looked up by id but listed by name, so two ticked checks with the same name give
    // one line, at the place of the first.
    const auto take = [&](const LabCheck& check) {
        if (check.isLabTest && ticked.contains(check.id))
            addOnce(names, check.name);
    };
    for (const LabSection* section : shown)
        for (const LabCheck& check : section->checks)
            take(check);
    for (const LabAdditionalSection& section : additional)
        for (const LabCheck* check : section.checks)
            take(*check);
    return names;
}

QString labListText(const QStringList& names) {
    return names.join(u'\n');
}

QSet<QString> labTicksAfterStage(const LabScenario& scenario, bool onTreatment,
                                 const QSet<QString>& ticked) {
    QSet<QString> kept;
    QSet<QString> allowed;
    for (const LabSection* section : labSectionsAt(scenario, onTreatment))
        for (const LabCheck& check : section->checks)
            allowed.insert(check.id);
    // All general checks are allowed, even those hidden as repeats. A ticked check that leaves
    // with its "beforeTreatment" section therefore stays ticked if a general section has it too,
    // and it then shows up there.
    for (const LabSection& section : generalLabSections())
        for (const LabCheck& check : section.checks)
            allowed.insert(check.id);
    for (const QString& id : ticked)
        if (allowed.contains(id))
            kept.insert(id);
    return kept;
}

} // namespace veltram
