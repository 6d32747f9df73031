#include "widgets/training_load_error.h"

#include "engine/ui/buttons.h"
#include "engine/ui/text.h"

namespace veltram {

using namespace engine;

TrainingLoadError::TrainingLoadError(const QString& message, std::function<void()> onRetry)
    : SurfaceCard(nullptr) {
    auto* retry = new TextButton(Icons::refresh, "Повторить", std::move(onRetry));
    retry->setObjectName("retryLoad");
    add(new Column({new Text(message, textTheme().titleLarge), new Row({retry})}, {.spacing = 8}));
}

} // namespace veltram
