#include "updates/app_updates.h"

namespace veltram {

Task<> AppUpdates::initialize() {
    co_return;
}

bool AppUpdates::canPromptAutomatically() const {
    return false;
}

bool AppUpdates::claimAutomaticPrompt() {
    return canPromptAutomatically();
}

} // namespace veltram
