#include "references/lab_sync_setting.h"

#include "engine/runtime/text_checks.h"
#include "references/lab_checks.h"
#include "sync/sync_rules.h"

#include <vector>

namespace veltram {

struct LabSyncRules {
    static bool names(const QString& name) {
        static const engine::WholeTextPattern pattern(
            QStringLiteral("veltram\\.lab_check\\.v1\\.[a-zA-Z0-9_-]+\\.[a-zA-Z0-9_-]+"));
        return pattern.matches(name);
    }

    static void validate(const QString&, const QString& value) {
        const auto marks = enumValues<LabMark>();
        if (std::ranges::none_of(marks, [&](LabMark mark) { return enumName(mark) == value; }))
            throw ArgumentError(QStringLiteral("Неизвестная отметка анализа"));
    }

    static QString label(const QString& key) {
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
                    return join({scenario ? std::optional(scenario->shortTitle) : std::nullopt,
                                 check.name});
            }
        }
        return QStringLiteral("Отметка об анализе");
    }

    static SyncPreview preview(const QString&, const QString& text) {
        return {.title = labelOf(sync_format::member<LabMark>(Json(text)))};
    }
};

template class SyncSettingOf<LabSyncRules>;

} // namespace veltram
