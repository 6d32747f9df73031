#pragma once

#include "engine/runtime/task.h"
#include "recovery/recovery_series.h"

class QWidget;

namespace veltram {

/// Opens the check-in form of the day in a bottom sheet over the window of `context`. It writes
/// through `journal` only while `scope` is still the active record scope, and finishes with true
/// after a save, false after a delete and none when it was dismissed.
Task<std::optional<bool>> openRecoveryCheckin(const QWidget* context, RecoveryDay day,
                                              RecoveryJournal& journal, QString scope);

} // namespace veltram
