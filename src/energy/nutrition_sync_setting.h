#pragma once

// Whether the nutrition result follows the diary, as a setting personal sync carries.

#include "sync/sync_journal.h"

namespace veltram {

/// The record `NutritionPreference::key`, "1" or "0".
using NutritionSyncSetting = SyncSettingOf<struct NutritionSyncRules>;

} // namespace veltram
