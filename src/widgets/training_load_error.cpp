/*
 * Builds two cards for training screens: one pairs a message with a retry button that runs the
 * caller's callback, the other pairs a text with a progress bar and announces that text the first
 * time it is shown.
 */
#include "widgets/training_load_error.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"

namespace veltram {

using namespace engine;

TrainingLoadError::TrainingLoadError(const QString& message, std::function<void()> onRetry)
    : SurfaceCard(nullptr) {
    auto* retry = new TextButton(Icons::refresh, "Повторить", std::move(onRetry));
    retry->setObjectName("retryLoad");
    add(new Column({new Text(message, textTheme().titleLarge), new Row({retry})}, {.spacing = 8}));
}

TrainingLoadProgress::TrainingLoadProgress(const QString& text)
    : SurfaceCard(nullptr), m_text(text) {
    auto* bar = new LinearProgressIndicator;
    bar->setAccessibleName(text);
    add(new Column({new Text(text, textTheme().bodyLarge), bar}, {.spacing = 12}));
}

void TrainingLoadProgress::showEvent(QShowEvent* event) {
    SurfaceCard::showEvent(event);
    // `std::exchange` returns the old flag while setting it, so a card hidden and shown again is
    // not announced twice.
    if (!std::exchange(m_announced, true))
        announce(this, m_text);
}

} // namespace veltram
