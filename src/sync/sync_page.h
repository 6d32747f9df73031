#pragma once

#include <QWidget>

namespace veltram {

/// The page of personal sync ("personal-sync"): the state, switching sync on and off, the
/// conflicts one record at a time, the backups, the athlete sections and what sync carries. It
/// binds to the controller and the login it finds when first shown.
QWidget* buildSyncPage();

} // namespace veltram
