#include "references/lab_sync_setting.h"

#include "engine/runtime/text_checks.h"
#include "references/lab_checks.h"

#include <vector>

namespace veltram {

bool LabSyncSetting::names(const QString& name) const {
    static const engine::WholeTextPattern pattern(
        QStringLiteral("veltram\\.lab_check\\.v1\\.[a-zA-Z0-9_-]+\\.[a-zA-Z0-9_-]+"));
    return pattern.matches(name);
}

void LabSyncSetting::validate(const QString&, const QString& value) const {
    const auto marks = enumValues<LabMark>();
    if (std::ranges::none_of(marks, [&](LabMark mark) { return enumName(mark) == value; }))
        throw ArgumentError(QStringLiteral("Неизвестная отметка анализа"));
}

QString LabSyncSetting::label(const QString& key) const {
    using sync_format::join;
    const QStringList parts = key.mid(21).split(u'.');
    const LabScenario* scenario = labScenario(parts.first());
    std::vector<const LabSection*> sections;
    if (scenario) {
        for (const LabSection& section : scenario->sections)
            sections.push_back(&section);
    }
    for (const LabSection& section : generalLabSections())
        sections.push_back(&section);
    for (const LabSection* section : sections) {
        for (const LabCheck& check : section->checks) {
            if (check.id == parts.last())
                return join(
                    {scenario ? std::optional(scenario->shortTitle) : std::nullopt, check.name});
        }
    }
    return QStringLiteral("Отметка об анализе");
}

SyncPreview LabSyncSetting::preview(const QString&, const QString& text) const {
    return {.title = labelOf(sync_format::member<LabMark>(Json(text)))};
}

} // namespace veltram
