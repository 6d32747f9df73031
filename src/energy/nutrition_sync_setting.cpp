#include "energy/nutrition_sync_setting.h"

#include "energy/nutrition_preference.h"
#include "sync/sync_rules.h"

namespace veltram {

struct NutritionSyncRules {
    static bool names(const QString& name) {
        return name == QLatin1StringView(NutritionPreference::key);
    }

    static void validate(const QString&, const QString& value) {
        if (value != u"0" && value != u"1")
            throw FormatError(QStringLiteral("Неизвестный формат личной записи"));
    }

    static QString label(const QString&) { return QStringLiteral("Расчёт КБЖУ"); }

    static SyncPreview preview(const QString&, const QString& text) {
        return {.title = text == u"1" ? QStringLiteral("С учётом дневника")
                                      : QStringLiteral("По формуле")};
    }
};

template class SyncSettingOf<NutritionSyncRules>;

} // namespace veltram
