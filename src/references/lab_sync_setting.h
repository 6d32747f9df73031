#pragma once

// The user's marks on laboratory checks, as settings personal sync carries.

#include "sync/sync_journal.h"

namespace veltram {

/// The records "veltram.lab_check.v1.<scenario>.<check>" of `LabCheckMarks`, each a mark's name,
/// labelled with the scenario's short title and the check's name where they are known.
using LabSyncSetting = SyncSettingOf<struct LabSyncRules>;

} // namespace veltram
