#pragma once

#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

/// What a training screen shows when its data cannot be read, with a button to try again.
class TrainingLoadError : public SurfaceCard {
    Q_OBJECT

public:
    TrainingLoadError(const QString& message, std::function<void()> onRetry);
};

} // namespace veltram
