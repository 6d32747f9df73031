#pragma once

#include "updates/app_updates.h"

class QWidget;

namespace veltram {

/// Finishes when the details of the offered release are closed: at once, as none is ever known.
inline Task<> showUpdateDetails(QWidget* /*context*/, AppUpdates& /*updates*/) {
    co_return;
}

} // namespace veltram
