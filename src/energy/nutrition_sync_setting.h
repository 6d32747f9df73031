#pragma once

// Whether the nutrition result follows the diary, as a setting personal sync carries.

#include "sync/sync_journal.h"

namespace veltram {

/// The record `NutritionPreference::key`, "1" or "0".
class NutritionSyncSetting final : public SyncSetting {
public:
    bool names(const QString& name) const override;
    void validate(const QString& name, const QString& value) const override;
    QString label(const QString& name) const override;
    SyncPreview preview(const QString& name, const QString& text) const override;
};

} // namespace veltram
