#include "energy/nutrition_preference.h"

#include "data/browser_records_native.h"

namespace veltram {

Task<bool> NutritionPreference::read() const {
    const std::optional<QString> stored = co_await ProfileSecureStorage::scoped().read(key);
    co_return stored == QString("1");
}

Task<> NutritionPreference::write(bool useDiary) const {
    const QString value = useDiary ? "1" : "0";
    co_await ProfileSecureStorage::scoped().write(key, value);
}

} // namespace veltram
