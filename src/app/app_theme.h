#pragma once

#include "engine/ui/theme.h"

namespace veltram {

/// The one theme of the application: the brand orange on dark blue-grey surfaces.
engine::Theme buildAppTheme();

} // namespace veltram
