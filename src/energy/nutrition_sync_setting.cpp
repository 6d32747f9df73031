#include "energy/nutrition_sync_setting.h"

#include "energy/nutrition_preference.h"

namespace veltram {

bool NutritionSyncSetting::names(const QString& name) const {
    return name == QLatin1StringView(NutritionPreference::key);
}

void NutritionSyncSetting::validate(const QString&, const QString& value) const {
    if (value != u"0" && value != u"1")
        throw FormatError(QStringLiteral("Неизвестный формат личной записи"));
}

QString NutritionSyncSetting::label(const QString&) const {
    return QStringLiteral("Расчёт КБЖУ");
}

SyncPreview NutritionSyncSetting::preview(const QString&, const QString& text) const {
    return {.title =
                text == u"1" ? QStringLiteral("С учётом дневника") : QStringLiteral("По формуле")};
}

} // namespace veltram
