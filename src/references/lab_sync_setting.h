#pragma once

// The user's marks on laboratory checks, as settings personal sync carries.

#include "sync/sync_journal.h"

namespace veltram {

/// The records "veltram.lab_check.v1.<scenario>.<check>" of `LabCheckMarks`, each a mark's name.
class LabSyncSetting final : public SyncSetting {
public:
    bool names(const QString& name) const override;
    void validate(const QString& name, const QString& value) const override;
    /// The scenario's short title and the check's name, where they are known.
    QString label(const QString& name) const override;
    SyncPreview preview(const QString& name, const QString& text) const override;
};

} // namespace veltram
